// The settings window's rebirth button: it can be pressed once all nine chests have reached the
// rebirth level, says under it which level that is, and sparkles while a rebirth is possible.
#pragma once

#include "platform/Component.h"

namespace nc {

class Button;
class ChestData;
class GameObject;
class TextLabel;

class RebirthButton : public ComponentOf<RebirthButton> {
public:
    static constexpr int kFieldChests = 9;

    Button* _button = nullptr;          // the button on this object, found when shown
    ChestData* _chestData = nullptr;    // "ChestData", found at every test
    TextLabel* _rebirthDesc = nullptr;  // scene value: the description under the button
    GameObject* _effect = nullptr;      // the child "Particle", found when shown

    // True when each of the first nine field chests stands at "Rebirth_Active_Level" or above.
    bool IsActiveButton();
    void Update_UI();

    void OnEnable() override;
};

}  // namespace nc
