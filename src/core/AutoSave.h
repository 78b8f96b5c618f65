// The autosave: saves the game record after AUTOSAVE_SECONDS of play, and at the end of a frame
// in which a purchase, a claim, a rebirth or a reward asked for a save (GameRecord::SaveNow).
// It lives in the main scene; its LateUpdate runs after every component's Update, so a save it
// makes holds what the frame changed.
#pragma once

#include "platform/Component.h"

namespace nc {

class AutoSave : public ComponentOf<AutoSave> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float deltaSeconds) override;
};

}  // namespace nc
