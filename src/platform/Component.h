// Components: the behaviour attached to scene objects, with the engine's lifecycle.
//
//   created -> Awake -> OnEnable -> Start (before its first frame) -> Update / LateUpdate each
//   frame -> OnDisable / OnEnable as it is switched -> OnDestroy.
//
// Awake runs once, when the component's object is first active (scene values are set by then).
// Deactivating the object, or destroying it, stops the component's routines and delayed calls;
// disabling only the component stops its updates. Every component type derives from
// ComponentOf<Itself> so that Instantiate can copy it; an abstract base that components share
// derives from AbstractComponentOf<Itself>, so that GetComponent can look for it too.
//
// Kinds: GetComponent asks each component whether it is of a kind, a pointer comparison along
// its chain of declared bases, instead of a dynamic_cast (whose type-name comparisons cost
// more than the game's own work when objects are searched every frame).
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/Routine.h"
#include "platform/Scheduler.h"

namespace nc {

class GameObject;
class Transform;
class World;
struct PointerEvent;

// The identity of a component class (one address per class).
using ComponentKind = const void*;
template <class T>
ComponentKind KindOf() {
    static const char tag = 0;
    return &tag;
}

class Component {
public:
    using KindSelf = Component;

    Component() = default;
    // Copies carry the scene values of the derived type and the enabled flag, never the runtime
    // state (owner, lifecycle, routines).
    Component(const Component& other) : _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Whether this component is of the kind, its own class or one of its declared bases.
    virtual bool IsKind(ComponentKind kind) const { return kind == KindOf<Component>(); }
    // Which of Update and LateUpdate the class overrides: the world calls each frame only the
    // components that do something then.
    enum FrameHook : unsigned { kHookUpdate = 1, kHookLateUpdate = 2 };
    virtual unsigned FrameHooks() const { return kHookUpdate | kHookLateUpdate; }

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaSeconds*/) {}
    virtual void LateUpdate(float /*deltaSeconds*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Host events, sent to every active and enabled component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}

    // Pointer notifications for the object under a touch (see Input.h). A touch goes to the
    // nearest object, from the one hit up through its parents, that has a component answering
    // true to ReceivesPointer; every such component of that object is told.
    virtual bool ReceivesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

    // Routines and delayed calls owned by this component. A routine started while the object
    // is inactive is not started (logged), as with a stopped one.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

private:
    friend class World;
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    int _updateIndex = -1;        // position in the world's list of enabled components
    int _frameIndex = -1;         // ... in its list of those with an Update
    int _lateIndex = -1;          // ... in its list of those with a LateUpdate
    TaskOwner _tasks;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using KindSelf = Derived;
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool IsKind(ComponentKind kind) const override { return kind == KindOf<Derived>() || Base::IsKind(kind); }
    unsigned FrameHooks() const override {
        // A class that does not override a hook names the engine's own empty one.
        constexpr bool updates = !std::is_same_v<decltype(&Derived::Update), void (Component::*)(float)>;
        constexpr bool lateUpdates =
            !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)(float)>;
        return (updates ? Component::kHookUpdate : 0u) | (lateUpdates ? Component::kHookLateUpdate : 0u);
    }
};

// An abstract base of several component types (it cannot be copied on its own).
template <class Self, class Base = Component>
class AbstractComponentOf : public Base {
public:
    using KindSelf = Self;
    using Base::Base;
    bool IsKind(ComponentKind kind) const override { return kind == KindOf<Self>() || Base::IsKind(kind); }
};

// A component's place in one of the engine's lists (colliders, bodies, touchable rectangles). A
// copy made by Instantiate starts unlisted, whatever its original was, so that it is listed on
// its own when it wakes.
struct ListIndex {
    int value = -1;
    ListIndex() = default;
    ListIndex(const ListIndex&) {}
    ListIndex& operator=(const ListIndex&) { return *this; }
};

// Whether `c` sits on `root` or on an object below it. A copy made with Instantiate (a pooled
// object) inherits its original's component pointers, which reach into the original: a holder
// checks them with this and finds its own instead.
bool IsOwnedBy(const Component* c, const GameObject& root);

// The component as a T, or null; T must be declared as above.
template <class T>
T* ComponentAs(Component* c) {
    using U = std::remove_cv_t<T>;
    static_assert(std::is_same_v<typename U::KindSelf, U>,
                  "declare the class with ComponentOf or AbstractComponentOf to look for it");
    return c && c->IsKind(KindOf<U>()) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace nc
