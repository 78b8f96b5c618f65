#include "field/Bullet.h"

#include <cmath>

#include "field/Npc.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/World.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

constexpr float kStandStill = 0.00001f;
constexpr float kDegreesPerRadian = 57.2957795f;

}  // namespace

void Bullet::Awake() {
    // Each copy finds its own: the pointer copied from the template would reach the template's.
    _tail = transform().Find("Tail");
}

void Bullet::OnEnable() {
    // The trail starts at the muzzle, not where the last flight of this copy ended.
    if (_tail) _tail->SetLocalPosition({0, 0, 0});
}

void Bullet::Update(float deltaSeconds) {
    GameObject* target = _target.Get();
    if (!target) {
        ReturnToPool();
        return;
    }
    const Vector3 aim = target->transform().position() + Vector3{0, kAimRise, 0};
    const Vector3 p = transform().position();
    const Vector3 d = aim - p;
    const float c = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float s = _speed * deltaSeconds;
    if (c <= s) {
        HitTarget();
        return;
    }
    if (c < kStandStill) return;
    const Vector3 step = d * (s / c);
    transform().SetPosition(p + step);
    // The pictures point along +x: turn them to where they fly.
    transform().SetRotation(Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * kDegreesPerRadian));
    // The trail hangs one step behind.
    if (_tail) _tail->SetPosition(p);
}

void Bullet::HitTarget() {
    Log::Info("[Bullet] HitTarget ()");
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    const Vector3 p = transform().position();
    if (!_impactEffect.empty() && hub)
        if (GameObject* fx = hub->GetObjectFromPool(_impactEffect, p, transform().rotation()))
            hub->ReturnObjectToPool_Delayed(fx, kEffectSeconds);
    if (_explosionRadius > 0) {
        world().physics().OverlapCircleAll({p.x, p.y}, _explosionRadius, _hits);
        for (Collider2D* hit : _hits) {
            GameObject& o = hit->gameObject();
            if (o.name().find("NPC") != std::string::npos) Damage(o);
        }
    } else if (GameObject* target = _target.Get()) {
        Damage(*target);
    }
    ReturnToPool();
}

void Bullet::Damage(GameObject& enemy) const {
    if (auto* npc = enemy.GetComponent<Npc>()) npc->OnDamage(_damage);
}

void Bullet::ReturnToPool() {
    _target.Reset();
    if (ObjectPoolHub* hub = ObjectPoolHub::instance)
        hub->ReturnObjectToPool(&gameObject());
    else
        gameObject().SetActive(false);
}

}  // namespace nc
