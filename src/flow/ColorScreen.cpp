#include "flow/ColorScreen.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

void ColorScreen::Awake() {
    if (!fadeImage) fadeImage = gameObject().GetComponent<Image>();
}

void ColorScreen::StartScreen(float delayTime) {
    animTime = delayTime;
    if (!isPlaying) StartCoroutine(PlayScreen());
}

// Hiding the object stops the routine; it must not stay "playing" afterwards.
void ColorScreen::OnDisable() {
    isPlaying = false;
}

Routine ColorScreen::PlayScreen() {
    isPlaying = true;
    if (fadeImage) fadeImage->color = fadeImage->color.WithAlpha(1.0f);
    co_await WaitSeconds(animTime);
    isPlaying = false;
}

}  // namespace nc
