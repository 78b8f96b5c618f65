// The screen fade from clear to covered: the object's full-screen image gains opacity over
// animTime seconds. The rebirth run shows it and starts it.
#pragma once

#include "platform/Component.h"

namespace nc {

class Image;

class FadeOut : public ComponentOf<FadeOut> {
public:
    float animTime = 2.0f;
    Image* fadeImage = nullptr;  // the object's own image, found when the component is created
    float start = 0.0f;
    float end = 1.0f;
    float time = 0.0f;  // progress 0 to 1
    bool isPlaying = false;

    // Plays the fade over delayTime seconds; while one plays, only animTime changes.
    void StartFade(float delayTime);

    void Awake() override;
    void OnDisable() override;

private:
    Routine PlayFadeOut();
};

}  // namespace nc
