/*
 * Moves creatures along x and plays their pooled effects and sounds, doing nothing where the pool
 * hub or sound manager is absent.
 */
#include "field/FieldCrossing.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "services/ObjectPoolHub.h"

namespace nc::crossing {

namespace {
constexpr float kEffectSeconds = 1.0f;
}  // namespace

// From 1 towards 2 with step 0.3 this gives 1.3; from 1.9 it gives 2, never overshooting.
float StepTowardsX(float x, float targetX, float step) {
    const float dx = targetX - x;
    return std::fabs(dx) <= step ? targetX : x + (dx > 0 ? step : -step);
}

void ShowEffect(std::string_view pool, Vector3 at) {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    if (!hub) return;
    if (GameObject* fx = hub->GetObjectFromPool(pool, at, Quaternion::Identity()))
        hub->ReturnObjectToPool_Delayed(fx, kEffectSeconds);
}

void ShowHitEffect(std::string_view pool, Vector3 p) {
    // Shifts the effect by up to 0.2 sideways and to between 0.15 and 0.75 above p.
    const float r1 = Random::Range(0.0f, 0.4f);
    const float r2 = Random::Range(0.0f, 0.6f);
    ShowEffect(pool, {p.x + r1 - 0.2f, p.y + 0.45f + r2 - 0.3f, -5});
}

void PlaySfx(Sound SoundManager::*record) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->*record, true, 1.0f);
}

}  // namespace nc::crossing
