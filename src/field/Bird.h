// One bird crossing the lower field, a gem bird or a gold bird (its kind is in its object's
// name). One tap brings it down and has the bird manager offer its reward; a bird nobody taps
// flies off the far edge with nothing. Birds are copies of their templates, destroyed when they
// leave.
#pragma once

#include "platform/Component.h"

namespace nc {

class Bird : public ComponentOf<Bird> {
public:
    static constexpr int kStateFlying = 0;
    static constexpr int kStateDone = 1;  // downed or arrived: ignores taps
    // The kinds, by what their template names contain.
    static constexpr const char* kGemName = "Bird_Gem";
    static constexpr const char* kGoldName = "Bird_Gold";
    // The animator's states and the trigger of the fall.
    static constexpr const char* kFlyState = "Fly";
    static constexpr const char* kFallState = "Fall";
    static constexpr const char* kFallTrigger = "Fall";

    float moveSpeed = 1;
    int state = kStateFlying;
    int spawnDir = 0;  // 1: enters at the left and flies right; 0: from the right, flying left
    float randomPosY = 0;
    float targetPosX = 0;
    float _hp = 1;

    // Puts the bird at a random edge and height, flying.
    void Init();
    void OnHit(float damage);

    void Start() override;
    void Update(float deltaSeconds) override;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
};

}  // namespace nc
