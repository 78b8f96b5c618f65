#include "field/MagicKey.h"

#include "field/Coin.h"

namespace nc {

void MagicKey::Launch(float xMin, float xMax, float yMin, float yMax, float delay, float fade, float life) {
    Coin::Throw(gameObject(), _spriteRenderer, _materialColor, xMin, xMax, yMin, yMax);
    StartCoroutine(DelayedFade(delay, fade));
    Coin::ReturnAfter(gameObject(), life);
}

Routine MagicKey::DelayedFade(float delayTime, float fadeTime) {
    co_await Coin::FadeSprite(world(), _spriteRenderer, _materialColor, delayTime, fadeTime);
}

// Both throws go to the left: the key flies off the button it was taken from, and off the chest
// it opened.
void MagicKey::Pop() {
    Launch(-80.0f, -20.0f, 140.0f, 180.0f, 0.1f, 0.4f, 0.5f);
}

void MagicKey::Pop2() {
    Launch(-80.0f, -60.0f, 160.0f, 220.0f, 0.4f, 0.4f, 0.8f);
}

}  // namespace nc
