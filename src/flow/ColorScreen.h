// A full-screen colour that covers the field at once and holds for animTime seconds; it stays
// up until its owner hides it. The rebirth run shows it between its two fades.
#pragma once

#include "platform/Component.h"

namespace nc {

class Image;

class ColorScreen : public ComponentOf<ColorScreen> {
public:
    float animTime = 3.0f;
    Image* fadeImage = nullptr;  // the object's own image, found when the component is created
    float start = 0.0f;
    float end = 1.0f;
    float time = 0.0f;
    bool isPlaying = false;

    // Covers the screen for delayTime seconds; while it plays, only animTime changes.
    void StartScreen(float delayTime);

    void Awake() override;
    void OnDisable() override;

private:
    Routine PlayScreen();
};

}  // namespace nc
