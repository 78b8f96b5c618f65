// The button that plays a rewarded video for gems: it shows the gem amount, greys itself when
// no video is ready and shows the seconds left of the advert cool-down.
//
// Its press is bound by the scene (the UI manager plays the gem video); the button itself only
// shows state. The game manager drives the cool-down through SetEnabled and Set_CoolTime_Text.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Image;
class Button;
class TextLabel;
class GameManager;

class VideoAdButton : public ComponentOf<VideoAdButton> {
public:
    // How often the gem label and the readiness tint are refreshed.
    static constexpr float GEM_TEXT_REFRESH_SECONDS = 3.0f;
    static constexpr float READY_CHECK_SECONDS = 0.2f;

    // Scene values.
    Image* _image = nullptr;  // the component's own image when not set
    // The two advert networks' scene objects, found by name when the button starts ("VideoAd",
    // "AdMobManager"); an absent one never has a video ready.
    GameObject* _videoAdsHelper = nullptr;
    GameObject* _adMobManager = nullptr;
    GameManager* _gameManager = nullptr;  // found on "Game Manager"
    Color _activeColor{1, 1, 1, 1};
    Color _inactiveColor{0.5f, 0.5f, 0.5f, 1};
    Button* _button = nullptr;  // the component's own button
    TextLabel* _text_CoolTime = nullptr;
    TextLabel* _text_GemCount = nullptr;

    void SetEnabled(bool x);
    void Set_CoolTime_Text(float x);
    void Update_GemText();

    void Start() override;
    void OnEnable() override;

private:
    void CheckReady();
    // Both refreshes run at once and then repeat; they stop while the button is hidden and
    // come back when it is shown again.
    void StartRefreshing();
    bool _started = false;
};

}  // namespace nc
