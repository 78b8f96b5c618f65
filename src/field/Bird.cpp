/*
 * Flies a bird across the field from one edge to the other and turns a tap into a reward offer.
 * Starting picks the side, height and speed at random, and each update then steps the bird towards
 * the far edge. A tap passes its damage to the hit code, which stops the flight, triggers the fall
 * and hands the offer to BirdManager according to the object's name.
 */
#include "field/Bird.h"

#include <string>

#include "field/BirdManager.h"
#include "field/FieldCrossing.h"
#include "field/Npc.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// The height the flight keeps, above the enemies' lane.
constexpr float kFlightY = -1.2f;
constexpr float kFallSeconds = 0.5f;  // the fall plays before the bird goes
constexpr float kTapDamage = 1;

using crossing::PlaySfx;

}  // namespace

void Bird::Start() {
    Init();
}

void Bird::Init() {
    if (Log::InfoPasses()) Log::Info("[Bird] Init() = " + gameObject().name());
    state = kStateFlying;
    moveSpeed = Random::Range(1.0f, 1.2f);
    // The draw gives 0 to 8, so 5 to 8 enter at the left: four cases in nine.
    spawnDir = Random::Range(0, 9) > 4 ? 1 : 0;
    randomPosY = -Random::Range(0.0f, 1.0f);
    auto* sprite = gameObject().GetComponent<SpriteRenderer>();
    // The pictures face left: a bird flying right is mirrored.
    if (spawnDir == 1) {
        transform().SetPosition({crossing::kLeftEdgeX, randomPosY + kFlightY, 0});
        targetPosX = crossing::kRightEdgeX;
        if (sprite) sprite->flipX = true;
    } else {
        transform().SetPosition({crossing::kRightEdgeX, randomPosY + kFlightY, 0});
        targetPosX = crossing::kLeftEdgeX;
        if (sprite) sprite->flipX = false;
    }
    // Set once, because Update keeps y and moves only x.
    if (sprite) sprite->sortingOrder = Npc::SortingOrderAt(transform().position().y);
}

void Bird::Update(float deltaSeconds) {
    if (state != kStateFlying) return;
    const Vector3 p = transform().position();
    const float x = crossing::StepTowardsX(p.x, targetPosX, moveSpeed * deltaSeconds);
    transform().SetPosition({x, p.y, 0});
    // The exact comparison needs the last step to return targetPosX itself; otherwise the bird
    // would never be removed.
    if (x == targetPosX) {
        // Off the far edge: gone, with nothing paid.
        state = kStateDone;
        world().Destroy(&gameObject());
    }
}

void Bird::OnPointerDown(const PointerEvent& e) {
    if (world().input().IsPointerOverUI(e.fingerId)) return;
    // A downed bird's object stays for kFallSeconds, and this test keeps taps in that time from
    // paying again.
    if (_hp <= 0) return;
    crossing::ShowHitEffect("Damage_Effect_01", transform().position());
    PlaySfx(&SoundManager::damage);
    OnHit(kTapDamage);
}

void Bird::OnHit(float damage) {
    if (Log::InfoPasses()) Log::Info("[Bird] OnHit() = " + gameObject().name());
    _hp -= damage;
    if (_hp > 0) return;
    _hp = 0;
    state = kStateDone;
    const Vector3 p = transform().position();
    crossing::ShowEffect("Npc_Effect_01", {p.x - 0.25f, p.y + 0.7f, -5});
    PlaySfx(&SoundManager::die);
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetTrigger(kFallTrigger);
    world().Destroy(&gameObject(), kFallSeconds);
    BirdManager* manager = BirdManager::Instance(world());
    const std::string& name = gameObject().name();
    // Matching part of the name lets a copy's name carry extra text; a name with neither kind pays
    // nothing.
    if (name.find(kGemName) != std::string::npos)
        manager->Reward_Gem();
    else if (name.find(kGoldName) != std::string::npos)
        manager->Reward_Gold();
}

}  // namespace nc
