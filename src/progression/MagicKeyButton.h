// The magic-key button of the main screen: the keys owned, and a switch for their automatic use
// by the chests. Locked until six chests are owned (or after a rebirth); while locked a press
// opens the shop. Once unlocked it stays unlocked for the session, even if the chest count
// falls again.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class GameObject;
class Image;
class TextLabel;
class ShopScreen;

class MagicKeyButton : public ComponentOf<MagicKeyButton> {
public:
    static constexpr float kCheckSeconds = 1.0f;

    // Scene values.
    Image* _image = nullptr;
    GameObject* _image_Lock = nullptr;
    TextLabel* _text_MagicKey_Count = nullptr;
    TextLabel* _text_On = nullptr;
    TextLabel* _text_Off = nullptr;
    GameObject* _effect = nullptr;  // shown while automatic use is on
    Color _activeColor{1, 1, 1, 1};
    Color _inactiveColor{0.5f, 0.5f, 0.5f, 1};

    // Set by code.
    bool _isUnlock = false;
    ShopScreen* _uiManager = nullptr;

    void Check_Active();
    void Update_UI();
    void OnButton_MagicKey();

    void Start() override;

private:
    void ShowSwitch(bool on);
};

}  // namespace nc
