// An overlay fade drawn over everything: a texture across the whole screen whose opacity runs
// to covered (FadeOut) or to clear (FadeIn), or both in turn (FadeOutIn).
//
// The overlay is a full-screen image on the component's object, redrawn at the end of every
// frame from _alphaValue; nothing is drawn once the fade has finished.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class Image;

class FadeController : public ComponentOf<FadeController> {
public:
    float _alphaValue = 1.0f;
    float _fadeTime = 3.0f;
    bool _isFinished = true;
    bool _isFadeOutIn = false;
    bool _isFadeOut = false;
    bool _isFadeIn = false;
    std::string _fadeTexture;  // the picture drawn over the screen (empty: a plain colour)

    // From clear (opacity 0) to covered over delayTime seconds.
    void FadeOut(float delayTime);
    // From covered (opacity 1) to clear over delayTime seconds.
    void FadeIn(float delayTime);
    // Covers the screen in 1 s, holds, and clears it in 0.5 s.
    void FadeOutIn();

    void Awake() override;
    void Start() override;
    void LateUpdate(float deltaSeconds) override;

    // The overlay picture, for tests and the builder.
    Image* overlay() const { return _overlay; }

private:
    Routine Wait_FadeOutIn();
    // One overlay pass: advance the opacity by the frame time and draw.
    void DrawOverlay(float deltaSeconds);

    Image* _overlay = nullptr;
};

}  // namespace nc
