// What the two screen fades share: the object's full-screen image runs its opacity from start to
// end over animTime seconds. FadeIn clears the screen, FadeOut covers it.
#pragma once

#include "platform/Component.h"

namespace nc {

class Image;

class ScreenFade : public AbstractComponentOf<ScreenFade> {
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

protected:
    ScreenFade(float startAlpha, float endAlpha) : start(startAlpha), end(endAlpha) {}
    Routine PlayFade();
};

}  // namespace nc
