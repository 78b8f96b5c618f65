/*
 * Owns the trees of objects and templates, and drives their life from creation through waking,
 * starting and frame updates to teardown. New objects are entered in the name and tag indices and
 * held back while a scene or a copy is being built; then they wake together, which puts their
 * enabled components on the update lists that Tick walks. Destroy and LoadScene act at once only
 * when no object code can be running; otherwise they leave a request that is carried out when the
 * frame or the outermost wake-up ends. The flags _inFrame and _building and the counter
 * _lifecycleDepth decide which, so code that calls lifecycle hooks has to keep them right.
 * Components leave the lists by turning their entry into a null hole, and the holes are closed
 * only at the end of a frame.
 */
#include "platform/World.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Tween.h"

namespace nc {

namespace {
// Set by the constructor, and switched for the length of a Tick, a scene load or a world's
// destruction, so hooks that ask for the current world get the one running them. Each of these
// puts the earlier world back afterwards.
World* g_current = nullptr;
}

World::World() : _tweens(std::make_unique<TweenManager>()) {
    g_current = this;
    _tweens->Bind(this);
    _application.isDebugBuild = Log::IsDebugBuild();
    _updateList.reserve(4096);
    _frameList.reserve(256);
    _lateList.reserve(64);
    _startList.reserve(256);
}

// Makes itself current first, because the OnDisable and OnDestroy hooks run below may ask for
// World::Current(). If another world was current, it is put back at the end; if it was this one,
// the pointer becomes null rather than dangling.
World::~World() {
    World* previous = g_current;
    g_current = this;
    // Tear everything down with the lifecycle calls, so single instances let go of themselves.
    while (!_roots.empty()) DestroyNow(*_roots.back());
    while (!_templates.empty()) DestroyNow(*_templates.back());
    // Comes after the objects are gone, so their last hooks still find a live tween manager.
    _tweens.reset();
    _mainThreadQueue->Close();
    g_current = previous == this ? nullptr : previous;
}

World* World::Current() {
    return g_current;
}

// --- scenes ----------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name a second time replaces its builder.
    _builders[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

// An unknown name is logged and leaves the present scene alone. A delayed request is only a name
// that the end of Tick picks up, so of several made in one frame the last wins.
void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("[World] LoadScene() no scene named '" + std::string(name) + "'");
        return;
    }
    // A load asked for inside a frame, a builder, a wake-up or a routine waits until that is
    // over: it destroys the objects whose code is still running.
    if (_inFrame || _building || _lifecycleDepth > 0 || _scheduler.resuming())
        _pendingScene.assign(name);
    else
        DoLoadScene(std::string(name));
}

void World::DoLoadScene(const std::string& name) {
    World* previous = g_current;
    g_current = this;
    // Old scene out, keeping what was marked to survive.
    for (size_t i = _roots.size(); i-- > 0;) {
        // One DestroyNow can remove further roots through OnDestroy, so the index is checked
        // against the current size before use. Walking backwards keeps the positions still to be
        // visited valid when the current root is erased.
        if (i < _roots.size() && !_roots[i]->_persistent) DestroyNow(*_roots[i]);
    }
    while (!_templates.empty()) DestroyNow(*_templates.back());
    _activeScene = name;
    _building = true;
    _wakeList.clear();
    auto it = _builders.find(name);
    SceneBuilder builder = it->second;  // a copy: the builder may register scenes
    builder(*this);
    _building = false;
    // Everything the builder made wakes now, parents before children, in creation order.
    std::vector<GameObject*> wake;
    // Taken out by swap so that copies made by an Awake below work on an empty list of their own.
    wake.swap(_wakeList);
    std::vector<ObjectHandle> handles;
    handles.reserve(wake.size());
    for (GameObject* o : wake) handles.push_back(o->handle());
    // While the depth is above zero, a Destroy or LoadScene called from a wake-up is only noted.
    // FlushOutsideFrame below then carries out the destroys. Wake also descends into children, so
    // a child can come up again in this loop; its _awoken and _enabledCalled flags keep the hooks
    // from running twice.
    ++_lifecycleDepth;
    for (ObjectHandle h : handles)
        if (GameObject* o = h.Get()) Wake(*o);
    --_lifecycleDepth;
    ++_sceneLoads;
    FlushOutsideFrame();
    g_current = previous ? previous : this;
}

// --- objects ---------------------------------------------------------------------

GameObject* World::NewObject(std::string_view name, GameObject* parent, bool isTemplate) {
    // Being a template passes down from the parent. Templates are never active and stay out of
    // both indices, so no search finds them and no hook wakes them, yet they do count in
    // _liveObjects.
    auto owned = std::make_unique<GameObject>(*this, name);
    GameObject* o = owned.get();
    o->_isTemplate = isTemplate || (parent && parent->_isTemplate);
    o->_parent = parent;
    o->_activeInHierarchy = !o->_isTemplate && (parent ? parent->_activeInHierarchy : true);
    if (parent)
        parent->_children.push_back(std::move(owned));
    else if (o->_isTemplate)
        _templates.push_back(std::move(owned));
    else
        _roots.push_back(std::move(owned));
    if (!o->_isTemplate) {
        IndexAdd(_byName, o->_name, o);
        IndexAdd(_byTag, o->_tag, o);
        // Outside a build nothing is queued: the object has no components yet, and Attached wakes
        // each one as it is added.
        if (_building) _wakeList.push_back(o);
    }
    ++_liveObjects;
    return o;
}

GameObject* World::CreateObject(std::string_view name, GameObject* parent) {
    return NewObject(name, parent, false);
}

GameObject* World::CreateTemplate(std::string_view name) {
    return NewObject(name, nullptr, true);
}

// Copies a subtree without waking it: components are cloned and linked directly, bypassing
// Attached, so the caller must arrange the wake-up. The active state is worked out from the
// source's own flag and the new parent, which is how a copy of a never active template can become
// active.
GameObject* World::CloneTree(const GameObject& source, GameObject* parent) {
    GameObject* o = NewObject(source._name, parent, false);
    if (source._tag != o->_tag) o->SetTag(source._tag);
    o->_activeSelf = source._activeSelf;
    o->_activeInHierarchy = o->_activeSelf && (parent ? parent->_activeInHierarchy : true);
    o->_transform.SetLocalPosition(source._transform.localPosition());
    o->_transform.SetLocalRotation(source._transform.localRotation());
    o->_transform.SetLocalScale(source._transform.localScale());
    for (auto& c : source._components) {
        auto copy = c->Clone();
        copy->_gameObject = o;
        o->_components.push_back(std::move(copy));
    }
    for (auto& child : source._children) CloneTree(*child, o);
    return o;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    bool wasBuilding = _building;
    _building = true;  // hold the wake-up until the whole copy exists
    // Marks where the copy's entries begin. Outside a build they are cut off again, since Wake on
    // the root reaches the whole subtree: a root with two children adds three entries, and all
    // three go. Inside a build they stay, and the scene load wakes them.
    size_t wakeMark = _wakeList.size();
    GameObject* o = CloneTree(original, parent);
    o->SetName(original._name + "(Clone)");
    _building = wasBuilding;
    if (!wasBuilding) {
        _wakeList.resize(wakeMark);
        ++_lifecycleDepth;
        Wake(*o);
        --_lifecycleDepth;
        FlushOutsideFrame();
    }
    return o;
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               GameObject* parent) {
    bool wasBuilding = _building;
    _building = true;
    size_t wakeMark = _wakeList.size();
    GameObject* o = CloneTree(original, parent);
    o->SetName(original._name + "(Clone)");
    // Placed after the parent link exists and before the wake-up, so Awake and OnEnable already
    // see the final position and rotation.
    o->_transform.SetPosition(position);
    o->_transform.SetRotation(rotation);
    _building = wasBuilding;
    if (!wasBuilding) {
        _wakeList.resize(wakeMark);
        ++_lifecycleDepth;
        Wake(*o);
        --_lifecycleDepth;
        FlushOutsideFrame();
    }
    return o;
}

// Null and repeated requests are ignored. A delayed object stays in memory until the flush, but
// the pending mark already hides it from the searches by name and tag and keeps Wake from starting
// on it.
void World::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    if (!_inFrame && !_building && _lifecycleDepth == 0 && !_scheduler.resuming()) {
        DestroyNow(*object);
        return;
    }
    ObjectHandle h = object->handle();
    object->_destroyPending = true;
    _destroyList.push_back(h);
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    ObjectHandle h = object->handle();
    // The task holds a handle, not the pointer, because the object may be gone before the delay
    // ends. It belongs to the world's own tasks, so switching the object off does not cancel it.
    _scheduler.Invoke(&_worldTasks, "Destroy", delaySeconds, 0, [this, h] {
        if (GameObject* o = h.Get()) Destroy(o);
    });
}

// Limited to top-level objects because a scene load looks at the mark on roots only; a child
// shares the fate of its root.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->_parent) {
        Log::Warning("DontDestroyOnLoad only works for top-level objects: " + object->_name);
        return;
    }
    object->_persistent = true;
}

void World::FlushDestroys() {
    // Destroying may mark more objects (OnDestroy); take them in the same pass.
    for (size_t i = 0; i < _destroyList.size(); ++i)
        if (GameObject* o = _destroyList[i].Get()) DestroyNow(*o);
    _destroyList.clear();
}

// Runs the final hooks, children before parents, and frees nothing; DestroyNow does that once the
// whole subtree is finished. A component that never awoke gets no OnDestroy. Flags are cleared
// before their hook is called, so a hook that leads back here does not run it again.
void World::TearDown(GameObject& o) {
    for (auto& child : o._children) TearDown(*child);
    for (auto& c : o._components) {
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            Unregister(c.get());
            c->OnDisable();
        }
        _scheduler.StopOwner(&c->_tasks, true, true);
        if (c->_awoken) {
            c->_awoken = false;
            c->OnDestroy();
        }
        _scheduler.StopOwner(&c->_tasks, true, true);  // anything OnDestroy started
    }
    _input.Forget(&o);
    if (!o._isTemplate) {
        IndexRemove(_byName, o._name, &o);
        IndexRemove(_byTag, o._tag, &o);
    }
    o._activeInHierarchy = false;
    --_liveObjects;
}

void World::DestroyNow(GameObject& o) {
    TearDown(o);
    auto& list = o._parent ? o._parent->_children : (o._isTemplate ? _templates : _roots);
    // Searched from the back: teardown and pools remove the newest objects first.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &o; });
    // A reverse iterator's base() lies one element further on, hence the step first. For the last
    // of three elements, rbegin().base() is position 3, and after the step it is position 2, the
    // element itself.
    if (it != list.rend()) list.erase(std::next(it).base());  // frees the whole subtree
}

// Moves ownership between lists without moving the object, so pointers to it stay valid. It
// becomes the last child of its new parent, or the last root. Under a parent it loses its survival
// mark, which counts for roots only.
void World::Reparent(GameObject& o, GameObject* newParent) {
    auto& from = o._parent ? o._parent->_children : (o._isTemplate ? _templates : _roots);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &o; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    o._parent = newParent;
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
        o._persistent = false;
    } else {
        _roots.push_back(std::move(owned));
    }
    if (!o._isTemplate) PropagateActive(o, newParent ? newParent->_activeInHierarchy : true);
}

// A plain name matches an active object at any depth. In a path the first part must name a root:
// "Menu/Panel/Play" looks up "Menu" among the roots and hands "Panel/Play" to the transform
// search. Without a slash, substr(0, npos) is the whole name.
GameObject* World::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    auto it = _byName.find(head);
    if (it == _byName.end()) return nullptr;
    for (GameObject* o : it->second) {
        if (o->_destroyPending) continue;
        if (slash == std::string_view::npos) {
            if (o->_activeInHierarchy) return o;
        } else if (!o->_parent) {
            Transform* t = o->_transform.Find(name.substr(slash + 1));
            if (t && t->gameObject()._activeInHierarchy) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = _byTag.find(tag);
    if (it == _byTag.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->_activeInHierarchy && !o->_destroyPending) return o;
    return nullptr;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    // Emptied before the lookup, so an unknown tag gives an empty result and not the caller's old
    // contents.
    out.clear();
    auto it = _byTag.find(tag);
    if (it == _byTag.end()) return;
    for (GameObject* o : it->second)
        if (o->_activeInHierarchy && !o->_destroyPending) out.push_back(o);
}

GameObject* World::Resolve(ObjectHandle handle) const {
    return handle.Get();
}

void World::IndexAdd(std::map<std::string, std::vector<GameObject*>, std::less<>>& index,
                     const std::string& key, GameObject* o) {
    index[key].push_back(o);
}

void World::IndexRemove(std::map<std::string, std::vector<GameObject*>, std::less<>>& index,
                        std::string_view key, GameObject* o) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& v = it->second;
    auto at = std::find(v.rbegin(), v.rend(), o);  // an object is listed once under its key
    if (at != v.rend()) v.erase(std::next(at).base());
    // Keys with no objects left are dropped, so names used once do not pile up in the index.
    if (v.empty()) index.erase(it);
}

// Expects the new name to be set on the object already; the old one is passed in because it is the
// key the object is still listed under.
void World::Renamed(GameObject& o, std::string_view oldName) {
    if (o._isTemplate) return;
    IndexRemove(_byName, oldName, &o);
    IndexAdd(_byName, o._name, &o);
}

void World::Retagged(GameObject& o, std::string_view oldTag) {
    if (o._isTemplate) return;
    IndexRemove(_byTag, oldTag, &o);
    IndexAdd(_byTag, o._tag, &o);
}

// --- lifecycle ---------------------------------------------------------------------

void World::Attached(GameObject& owner, Component* c) {
    // During a build the wake-up comes later for the whole tree, and on an inactive object it
    // waits until the object is switched on.
    if (_building || !owner._activeInHierarchy) return;
    // Added at run time to an active object: wakes at once. A component may destroy its own
    // object while waking (a second copy of a single instance does); that waits until the
    // wake-up is over.
    ++_lifecycleDepth;
    ObjectHandle self = owner.handle();
    c->_awoken = true;
    c->Awake();
    // Awake may have destroyed the object, switched it off, disabled the component or already
    // enabled it, so all of this is checked again before OnEnable.
    if (self.Get() && !owner._destroyPending && c->_enabled && owner._activeInHierarchy &&
        !c->_enabledCalled) {
        c->_enabledCalled = true;
        Register(c);
        c->OnEnable();
    }
    --_lifecycleDepth;
    FlushOutsideFrame();
}

void World::FlushOutsideFrame() {
    // Nested wake-ups leave the work to the outermost one. If an Awake instantiates something, the
    // depth goes 1, 2, 1 and nothing is freed until it is back at 0. Inside a frame, Tick does the
    // flush.
    if (_lifecycleDepth == 0 && !_inFrame && !_building && !_destroyList.empty()) FlushDestroys();
}

void World::Wake(GameObject& o) {
    if (!o._activeInHierarchy || o._destroyPending) return;
    ObjectHandle self = o.handle();
    // Loops by index because a hook may add components and so move the vector's storage. One added
    // that way has normally been woken by Attached, and its flags make this loop pass over it.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component* c = o._components[i].get();
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
            if (!self.Get() || !o._activeInHierarchy) return;  // Awake switched the object off
        }
        if (c->_enabled && !c->_enabledCalled) {
            c->_enabledCalled = true;
            Register(c);
            c->OnEnable();
            if (!self.Get() || !o._activeInHierarchy) return;
        }
    }
    for (size_t i = 0; i < o._children.size(); ++i) Wake(*o._children[i]);
}

void World::SetActive(GameObject& o, bool active) {
    if (o._activeSelf == active) return;
    o._activeSelf = active;
    // On a template only the flag is stored; copies take it over.
    if (o._isTemplate) return;
    ++_lifecycleDepth;
    PropagateActive(o, o._parent ? o._parent->_activeInHierarchy : true);
    --_lifecycleDepth;
    FlushOutsideFrame();
}

void World::PropagateActive(GameObject& o, bool parentActive) {
    bool now = parentActive && o._activeSelf && !o._isTemplate;
    // No change here means none below, as children depend on this object only through this state.
    // A child whose own flag is off therefore stays off, with its subtree, when its parent is
    // switched on.
    if (now == o._activeInHierarchy) return;
    o._activeInHierarchy = now;
    if (now) {
        // During a build only the flag changes, and the wake-up that follows the build calls the
        // hooks.
        if (!_building) {
            // Wake this object's components, then let the children follow.
            ObjectHandle self = o.handle();
            for (size_t i = 0; i < o._components.size(); ++i) {
                Component* c = o._components[i].get();
                if (!c->_awoken) {
                    c->_awoken = true;
                    c->Awake();
                }
                if (!self.Get() || !o._activeInHierarchy) return;
                if (c->_enabled && !c->_enabledCalled) {
                    c->_enabledCalled = true;
                    Register(c);
                    c->OnEnable();
                }
                if (!self.Get() || !o._activeInHierarchy) return;
            }
        }
    } else {
        for (auto& c : o._components) {
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                Unregister(c.get());
                c->OnDisable();
            }
            // Stops the tasks of disabled components too, since they may have started some.
            _scheduler.StopOwner(&c->_tasks, true, true);
        }
    }
    for (size_t i = 0; i < o._children.size(); ++i) PropagateActive(*o._children[i], o._activeInHierarchy);
}

namespace {

// The component remembers its position so that Delist needs no search. A negative index means it
// is not on the list.
void Enlist(std::vector<Component*>& list, Component* c, int& index) {
    index = static_cast<int>(list.size());
    list.push_back(c);
}

void Delist(std::vector<Component*>& list, int& index, size_t& holes) {
    if (index < 0) return;
    // Leaves a hole instead of erasing, so a loop now walking the list neither skips nor repeats a
    // component, and the other members' stored positions stay right.
    list[static_cast<size_t>(index)] = nullptr;
    index = -1;
    ++holes;
}

// Closes the holes of a list, keeping its order and the indices its members hold. Only once
// holes make up the given quarters of it: the frame loops skip holes, and pooled objects that
// come and go every frame would otherwise have the whole list rewritten nearly every frame. The
// scene's own components, enabled first and seldom switched, stay in place ahead of the first
// hole, so only the part behind it is rewritten.
void Compact(std::vector<Component*>& list, size_t& holes, int Component::*index, size_t quarters) {
    // With 100 entries, one quarter means closing at 25 holes (25 * 4 = 100) but not at 24, and
    // three quarters means waiting for 75.
    if (holes == 0 || holes * 4 < list.size() * quarters) return;
    const size_t firstHole = static_cast<size_t>(std::find(list.begin(), list.end(), nullptr) - list.begin());
    size_t w = firstHole;
    for (size_t r = firstHole; r < list.size(); ++r) {
        if (Component* c = list[r]) {
            // The stored index must follow the move, or a later Delist would blank another
            // component's entry. From A, hole, B, hole, C, B moves to 1 and C to 2.
            c->*index = static_cast<int>(w);
            list[w++] = c;
        }
    }
    list.resize(w);
    holes = 0;
}

}  // namespace

// _updateIndex doubles as the mark of being registered. The frame and late lists take only
// components that report the matching hook, which spares the frame loops empty calls.
void World::Register(Component* c) {
    if (c->_updateIndex >= 0) return;
    Enlist(_updateList, c, c->_updateIndex);
    const unsigned hooks = c->FrameHooks();
    if (hooks & Component::kHookUpdate) Enlist(_frameList, c, c->_frameIndex);
    if (hooks & Component::kHookLateUpdate) Enlist(_lateList, c, c->_lateIndex);
    if (!c->_started) _startList.push_back(c);
}

void World::Unregister(Component* c) {
    if (c->_updateIndex < 0) return;
    Delist(_updateList, c->_updateIndex, _holes);
    Delist(_frameList, c->_frameIndex, _frameHoles);
    Delist(_lateList, c->_lateIndex, _lateHoles);
    if (!c->_started) {
        auto it = std::find(_startList.begin(), _startList.end(), c);
        // Without this, a component switched off and on again before its first frame would be
        // listed twice, and a destroyed one would leave a dangling pointer.
        if (it != _startList.end()) *it = nullptr;
    }
}

void World::ForEachEnabled(const std::function<void(Component&)>& fn) {
    // The count is fixed at the start, so components enabled by a call are not visited in this
    // walk, and indexing survives the list growing.
    for (size_t i = 0, n = _updateList.size(); i < n; ++i)
        if (Component* c = _updateList[i]) fn(*c);
}

// --- frames --------------------------------------------------------------------------

void World::Tick(float deltaSeconds) {
    // Runs one frame in a fixed order: starts, input, queued main-thread work, Update, scheduled
    // routines, physics, tweens, LateUpdate, end-of-frame routines, destroys. LateUpdate thus sees
    // where physics and tweens have put things.
    World* previous = g_current;
    g_current = this;
    _inFrame = true;
    _clock.Advance(deltaSeconds);
    const float dt = _clock.DeltaTime();

    // Components that became enabled since the last frame start first.
    _startScratch.clear();
    // Swapped out so that components enabled by a Start collect in the emptied list and start next
    // frame. Destroys wait until the frame ends, so the pointers here stay valid; a component
    // disabled meanwhile is recognised by its negative index.
    _startScratch.swap(_startList);
    for (size_t i = 0; i < _startScratch.size(); ++i) {
        Component* c = _startScratch[i];
        if (!c || c->_started || c->_updateIndex < 0) continue;
        c->_started = true;
        c->Start();
    }
    _startScratch.clear();

    _input.BeginFrame(*this);
    _mainThreadQueue->Drain();

    for (size_t i = 0, n = _frameList.size(); i < n; ++i) {
        Component* c = _frameList[i];
        // Input or queued work may have enabled a component in this very frame. It is on the list
        // already but must not update before its Start has run.
        if (c && c->_started) c->Update(dt);
    }
    _scheduler.RunFramePhase();
    _physics.Step(dt);
    _tweens->Update(dt);
    for (size_t i = 0, n = _lateList.size(); i < n; ++i) {
        Component* c = _lateList[i];
        if (c && c->_started) c->LateUpdate(dt);
    }
    _scheduler.RunEndOfFramePhase();
    FlushDestroys();

    // The list of every enabled component is walked only for host events and searches, so it
    // may hold more holes: closing them touches every component behind the first.
    Compact(_updateList, _holes, &Component::_updateIndex, 3);
    Compact(_frameList, _frameHoles, &Component::_frameIndex, 1);
    Compact(_lateList, _lateHoles, &Component::_lateIndex, 1);
    // Cleared before the scene load, which would otherwise leave destroys asked for during the new
    // scene's wake-up waiting until the next frame.
    _inFrame = false;
    if (!_pendingScene.empty()) {
        std::string name = std::move(_pendingScene);
        // Emptied before loading, so a LoadScene called by the new scene's builder or wake-up is
        // kept for the end of the next Tick.
        _pendingScene.clear();
        DoLoadScene(name);
    }
    g_current = previous ? previous : this;
}

// Like the two calls below, reaches enabled components whether or not they have started, so a
// handler may run before its component's Start.
void World::SendApplicationPause(bool paused) {
    ForEachEnabled([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachEnabled([](Component& c) { c.OnApplicationQuit(); });
}

void World::SendLowMemory() {
    ForEachEnabled([](Component& c) { c.OnLowMemory(); });
}

}  // namespace nc
