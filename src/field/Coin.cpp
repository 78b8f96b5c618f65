#include "field/Coin.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

// The throws are tuned as a force acting for one physics step of this length; the body gets the
// same push at once as an impulse, so the arc does not depend on the frame rate.
constexpr float kForceStepSeconds = 0.02f;

constexpr float kFadeSeconds = 0.1f;

}  // namespace

void Coin::Throw(GameObject& pickup, SpriteRenderer*& sprite, Color materialColor, float xMin, float xMax,
                 float yMin, float yMax) {
    sprite = pickup.GetComponent<SpriteRenderer>();
    if (sprite) sprite->color = materialColor.WithAlpha(1);  // undo the last fade
    const float x = Random::Range(xMin, xMax);
    const float y = Random::Range(yMin, yMax);
    if (auto* body = pickup.GetComponent<Rigidbody2D>()) {
        // A pooled copy keeps the speed it fell with last time; each throw starts from rest.
        body->velocity = {};
        body->angularVelocity = 0;
        body->AddForce(Vector2{x, y} * kForceStepSeconds, ForceMode2D::Impulse);
    }
}

Routine Coin::FadeSprite(World& world, SpriteRenderer* sprite, Color materialColor, float delayTime,
                         float fadeTime) {
    co_await WaitSeconds(delayTime);
    float elapsed = 0;
    while (true) {
        elapsed += world.clock().DeltaTime();
        const float t = fadeTime > 0 ? std::min(elapsed / fadeTime, 1.0f) : 1.0f;
        if (sprite) sprite->color = materialColor.WithAlpha(1 - t);
        if (elapsed >= fadeTime) break;
        co_await NextFrame();
    }
}

void Coin::ReturnAfter(GameObject& pickup, float seconds) {
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) hub->ReturnObjectToPool_Delayed(&pickup, seconds);
}

Routine Coin::DelayedFade(float delayTime, float fadeTime) {
    // The fade itself, not a routine that waits on it: one frame less to make, resume and end for
    // every coin thrown.
    return FadeSprite(world(), _spriteRenderer, _materialColor, delayTime, fadeTime);
}

void Coin::Pop() {
    Throw(gameObject(), _spriteRenderer, _materialColor, -80.0f, 80.0f, 160.0f, 240.0f);
    const float life = Random::Range(0.8f, 1.0f);
    StartCoroutine(DelayedFade(life - kFadeSeconds, kFadeSeconds));
    ReturnAfter(gameObject(), life);
}

}  // namespace nc
