// The screen fade from covered to clear: the object's full-screen image loses its opacity over
// animTime seconds. The rebirth run shows it and starts it.
#pragma once

#include "platform/Component.h"

namespace nc {

class Image;

class FadeIn : public ComponentOf<FadeIn> {
public:
    float animTime = 2.0f;
    Image* fadeImage = nullptr;  // the object's own image, found when the component is created
    float start = 1.0f;
    float end = 0.0f;
    float time = 0.0f;  // progress 0 to 1
    bool isPlaying = false;

    // Plays the fade over delayTime seconds; while one plays, only animTime changes.
    void StartFade(float delayTime);

    void Awake() override;
    void OnDisable() override;

private:
    Routine PlayFadeIn();
};

}  // namespace nc
