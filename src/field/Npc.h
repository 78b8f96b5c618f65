// One enemy: walks across the lower field from one edge to the other, takes taps and bullets,
// shows its health on a bar and, when it falls, asks the item generator for its drop. It comes
// from its kind's pool and goes back there 0.5 s after it dies or reaches the far edge.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class ProgressBar;
class ItemGenerator;
class SpriteRenderer;

class Npc : public ComponentOf<Npc> {
public:
    // Every enemy carries it: the waves count live enemies by it, guardians aim by it.
    static constexpr const char* kTag = "NPC";
    // The child that carries the picture when the enemy's own object has none: it stands above
    // the enemy's position, which is where its feet touch the lane.
    static constexpr const char* kBodyName = "Body";
    static constexpr int kStateWalking = 0;
    static constexpr int kStateFinished = 1;  // dead or arrived: ignores taps and bullets

    float moveSpeed = 1.5f;  // units per second, drawn at each Init
    // Template values, per kind.
    int _level = 1;
    float _maxHp = 3;
    ProgressBar* _progressBar = nullptr;  // the "ProgressBar" child's bar when not set
    int _itemID1 = 55;
    int _itemID2 = 13;
    float _touchDamage = 1;
    ItemGenerator* _itemGenerator = nullptr;  // "Item Generator", found at the first start

    int state = kStateWalking;
    int spawnDir = 0;  // 1: enters at the left and walks right; 0: from the right, walking left
    float randomPosY = 0;
    float targetPosX = 0;
    float _hp = 0;

    // The sorting order of an enemy standing at y: lower on the field is nearer, drawn in front;
    // its bar draws one above it and the bar's fill two.
    static int SortingOrderAt(float y);

    // Puts the enemy at a random edge, full of health and walking.
    void Init();
    // A guardian's bullet.
    void OnDamage(float damage);
    void OnHit(float damage);

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;

private:
    // The enemy's picture: its own sprite, else the "Body" child's.
    SpriteRenderer* BodySprite() const;
};

}  // namespace nc
