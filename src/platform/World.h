// The world: the running game's scenes, objects, clock, routines, input, camera, tweens and
// physics, stepped one frame at a time by the host (Tick). Nothing here blocks or reads the
// system clock, so the window, the headless host and the tests run the same frames.
//
// A frame: advance the clock -> Start for components new since the last frame -> apply input
// and send pointer notifications -> closures posted from other threads (mainThreadQueue) ->
// Update -> routines and delayed calls that are due -> physics -> tweens -> LateUpdate ->
// end-of-frame routines -> destroy what was marked -> load a requested scene.
//
// Scenes are built by registered builders. Loading a scene destroys every object of the old
// one except those kept with DontDestroyOnLoad; objects made while a builder runs wake up
// (Awake, OnEnable) together once it returns, after their scene values are set.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/MainThreadQueue.h"
#include "platform/Physics2D.h"
#include "platform/Scheduler.h"

namespace nc {

class TweenManager;

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame or builder is running, for code that has no component at hand.
    static World* Current();

    GameClock& clock() { return _clock; }
    Scheduler& scheduler() { return _scheduler; }
    Input& input() { return _input; }
    Camera& camera() { return _camera; }
    Physics2D& physics() { return _physics; }
    TweenManager& tweens() { return *_tweens; }
    Application& application() { return _application; }
    // Where worker threads post results for the frame loop; see MainThreadQueue.h. Workers keep
    // the shared_ptr, so a late post after the world has gone is dropped, not a crash.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return _mainThreadQueue; }

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Loads at the end of the current frame, or at once outside a frame. Unknown names are
    // logged and ignored.
    void LoadScene(std::string_view name);
    const std::string& activeSceneName() const { return _activeScene; }
    // How many scene loads have completed.
    int sceneLoadCount() const { return _sceneLoads; }

    // --- objects ---
    GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr);
    // A template: never active, never updated, not found by name; copied with Instantiate.
    GameObject* CreateTemplate(std::string_view name);
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);
    // Marks the object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(GameObject* object, float delaySeconds);
    // Keeps a top-level object across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // The first active object with the name, or null. A name with "/" is a path from a
    // top-level object.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : _updateList)
            if (c)
                if (T* t = ComponentAs<T>(c)) return t;
        return nullptr;
    }
    GameObject* Resolve(ObjectHandle handle) const;
    // Top-level objects (persistent ones included), in creation order.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    size_t objectCount() const { return _liveObjects; }

    // --- frames and host events ---
    void Tick(float deltaSeconds);
    bool inFrame() const { return _inFrame; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void SendLowMemory();

    // Used by objects and components.
    void Register(Component* c);  // a component was enabled on an active object
    void Unregister(Component* c);
    void Attached(GameObject& owner, Component* c);
    void SetActive(GameObject& object, bool active);
    void Reparent(GameObject& object, GameObject* newParent);
    void Renamed(GameObject& object, std::string_view oldName);
    void Retagged(GameObject& object, std::string_view oldTag);

private:
    GameObject* NewObject(std::string_view name, GameObject* parent, bool isTemplate);
    GameObject* CloneTree(const GameObject& source, GameObject* parent);
    void Wake(GameObject& object);  // Awake + OnEnable down the tree where now active
    void PropagateActive(GameObject& object, bool parentActive);
    void DestroyNow(GameObject& object);
    void TearDown(GameObject& object);
    void FlushDestroys();
    void FlushOutsideFrame();
    void DoLoadScene(const std::string& name);
    void ForEachEnabled(const std::function<void(Component&)>& fn);
    void IndexAdd(std::map<std::string, std::vector<GameObject*>, std::less<>>& index, const std::string& key,
                  GameObject* o);
    void IndexRemove(std::map<std::string, std::vector<GameObject*>, std::less<>>& index,
                     std::string_view key, GameObject* o);

    GameClock _clock;
    Scheduler _scheduler{_clock};
    Input _input;
    Camera _camera;
    Physics2D _physics;
    std::unique_ptr<TweenManager> _tweens;
    Application _application;
    std::shared_ptr<MainThreadQueue> _mainThreadQueue = std::make_shared<MainThreadQueue>();

    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::string _activeScene;
    std::string _pendingScene;
    int _sceneLoads = 0;
    bool _building = false;
    bool _inFrame = false;
    int _lifecycleDepth = 0;  // inside Awake / OnEnable / OnDisable calls made outside a frame

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<std::unique_ptr<GameObject>> _templates;
    TaskOwner _worldTasks;  // delayed destroys
    size_t _liveObjects = 0;
    std::map<std::string, std::vector<GameObject*>, std::less<>> _byName;
    std::map<std::string, std::vector<GameObject*>, std::less<>> _byTag;

    std::vector<Component*> _updateList;  // enabled components in enabling order; holes are null
    size_t _holes = 0;
    // The enabled components that override Update / LateUpdate, in the same order.
    std::vector<Component*> _frameList, _lateList;
    size_t _frameHoles = 0, _lateHoles = 0;
    std::vector<Component*> _startList;
    std::vector<Component*> _startScratch;
    std::vector<ObjectHandle> _destroyList;
    std::vector<GameObject*> _wakeList;  // objects made while a builder runs
};

// For a manager that lives once across scenes: the first of its kind becomes `instance` and the
// top object it sits under is kept through scene loads; a later copy (a scene built again) removes
// its own object. False for such a copy, which must then do nothing more.
template <class T>
bool KeepSingleInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        self.world().Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    GameObject* top = &self.gameObject();
    while (top->parentObject()) top = top->parentObject();
    self.world().DontDestroyOnLoad(top);
    return true;
}

}  // namespace nc
