// The magic taco: a visitor that stands where it was made and, at each press, sends a shower
// of sparks flying along bent paths to the chests. The shower is only a show: it pays nothing.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace nc {

class Animator;
class SpriteRenderer;
class TacoManager;

class MagicTaco : public ComponentOf<MagicTaco> {
public:
    static constexpr int kStateStanding = -1;
    // The look's states and the trigger of a press.
    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kBurstState = "Burst";
    static constexpr const char* kBurstTrigger = "Burst";
    // A spark's flight: its time is drawn between these; it goes this long after it lands.
    static constexpr float kFlightMinSeconds = 0.8f;
    static constexpr float kFlightMaxSeconds = 1.2f;
    static constexpr float kLingerSeconds = 0.5f;
    // How far the two middle points of a path may bend off the straight line.
    static constexpr float kBendX = 1.0f;
    static constexpr float kBendY = 0.5f;

    // Scene values: the chests the sparks fly to (one spark each) and the spark's template.
    // Both live as long as the scene.
    std::vector<Transform*> _transform_Chests;
    GameObject* _template_Effect = nullptr;
    // The walk and the hit that the bird has; nothing starts them on a taco.
    float moveSpeed = 0;
    int state = kStateStanding;
    int spawnDir = 0;
    float randomPosY = 0;
    float targetPosX = 0;
    float _hp = 1;

    // One spark of the last shower: its copy (empty once gone) and its flight time.
    struct Spark {
        Ref<SpriteRenderer> effect;
        float flightSeconds = 0;
    };
    const std::vector<Spark>& lastShower() const { return _shower; }

    // The four points of a spark's path from p to c, the middle two bent by (rx, ry).
    static std::vector<Vector3> SparkPath(Vector3 p, Vector3 c, float rx, float ry);

    // The shower: one spark per chest.
    void Burst();

    void Awake() override;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;

private:
    std::vector<Spark> _shower;
};

}  // namespace nc
