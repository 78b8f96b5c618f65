#include "platform/Physics2D.h"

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
    const Transform& t = transform();
    Vector3 local = t.InverseTransformPoint({w.x, w.y, t.position().z});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vector2 w) const {
    const Transform& t = transform();
    Vector3 c = t.TransformPoint({offset.x, offset.y, 0});
    Vector3 s = t.lossyScale();
    float r = radius * std::fmax(std::fabs(s.x), std::fabs(s.y));
    float dx = w.x - c.x, dy = w.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    float m = mass > 0 ? mass : 1;
    if (mode == ForceMode2D::Impulse)
        velocity = velocity + force * (1.0f / m);
    else
        _pendingForce = _pendingForce + force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    float m = mass > 0 ? mass : 1;
    if (mode == ForceMode2D::Impulse)
        angularVelocity += torque / m;
    else
        _pendingTorque += torque;
}

void Rigidbody2D::OnEnable() {
    world().physics().Register(this);
}
void Rigidbody2D::OnDisable() {
    world().physics().Unregister(this);
}

template <class T>
void Physics2D::AddTo(std::vector<T*>& list, T* item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void Physics2D::RemoveFrom(std::vector<T*>& list, int& index) {
    if (index < 0) return;
    size_t i = static_cast<size_t>(index);
    list[i] = list.back();
    list[i]->_index = index;
    list.pop_back();
    index = -1;
}

void Physics2D::Register(Collider2D* c) {
    AddTo(_colliders, c, c->_index);
}
void Physics2D::Unregister(Collider2D* c) {
    RemoveFrom(_colliders, c->_index);
}
void Physics2D::Register(Rigidbody2D* b) {
    AddTo(_bodies, b, b->_index);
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

void Physics2D::Step(float dt) {
    if (dt <= 0) return;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody2D* b = _bodies[i];
        if (!b->simulated) continue;
        float m = b->mass > 0 ? b->mass : 1;
        b->velocity = b->velocity + b->_pendingForce * (dt / m);
        b->velocity.y += kGravity * b->gravityScale * dt;
        b->angularVelocity += b->_pendingTorque * (dt / m);
        b->_pendingForce = {};
        b->_pendingTorque = 0;
        if (b->drag > 0) b->velocity = b->velocity * std::fmax(0.0f, 1.0f - b->drag * dt);
        Transform& t = b->transform();
        Vector3 p = t.position();
        t.SetPosition({p.x + b->velocity.x * dt, p.y + b->velocity.y * dt, p.z});
        if (b->angularVelocity != 0) t.SetRotation({t.rotation().zDegrees + b->angularVelocity * dt});
    }
}

}  // namespace nc
