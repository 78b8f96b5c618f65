// 2D colliders for point and area queries, and light bodies for things that fly (coins and keys
// thrown out of chests, drops): gravity, mass, velocity, one-time forces, optional damping.
//
// No contacts are solved: nothing on the field collides with anything else, so a body only
// falls and flies. Should contacts ever be wanted, they go behind this interface on a real
// solver rather than a hand-written one.
//
// Bodies. Each frame, after routines and before tweens, the world steps every simulated body
// of an active object by the frame time. Within a step the acceleration is constant (gravity
// times gravityScale, plus the pending forces over mass), and the step moves the body by the
// exact solution for that: with no drag a thrown body follows the same parabola at any frame
// rate, and with drag its velocity decays as e^(-drag * t) towards the terminal speed.
// AddForce(Impulse) changes the velocity at once by force / mass; AddForce(Force) acts for the
// next step only. A mass of zero or less counts as 1. Velocity is in world units a second. The
// step moves the object's local position: when no parent is rotated, by the world motion over
// the parents' scale (one walk up the parents, shared by the bodies of one parent within a
// step, no trigonometry); else through the world position.
//
// Queries. Only enabled colliders on active objects take part (templates never do). Touching
// counts as overlapping. Circles scale their radius by the larger of the object's two scales;
// boxes follow the object's rotation and scale.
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
    // Whether the shape and the world circle share at least one point.
    virtual bool OverlapCircle(Vector2 center, float radius) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    ListIndex _index;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 world) const override;
    bool OverlapCircle(Vector2 center, float radius) const override;
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 world) const override;
    bool OverlapCircle(Vector2 center, float radius) const override;

private:
    // The centre and radius in world units.
    void Placed(Vector2& center, float& worldRadius) const;
};

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    Vector2 velocity;
    float angularVelocity = 0;  // degrees per second
    float gravityScale = 1;
    float mass = 1;
    float drag = 0;  // velocity decays as e^(-drag * seconds)
    bool simulated = true;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    float InverseMass() const { return mass > 0 ? 1.0f / mass : 1.0f; }
    ListIndex _index;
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
    // Every collider whose shape overlaps the circle (triggers too), in no particular order;
    // objects already marked for destruction are left out. The first form fills the list
    // (cleared first) and says how many, reusing its room.
    size_t OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& results) const;
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius) const;
    void Step(float deltaSeconds);

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Register(Rigidbody2D* b);
    void Unregister(Rigidbody2D* b);
    size_t colliderCount() const { return _colliders.size(); }
    size_t bodyCount() const { return _bodies.size(); }

private:
    // The engine lists: an entry knows its place through the listed component's index.
    template <class Entry>
    static void AddTo(std::vector<Entry>& list, Entry entry, ListIndex& index);
    template <class Entry>
    static void RemoveFrom(std::vector<Entry>& list, ListIndex& index);
    // What a body's parents give its motion: whether none is rotated, and the product of their
    // scales (when none is).
    struct ParentChain {
        bool known = false;
        const Transform* parent = nullptr;  // whose chain this is, once known
        bool plain = true;
        float sx = 1, sy = 1;
        void Read(const Transform* first);
    };
    static void StepBody(Rigidbody2D& b, Transform& t, float deltaSeconds, ParentChain& chain);
    // A body with its transform, which the step reaches without going through the object.
    struct Body {
        Rigidbody2D* body;
        Transform* transform;
    };
    static Collider2D* Listed(Collider2D* c) { return c; }
    static Rigidbody2D* Listed(const Body& b) { return b.body; }
    std::vector<Collider2D*> _colliders;
    std::vector<Body> _bodies;
};

}  // namespace nc
