#include "flow/ScreenFade.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

void ScreenFade::Awake() {
    if (!fadeImage) fadeImage = gameObject().GetComponent<Image>();
}

void ScreenFade::StartFade(float delayTime) {
    animTime = delayTime;
    if (!isPlaying) StartCoroutine(PlayFade());
}

// Hiding the object stops the routine; without this the fade would count as playing for good
// and never start again.
void ScreenFade::OnDisable() {
    isPlaying = false;
}

Routine ScreenFade::PlayFade() {
    isPlaying = true;
    const Color color = fadeImage ? fadeImage->color : Color::White();
    const bool clearing = start > end;
    time = 0;
    float alpha = start;
    while (clearing ? alpha > end : alpha < end) {
        const float dt = world().clock().DeltaTime();
        time += animTime > 0 ? dt / animTime : 1.0f;
        alpha = start + (end - start) * Clamp01(time);
        if (fadeImage) fadeImage->color = color.WithAlpha(alpha);
        co_await NextFrame();
    }
    isPlaying = false;
}

}  // namespace nc
