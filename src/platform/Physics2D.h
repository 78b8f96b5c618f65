// 2D colliders for point queries, and light bodies for things that fly (coins and keys thrown
// out of chests): gravity, velocity, one-time forces. No contacts are solved; the field has
// nothing for them to collide with.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Collider2D : public AbstractComponentOf<Collider2D> {
public:
    Vector2 offset;
    bool isTrigger = false;
    // Whether the world point lies inside the collider as placed now.
    virtual bool OverlapPoint(Vector2 world) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    int _index = -1;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 world) const override;
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 world) const override;
};

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    Vector2 velocity;
    float angularVelocity = 0;  // degrees per second
    float gravityScale = 1;
    float mass = 1;
    float drag = 0;  // fraction of velocity lost per second
    bool simulated = true;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    int _index = -1;
    Vector2 _pendingForce;
    float _pendingTorque = 0;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr float kGravity = -9.81f;

    // The collider at a world point: the nearest to the camera (smallest z), and of those the
    // one enabled last. Triggers count.
    Collider2D* OverlapPoint(Vector2 world) const;
    // A ray of zero length at origin, as the touch road uses it.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction) const;
    void Step(float deltaSeconds);

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Register(Rigidbody2D* b);
    void Unregister(Rigidbody2D* b);
    size_t colliderCount() const { return _colliders.size(); }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item, int& index);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, int& index);
    std::vector<Collider2D*> _colliders;
    std::vector<Rigidbody2D*> _bodies;
};

}  // namespace nc
