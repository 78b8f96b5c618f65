// The quit dialogue: the back key opens it when no window is open and closes it again; its
// "yes" saves and quits, its "no" closes it. While the dialogue slides the key is ignored, and
// other flows switch the key off while they run (Set_EnableKey).
#pragma once

#include "platform/Component.h"

namespace nc {

class CanvasGroup;
class GameObject;
class UIManager;

class EscapeGame : public ComponentOf<EscapeGame> {
public:
    // Where the dialogue waits above the screen, and where it stands when open (world units).
    static constexpr float kHiddenY = 12.0f;
    static constexpr float kShownY = 1.0f;
    static constexpr float kSlideSeconds = 0.35f;

    // Scene values.
    CanvasGroup* _window_GameQuit_Back = nullptr;
    GameObject* _window_GameQuit = nullptr;
    UIManager* _uiManager = nullptr;

    bool _IsActive = false;    // the dialogue is open
    bool _IsEnableKey = true;  // the back key is honoured

    bool Get_EnableKey() const { return _IsEnableKey; }
    void Set_EnableKey(bool x);
    void OnButton_Yes();
    void OnButton_No();

    void Update(float deltaSeconds) override;

private:
    void Open();
    void Close();
};

}  // namespace nc
