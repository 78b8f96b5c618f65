// Scene objects: a name, a tag, an active flag, a transform in a parent/child tree, and
// components.
//
// Objects are made by the world (World::CreateObject, CreateTemplate, Instantiate) and removed
// with World::Destroy, which takes effect at the end of the frame. Code that may outlive an
// object keeps an ObjectHandle (or a Ref<T>), which reads as empty once the object is gone.
//
// The rule for fields: an object made after the scene build (pooled, instantiated, destroyed) is
// held through Ref<T> or PooledRef<T> (platform/PooledRef.h), never a raw pointer. A raw pointer
// is only for what lives exactly as long as the scene that built it. A pooled copy is not
// destroyed when it goes back, so only PooledRef notices that it is no longer the holder's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace nc {

class Component;
class GameObject;
class World;

namespace detail {
// One table for the process: handles stay meaningful however many worlds a test makes. Read
// inline, since handles are resolved many times a frame.
struct HandleSlot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
};
inline std::vector<HandleSlot> g_handleSlots;
}  // namespace detail

// A versioned reference to an object; resolves to null once the object has been destroyed (at
// the end of the frame in which Destroy was called).
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: empty
    GameObject* Get() const {
        if (generation == 0 || index >= detail::g_handleSlots.size()) return nullptr;
        const detail::HandleSlot& slot = detail::g_handleSlots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(ObjectHandle a, ObjectHandle b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

// A weak reference to a component: empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // NOLINT: converts like a pointer
    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    ObjectHandle _object;
    T* _component = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    GameObject& gameObject() const { return _owner; }
    Transform* parent() const;
    // Moves under newParent (nullptr: top level). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local ones are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by name, or by a path of names joined by "/" ("Window/Gold/Text_01").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { _localRotation = q; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 lossyScale() const;
    // Local point of this transform -> world, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

private:
    GameObject& _owner;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
};

class GameObject {
public:
    GameObject(World& world, std::string_view name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *_world; }
    const std::string& name() const { return _name; }
    void SetName(std::string_view name);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsTemplate() const { return _isTemplate; }
    bool IsDestroyPending() const { return _destroyPending; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    ObjectHandle handle() const { return _handle; }
    // Moves on each time the object's pool lends it out and each time it takes it back (odd
    // while lent), so a PooledRef taken at hand-out reads empty once the loan is over. Objects
    // outside pools keep 0.
    uint32_t poolSerial() const { return _poolSerial; }
    // For the pool that owns the object only.
    void BumpPoolSerial() { ++_poolSerial; }

    // Adds a component; it wakes (Awake, OnEnable) at once when the object is active and the
    // scene is not being built, else when the object first becomes active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (T* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Children in sibling order.
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    GameObject* parentObject() const { return _parent; }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    bool _persistent = false;
    bool _destroyPending = false;
    ObjectHandle _handle;
    uint32_t _poolSerial = 0;
    Transform _transform{*this};
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

inline Transform* Transform::parent() const {
    return _owner._parent ? &_owner._parent->_transform : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy && !_isTemplate) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children) {
        if (!includeInactive && !child->_activeSelf) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : _components)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto& child : _children) {
        if (!includeInactive && !child->_activeSelf) continue;
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
Ref<T>::Ref(T* component) : _component(component) {
    if (component) _object = component->gameObject().handle();
}

template <class T>
T* Ref<T>::Get() const {
    return _object.Get() ? _component : nullptr;
}

}  // namespace nc
