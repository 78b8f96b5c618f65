/*
 * Moves one pooled enemy across the field and handles the hits on it. Init sets up a life: full
 * health, a random speed, side and height, and the drawing order. Update then walks it to the far
 * edge, while touches and other damage pass their own checks and meet in OnHit. Reaching the edge
 * or running out of health sets the finished state, which stops walking and hits, and sends the
 * enemy back to its pool after a short delay. Only a defeat drops something and adds to the kill
 * count.
 */
#include "field/Npc.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/ComposeText.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "field/FieldCrossing.h"
#include "field/ItemGenerator.h"
#include "field/ProgressBar.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// Every enemy's hit lines are composed in this one buffer, grown once.
std::string& HitLine() {
    static std::string line;
    return line;
}

// The height of the lane the enemies walk along.
constexpr float kLaneY = -1.51f;
// The enemy stays on the field this long after finishing, which leaves time for its death
// animation.
constexpr float kReturnSeconds = 0.5f;
// The kind that walks slowly.
constexpr int kSlowLevel = 18;

using crossing::PlaySfx;
using crossing::ShowEffect;
using crossing::ShowHitEffect;

// The nearest integer, a tie going to the even neighbour.
int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

void SetOrder(GameObject& object, int order) {
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) sprite->sortingOrder = order;
}

}  // namespace

void Npc::Awake() {
    // A bar that is not this enemy's own is let go and its own child is looked up instead, so hits
    // never show on another enemy's bar.
    if (!IsOwnedBy(_progressBar, gameObject())) _progressBar = nullptr;
    if (!_progressBar)
        if (Transform* bar = transform().Find("ProgressBar"))
            _progressBar = bar->gameObject().GetComponentInChildren<ProgressBar>(true);
}

void Npc::Start() {
    if (GameObject* generator = world().Find("Item Generator"))
        _itemGenerator = generator->GetComponent<ItemGenerator>();
    // NPCManager::SpawnOne calls Init as well, so Init must stand being run twice on one enemy.
    Init();
}

void Npc::Init() {
    state = kStateWalking;
    _hp = _maxHp;
    if (_progressBar) _progressBar->SetValue(1);
    moveSpeed = _level == kSlowLevel ? Random::Range(0.4f, 0.8f) : Random::Range(1.2f, 2.2f);
    // The draw is 0 to 8, and 5 to 8 start at the left: four chances in nine, against five for the
    // right.
    spawnDir = Random::Range(0, 9) > 4 ? 1 : 0;
    // Moves the start down by up to one unit, so y lies between -2.51 and -1.51.
    randomPosY = -Random::Range(0.0f, 1.0f);
    SpriteRenderer* sprite = BodySprite();
    if (spawnDir == 1) {
        transform().SetPosition({crossing::kLeftEdgeX, randomPosY + kLaneY, 0});
        targetPosX = crossing::kRightEdgeX;
        if (sprite) sprite->flipX = true;
    } else {
        transform().SetPosition({crossing::kRightEdgeX, randomPosY + kLaneY, 0});
        targetPosX = crossing::kLeftEdgeX;
        if (sprite) sprite->flipX = false;
    }
    // Lower on the field is nearer: drawn in front.
    const int order = SortingOrderAt(transform().position().y);
    if (sprite) sprite->sortingOrder = order;
    if (Transform* bar = transform().Find("ProgressBar")) {
        // The bar goes one step above the body and the gage two, so the body never covers its own
        // health.
        SetOrder(bar->gameObject(), order + 1);
        // The gage's picture may sit on a child that keeps the bar's left end in place.
        if (Transform* gage = bar->Find("gage")) {
            SetOrder(gage->gameObject(), order + 2);
            for (int i = 0; i < gage->childCount(); ++i) SetOrder(gage->GetChild(i)->gameObject(), order + 2);
        }
    }
}

int Npc::SortingOrderAt(float y) {
    // y = -1.51 gives 151 and y = -2.51 gives 251, so the lower enemy is drawn over the higher
    // one.
    return -RoundHalfEven(y * 100);
}

SpriteRenderer* Npc::BodySprite() const {
    // The picture may sit on the enemy itself or on a named child; callers must expect null when
    // neither has one.
    if (auto* own = gameObject().GetComponent<SpriteRenderer>()) return own;
    Transform* body = transform().Find(kBodyName);
    return body ? body->gameObject().GetComponent<SpriteRenderer>() : nullptr;
}

void Npc::Update(float deltaSeconds) {
    if (state != kStateWalking) return;
    const Vector3 p = transform().position();
    const float x = crossing::StepTowardsX(p.x, targetPosX, moveSpeed * deltaSeconds);
    transform().SetPosition({x, p.y, 0});
    const float left = targetPosX - x;
    // Squaring drops the sign, so one test serves both directions; the limit means within 0.00001
    // units of the target.
    if (left * left < 1e-10f) {
        // Off the far edge: no drop, no kill.
        state = kStateFinished;
        if (ObjectPoolHub* hub = ObjectPoolHub::instance)
            hub->ReturnObjectToPool_Delayed(&gameObject(), kReturnSeconds);
    }
}

void Npc::OnPointerDown(const PointerEvent& e) {
    if (world().input().IsPointerOverUI(e.fingerId)) return;
    // A finished enemy can still be pressed until it returns to the pool; this keeps such a press
    // from hitting it again.
    if (state == kStateFinished) return;
    ShowHitEffect("Damage_Effect_01", transform().position());
    PlaySfx(&SoundManager::damage);
    OnHit(_touchDamage);
}

void Npc::OnDamage(float damage) {
    LogInfo(HitLine(), "[Npc] OnDamage() = ", gameObject().name());
    if (state == kStateFinished) return;
    ShowHitEffect("Damage_Effect_02", transform().position());
    PlaySfx(&SoundManager::damage_02);
    OnHit(damage);
}

// Does not look at the state itself: each caller must first turn away finished enemies, or one
// defeat could drop and count twice.
void Npc::OnHit(float damage) {
    LogInfo(HitLine(), "[Npc] OnHit() = ", gameObject().name());
    _hp -= damage;
    if (_hp <= 0) {
        // Keeps the bar's value from going below zero when the damage exceeds the health left.
        _hp = 0;
        state = kStateFinished;
        const Vector3 p = transform().position();
        ShowEffect("Npc_Effect_01", {p.x, p.y + 0.45f, -5});
        if (_itemGenerator)
            _itemGenerator->Create_NpcItem({p.x, p.y + 0.6f, p.z}, _level, _itemID1, _itemID2);
        PlaySfx(&SoundManager::die);
        if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetTrigger("Die");
        if (ObjectPoolHub* hub = ObjectPoolHub::instance)
            hub->ReturnObjectToPool_Delayed(&gameObject(), kReturnSeconds);
        GameRecord& record = GameRecord::Instance();
        // The sum stops at the type's limit instead of wrapping round.
        record.SetTotal_Npc_Kill(SaturatingAdd(record.Total_Npc_Kill(), 1));
    }
    // With 10 health at most, a hit of 4 on a fresh enemy leaves 6 and shows 0.6. The test avoids
    // dividing by a maximum of zero.
    if (_progressBar) _progressBar->SetValue(_maxHp > 0 ? _hp / _maxHp : 0.0f);
}

}  // namespace nc
