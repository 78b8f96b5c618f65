/*
 * Ties a component to its object's world and to that world's scheduler. SetEnabled keeps the
 * enabled flag, the world's registration and the OnEnable/OnDisable pair in step. The routine and
 * delayed-call methods pass the component's own task record as the owner, so a stop by owner
 * reaches this component's tasks alone. The world is reached through the game object, so calls
 * that may come before there is one test for it first.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace nc {

Transform& Component::transform() const {
    return _gameObject->transform();
}
World& Component::world() const {
    return _gameObject->world();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Under an inactive object, or before Awake, only the flag changes and no hook runs here.
    if (!_gameObject || !_gameObject->activeInHierarchy() || !_awoken) return;
    if (enabled && !_enabledCalled) {
        // The flag and the registration change before the hook runs, so an OnEnable that calls
        // SetEnabled(false) gets its OnDisable at once.
        _enabledCalled = true;
        world().Register(this);
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        world().Unregister(this);
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (_gameObject ? _gameObject->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    return world().scheduler().Start(&_tasks, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (_gameObject) world().scheduler().Stop(handle);
}

void Component::StopAllCoroutines() {
    // The two switches select routines and delayed calls; CancelInvoke() passes them the other way
    // round.
    if (_gameObject) world().scheduler().StopOwner(&_tasks, true, false);
}

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> call) {
    if (!_gameObject) return;
    world().scheduler().Invoke(&_tasks, name, delaySeconds, 0, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    if (!_gameObject) return;
    world().scheduler().Invoke(&_tasks, name, delaySeconds, repeatSeconds, std::move(call));
}

void Component::CancelInvoke() {
    if (_gameObject) world().scheduler().StopOwner(&_tasks, false, true);
}

void Component::CancelInvoke(std::string_view name) {
    if (_gameObject) world().scheduler().CancelInvoke(&_tasks, name);
}

bool Component::IsInvoking(std::string_view name) const {
    return _gameObject && const_cast<Component*>(this)->world().scheduler().IsInvoking(
                              const_cast<TaskOwner*>(&_tasks), name);
}

bool IsOwnedBy(const Component* c, const GameObject& root) {
    // A null component gives a null start, so the answer is false.
    for (const GameObject* o = c ? &c->gameObject() : nullptr; o; o = o->parentObject())
        if (o == &root) return true;
    return false;
}

}  // namespace nc
