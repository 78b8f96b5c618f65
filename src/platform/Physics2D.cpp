#include "platform/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace nc {

void Collider2D::OnEnable() {
    world().physics().Register(this);
}
void Collider2D::OnDisable() {
    world().physics().Unregister(this);
}

bool BoxCollider2D::OverlapPoint(Vector2 w) const {
    // Only x and y are compared, and they do not depend on the depth given.
    Vector3 local = transform().InverseTransformPoint({w.x, w.y, 0});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

bool BoxCollider2D::OverlapCircle(Vector2 center, float radius) const {
    const Transform& t = transform();
    // The nearest point of the box to the centre, found in the box's own frame; its distance
    // is measured back in the world, where the radius is.
    Vector3 local = t.InverseTransformPoint({center.x, center.y, 0});
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const float ux = local.x - offset.x, uy = local.y - offset.y;
    if (std::fabs(ux) <= hx && std::fabs(uy) <= hy) return true;
    Vector3 nearest =
        t.TransformPoint({std::clamp(ux, -hx, hx) + offset.x, std::clamp(uy, -hy, hy) + offset.y, 0});
    const float dx = nearest.x - center.x, dy = nearest.y - center.y;
    return dx * dx + dy * dy <= radius * radius;
}

void CircleCollider2D::Placed(Vector2& center, float& worldRadius) const {
    const Transform& t = transform();
    center = t.TransformPoint({offset.x, offset.y, 0}).xy();
    Vector3 s = t.lossyScale();
    worldRadius = radius * std::fmax(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 w) const {
    Vector2 c;
    float r;
    Placed(c, r);
    float dx = w.x - c.x, dy = w.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

bool CircleCollider2D::OverlapCircle(Vector2 center, float otherRadius) const {
    Vector2 c;
    float r;
    Placed(c, r);
    const float dx = center.x - c.x, dy = center.y - c.y, reach = r + otherRadius;
    return dx * dx + dy * dy <= reach * reach;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse)
        velocity = velocity + force * InverseMass();
    else
        _pendingForce = _pendingForce + force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse)
        angularVelocity += torque * InverseMass();
    else
        _pendingTorque += torque;
}

void Rigidbody2D::OnEnable() {
    world().physics().Register(this);
}
void Rigidbody2D::OnDisable() {
    world().physics().Unregister(this);
}

template <class Entry>
void Physics2D::AddTo(std::vector<Entry>& list, Entry entry, ListIndex& index) {
    if (index.value >= 0) return;
    index.value = static_cast<int>(list.size());
    list.push_back(entry);
}

template <class Entry>
void Physics2D::RemoveFrom(std::vector<Entry>& list, ListIndex& index) {
    if (index.value < 0) return;
    size_t i = static_cast<size_t>(index.value);
    list[i] = list.back();
    Listed(list[i])->_index.value = index.value;
    list.pop_back();
    index.value = -1;
}

void Physics2D::Register(Collider2D* c) {
    AddTo(_colliders, c, c->_index);
}
void Physics2D::Unregister(Collider2D* c) {
    RemoveFrom(_colliders, c->_index);
}
void Physics2D::Register(Rigidbody2D* b) {
    AddTo(_bodies, Body{b, &b->transform()}, b->_index);
}
void Physics2D::Unregister(Rigidbody2D* b) {
    RemoveFrom(_bodies, b->_index);
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) const {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : _colliders) {
        if (!c->OverlapPoint(world)) continue;
        float z = c->transform().position().z;
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 /*direction*/) const {
    RaycastHit2D hit;
    hit.collider = OverlapPoint(origin);
    hit.point = origin;
    return hit;
}

size_t Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results) const {
    results.clear();
    if (!(radius >= 0)) return 0;  // a negative or NaN radius holds nothing
    for (Collider2D* c : _colliders)
        if (!c->gameObject().IsDestroyPending() && c->OverlapCircle(center, radius)) results.push_back(c);
    return results.size();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius) const {
    std::vector<Collider2D*> results;
    OverlapCircleAll(center, radius, results);
    return results;
}

// The exact motion under a constant acceleration with drag: v' = a - drag v, so the velocity
// closes on a / drag by e^(-drag t). Kept out of line: pickups fly without drag.
[[gnu::noinline]] static Vector2 MoveWithDrag(Rigidbody2D& b, Vector2 a, float dt) {
    const Vector2 v0 = b.velocity;
    const double k = b.drag, step = dt;
    const double kept = std::exp(-k * step);
    const double travelled = -std::expm1(-k * step) / k;  // the integral of e^(-k t) over the step
    const double toward = (step - travelled) / k;
    b.velocity = {static_cast<float>(a.x / k + (v0.x - a.x / k) * kept),
                  static_cast<float>(a.y / k + (v0.y - a.y / k) * kept)};
    return {static_cast<float>(v0.x * travelled + a.x * toward),
            static_cast<float>(v0.y * travelled + a.y * toward)};
}

void Physics2D::ParentChain::Read(const Transform* first) {
    known = true;
    parent = first;
    sx = 1;
    sy = 1;
    plain = true;
    for (const Transform* up = first; up; up = up->parent()) {
        if (up->localRotation().zDegrees != 0) {
            plain = false;
            return;
        }
        const Vector3 s = up->localScale();
        sx *= s.x;
        sy *= s.y;
    }
}

[[gnu::always_inline]] inline void Physics2D::StepBody(Rigidbody2D& b, Transform& t, float dt,
                                                       ParentChain& chain) {
    // 1 / 1 is 1: most bodies keep the mass of 1, and the divide is dear.
    const float inverseMass = b.mass == 1 ? 1.0f : b.InverseMass();
    const Vector2 a{b._pendingForce.x * inverseMass,
                    b._pendingForce.y * inverseMass + kGravity * b.gravityScale};
    const float angularAcceleration = b._pendingTorque * inverseMass;
    b._pendingForce = {};
    b._pendingTorque = 0;

    // The exact motion under a constant acceleration for the step, so arcs do not depend on the
    // frame rate.
    Vector2 moved;
    if (b.drag > 0) {
        moved = MoveWithDrag(b, a, dt);
    } else {
        const Vector2 v0 = b.velocity;
        const float half = 0.5f * dt * dt;
        moved = {v0.x * dt + a.x * half, v0.y * dt + a.y * half};
        b.velocity = {v0.x + a.x * dt, v0.y + a.y * dt};
    }
    const float turned = (b.angularVelocity + 0.5f * angularAcceleration * dt) * dt;
    b.angularVelocity += angularAcceleration * dt;

    // Move in local space when the parents only translate and scale, which is where pickups
    // sit; a rotated parent takes the general road through the world position. Bodies mostly
    // share a parent, so the chain read for the last one is reused.
    const Transform* up = t.parent();
    if (!chain.known || up != chain.parent) chain.Read(up);
    if (chain.plain && chain.sx != 0 && chain.sy != 0) {
        const Vector3 p = t.localPosition();
        // Over a scale of exactly 1 the division changes nothing, and it is the dearest part.
        const float dx = chain.sx == 1 ? moved.x : moved.x / chain.sx;
        const float dy = chain.sy == 1 ? moved.y : moved.y / chain.sy;
        t.SetLocalPosition({p.x + dx, p.y + dy, p.z});
    } else {
        const Vector3 p = t.position();
        t.SetPosition({p.x + moved.x, p.y + moved.y, p.z});
    }
    if (turned != 0) t.SetLocalRotation({t.localRotation().zDegrees + turned});
}

void Physics2D::Step(float dt) {
    if (dt <= 0) return;
    // Nothing but the bodies moves during the step, and a body changes a chain only by turning.
    // The chain kept is the last body's parent's, and a body whose parent lies under a turning
    // one never shares that turning body's parent, so a kept chain is never one a turn changed.
    ParentChain chain;
    const size_t n = _bodies.size();
    for (size_t i = 0; i < n; ++i) {
        // The bodies lie apart in memory: ask for the ones a few places on while this one moves.
        if (i + 4 < n) {
            __builtin_prefetch(_bodies[i + 4].body);
            __builtin_prefetch(_bodies[i + 4].transform);
        }
        if (_bodies[i].body->simulated) StepBody(*_bodies[i].body, *_bodies[i].transform, dt, chain);
    }
}

}  // namespace nc
