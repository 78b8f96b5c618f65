/*
 * Answers a press on the taco with its burst animation, a tap count at the manager and a shower of
 * sparks. Each spark is a fresh copy moved along a four-point path and destroyed on a timer, while
 * a list of the last shower keeps its renderer and flight time.
 */
#include "field/MagicTaco.h"

#include "field/TacoManager.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

// Both middle points shift by the same bend: from (0, 0) to (3, 0) with bend (0.5, 0.2) the path
// is (0, 0), (1.5, 0.2), (2.5, 0.2), (3, 0).
std::vector<Vector3> MagicTaco::SparkPath(Vector3 p, Vector3 c, float rx, float ry) {
    const Vector3 step = (c - p) * (1.0f / 3.0f);
    const Vector3 bend{rx, ry, 0};
    return {p, p + step + bend, p + step * 2.0f + bend, c};
}

void MagicTaco::Awake() {
    // It stands where its template put it.
    state = kStateStanding;
}

void MagicTaco::OnPointerDown(const PointerEvent& e) {
    if (world().input().IsPointerOverUI(e.fingerId)) return;
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetTrigger(kBurstTrigger);
    if (TacoManager* manager = TacoManager::instance) manager->CountTap();
    Burst();
}

void MagicTaco::Burst() {
    if (!_template_Effect) {
        Log::Warning("[MagicTaco] Burst() has no effect template");
        return;
    }
    _shower.clear();
    const Vector3 p = transform().position();
    for (Transform* chest : _transform_Chests) {
        if (!chest) continue;
        GameObject* spark = world().Instantiate(*_template_Effect, p, Quaternion::Identity());
        const float rx = Random::Range(-kBendX, kBendX);
        const float ry = Random::Range(-kBendY, kBendY);
        const float d = Random::Range(kFlightMinSeconds, kFlightMaxSeconds);
        Tween::PathMove(*spark, SparkPath(p, chest->position(), rx, ry), d).SetEase(Ease::Linear);
        // The delay counts from the launch, so a 0.8 s flight is removed after 1.3 s.
        world().Destroy(spark, d + kLingerSeconds);
        _shower.push_back({spark->GetComponent<SpriteRenderer>(), d});
    }
}

}  // namespace nc
