// One guardian on the field: every 0.35 s it picks the nearest enemy in range and shoots it at
// its fire rate, counts its time down once a second on the timer above it and leaves when the
// time is up. The player may drag it about the lower field, or, with guardians fixed, tap
// through it for gold.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/PooledRef.h"
#include "platform/Routine.h"

namespace nc {

class Animator;
class FieldWallet;
class GuardianManager;
class TextLabel;

class Guardian : public ComponentOf<Guardian> {
public:
    static constexpr float kTargetSeconds = 0.35f;
    static constexpr float kTimerSeconds = 1.0f;
    static constexpr int kRedSeconds = 30;
    static constexpr float kMinX = -2.5f, kMaxX = 2.5f, kTopY = -0.9f;
    static constexpr float kDragScale = 5.0f, kRestScale = 3.0f;
    static constexpr Color kRed{1, 0.3137255f, 0.3137255f, 1};

    // Template values.
    float _fireRate = 1;  // shots per second
    float _range = 3;
    int _Atk = 2;
    // The pool its bullets come from: the heavier kinds fire area shells.
    std::string _bulletPool = "Guardian_Bullet_01";
    // Set by code. The target is a pooled enemy: the reference reads empty once it went back.
    PooledRef<GameObject> _target;
    Animator* _animator = nullptr;
    float _fireCountdown = 0;
    int _Id = 0;
    int _Type = 0;
    int _showTime = 0;
    RoutineHandle _CO_Idle;
    float _Bound_PosY = -2.5f;
    TextLabel* _text_ShowTime = nullptr;
    GuardianManager* _guardianManager = nullptr;
    FieldWallet* _click = nullptr;

    void Save();
    void Load();
    // Its time ran out: it is gone in a moment, and time bought now must go to a new one.
    bool IsLeaving() const { return _dying; }
    void UpdateTarget();
    void Shoot();
    void Timer_ShowTime();
    // "MM:SS", or "HH:MM:SS" from an hour on.
    static std::string TimeText(int seconds);
    // Where a drag to (x, y) puts a guardian.
    static Vector2 ClampToField(Vector2 p, float boundY);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaSeconds) override;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    Routine CO_Idle();
    void SetAnimation(const char* state);
    void Die();
    bool CanMove() const;
    bool _dying = false;
    bool _idlePending = false;
    std::vector<GameObject*> _npcs;  // reused by each search
};

}  // namespace nc
