// A guardian's bullet: flies to a point just above its target and hits it, or, as an area shell,
// every enemy within its blast. It comes from its pool and goes back there once it hit, or at
// once when its target is gone (died and went back to its pool, even if lent out again since).
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/PooledRef.h"

namespace nc {

class Collider2D;

class Bullet : public ComponentOf<Bullet> {
public:
    static constexpr float kAimRise = 0.5f;
    static constexpr float kEffectSeconds = 1.0f;

    float _speed = 70;  // field units per second
    float _damage = 1;  // set by the guardian at each shot
    // Template values: 0 hits the target alone; above 0 hits every enemy within this radius.
    float _explosionRadius = 0;
    // The pool of the burst shown where it hits; empty: none.
    std::string _impactEffect;
    PooledRef<GameObject> _target;

    void Awake() override;
    void OnEnable() override;
    void Update(float deltaSeconds) override;

private:
    void HitTarget();
    void Damage(GameObject& enemy) const;
    void ReturnToPool();
    std::vector<Collider2D*> _hits;  // reused by each blast
    Transform* _tail = nullptr;      // the "Tail" child, found once per copy
};

}  // namespace nc
