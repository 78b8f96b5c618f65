// The headless host: runs the game's scenes without a window or audio, at a fixed time step.
//
// It installs the platform services the game reaches (preference store, wall clock, random
// seed, device language, and in-memory game services and advert networks that tests steer), builds scenes,
// steps frames, injects touches, keys and application events, and lets a test or the simulator read any
// object, component and label. The desktop host runs the same world; only the frame source and the drawing
// differ. Only one host may be alive at a time (HostLease.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Audio.h"
#include "platform/FakeOnlineServices.h"
#include "platform/HostLease.h"
#include "platform/LocalTime.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace nc {

class HeadlessHost {
public:
    struct Config {
        float stepSeconds = 1.0f / 60.0f;
        // The device's local time when the run starts; it advances with game time.
        LocalDateTime now = {2026, 1, 1, 12, 0, 0, 0};
        std::string systemLanguage = "English";
        uint64_t seed = 1;
        // The store to run on (not owned); a fresh memory store when null.
        IPrefStore* store = nullptr;
    };

    HeadlessHost();
    explicit HeadlessHost(Config config);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    World& world() { return *_world; }
    IPrefStore& store() { return *_store; }
    OffsetWallClock& wallClock() { return *_wall; }
    RecordingAudio& audio() { return _audio; }
    FakeGameServices& gameServices() { return *_gameServices; }
    FakeAdverts& adverts(AdNetwork network) { return *_adverts[static_cast<size_t>(network)]; }
    float stepSeconds() const { return _config.stepSeconds; }

    void Load(std::string_view scene) { _world->LoadScene(scene); }
    void Step(int frames = 1);
    // Runs whole frames until at least this much game time has passed.
    void RunFor(double seconds);
    // Steps until pred() holds (checked after each frame) or maxSeconds pass; says which.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

    // Touches at world points (converted through the camera) and keys.
    void TouchDown(Vector3 worldPoint, int finger = 0);
    void TouchMove(Vector3 worldPoint, int finger = 0);
    void TouchUp(Vector3 worldPoint, int finger = 0);
    // A press in one frame and the release in the next.
    void Tap(Vector3 worldPoint, int finger = 0);
    void PressBack();

    // Application events, as a phone sends them.
    void Pause() { _world->SendApplicationPause(true); }
    void Resume() { _world->SendApplicationPause(false); }
    void Quit() { _world->SendApplicationQuit(); }
    void LowMemory() { _world->SendLowMemory(); }
    // Time away from the game: the device clock moves on while no frame runs.
    void AdvanceDeviceClock(double seconds) { _wall->Shift(SecondsToMicros(seconds)); }

    // The component T on the active object of that name, or null.
    template <class T>
    T* Get(std::string_view objectName) const {
        GameObject* o = _world->Find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    HostLease _lease{"HeadlessHost"};  // first: taken before any service is installed
    Config _config;
    std::unique_ptr<MemoryPrefStore> _ownStore;
    IPrefStore* _store = nullptr;
    // Before the world: its components may still call them while it goes.
    std::unique_ptr<FakeGameServices> _gameServices;
    std::array<std::unique_ptr<FakeAdverts>, 2> _adverts;
    std::unique_ptr<World> _world;
    std::unique_ptr<OffsetWallClock> _wall;
    RecordingAudio _audio;
};

}  // namespace nc
