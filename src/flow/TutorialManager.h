// The first-run tutorial's flags that the chests raise. The tutorial's steps join it with the
// game-flow screens.
#pragma once

#include "platform/Component.h"

namespace nc {

class TutorialManager : public ComponentOf<TutorialManager> {
public:
    bool IsChestActive = false;     // a chest is ready to open
    bool IsQuillon = false;         // a chest was opened
    bool IsUnlockMagicKey = false;  // the sixth chest of a first run was unlocked: present magic keys
};

}  // namespace nc
