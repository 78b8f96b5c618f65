/*
 * Runs a World without a device: it installs in-memory services behind the static facades,
 * advances time in fixed steps and queues touches and keys as a player would. Queued input and the
 * fakes' answers need a further Step or Run call to take effect.
 */
#include "platform/HeadlessHost.h"

#include <cmath>

#include "platform/Random.h"

namespace nc {

HeadlessHost::HeadlessHost() : HeadlessHost(Config{}) {}

HeadlessHost::HeadlessHost(Config config) : _config(std::move(config)) {
    if (_config.store) {
        // A given store stays the caller's and must outlive the host.
        _store = _config.store;
    } else {
        _ownStore = std::make_unique<MemoryPrefStore>();
        _store = _ownStore.get();
    }
    Prefs::Install(_store);
    Random::InitState(_config.seed);
    _world = std::make_unique<World>();
    _world->application().systemLanguage = _config.systemLanguage;
    // Gets the address of the game clock's time, not a copy, so the World must exist first.
    _wall = std::make_unique<OffsetWallClock>(_config.now, _world->clock().NowMicrosPointer());
    LocalTime::Install(_wall.get());
    Audio::Install(&_audio);
    // Bound to this World's queue, whichever World is current when a request is made.
    _gameServices = std::make_unique<FakeGameServices>(_world->mainThreadQueue());
    GameServices::Install(_gameServices.get());
    for (AdNetwork network : {AdNetwork::AdMob, AdNetwork::VideoAds}) {
        auto& adverts = _adverts[static_cast<size_t>(network)];
        adverts = std::make_unique<FakeAdverts>(_world->mainThreadQueue());
        Adverts::Install(network, adverts.get());
    }
}

HeadlessHost::~HeadlessHost() {
    _world.reset();  // components may still read the store and the clock while they go
    for (AdNetwork network : {AdNetwork::AdMob, AdNetwork::VideoAds}) Adverts::Install(network, nullptr);
    GameServices::Install(nullptr);
    Audio::Install(nullptr);
    LocalTime::Install(nullptr);
    Prefs::Install(nullptr);
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) _world->Tick(_config.stepSeconds);
}

// Runs whole steps, so it can overshoot: 1 second in steps of 0.3 takes 4 ticks. The step must be
// above 0, or the clock never reaches the target.
void HeadlessHost::RunFor(double seconds) {
    const int64_t target = _world->clock().NowMicros() + SecondsToMicros(seconds);
    while (_world->clock().NowMicros() < target) _world->Tick(_config.stepSeconds);
}

// The condition is tested after each tick, never before the first; with maxSeconds 0 it isn't
// asked at all and the result is false.
bool HeadlessHost::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const int64_t limit = _world->clock().NowMicros() + SecondsToMicros(maxSeconds);
    while (_world->clock().NowMicros() < limit) {
        _world->Tick(_config.stepSeconds);
        if (pred()) return true;
    }
    return false;
}

void HeadlessHost::TouchDown(Vector3 p, int finger) {
    // The world point is converted with the camera as it stands at this call.
    _world->input().QueuePress(finger, _world->camera().WorldToScreenPoint(p));
}
void HeadlessHost::TouchMove(Vector3 p, int finger) {
    _world->input().QueueMove(finger, _world->camera().WorldToScreenPoint(p));
}
void HeadlessHost::TouchUp(Vector3 p, int finger) {
    _world->input().QueueRelease(finger, _world->camera().WorldToScreenPoint(p));
}

void HeadlessHost::Tap(Vector3 p, int finger) {
    TouchDown(p, finger);
    // Puts press and release in separate frames, so a tap takes two.
    Step();
    TouchUp(p, finger);
    Step();
}

void HeadlessHost::PressBack() {
    // Only queued; unlike Tap, this runs no frame.
    _world->input().QueueKey(KeyCode::Escape);
}

}  // namespace nc
