/*
 * Simulates an advert network inside the game's own scene, with a rewarded video and a banner.
 * Loads wait on worker threads, but their answers return through the world's main thread queue,
 * where scene objects and callbacks are handled. A rewarded load that fills sets `_ready`, and
 * ShowRewarded spends it to build an overlay that reports its own end. The banner appears once it
 * is both loaded and wanted, whichever comes first. Answers still queued when the object dies are
 * dropped through the shared `_alive` flag.
 */
#include "online/StandInAdverts.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {

// Width over height, 6.4: a strip 6.4 units wide is 1 unit high.
constexpr float kBannerAspect = 320.0f / 50.0f;

// Builds a sprite object that lets touches through; callers that must catch them turn
// raycastTarget back on afterwards.
GameObject* Panel(World& world, GameObject* parent, std::string_view name, Vector2 size,
                  std::string_view sprite, Color color) {
    GameObject* o = world.CreateObject(name, parent);
    EnsureRect(*o, size)->raycastTarget = false;
    auto* image = o->AddComponent<Image>();
    image->sprite.assign(sprite);
    image->color = color;
    return o;
}

// The video: a card of our art that drifts and pulses, the seconds left, and a close button.
// It sits on the camera, over everything, and swallows touches while it stands.
class AdOverlay : public ComponentOf<AdOverlay> {
public:
    float seconds = 5.0f;
    IAdverts::ShowEvents events;
    GameObject* card = nullptr;
    TextLabel* countdown = nullptr;

    void Update(float dt) override {
        _shown += dt;
        Follow();
        if (card) {
            // The scale swings between 0.96 and 1.04, about once every 2.1 seconds.
            const float s = 1.0f + 0.04f * std::sin(_shown * 3.0f);
            card->transform().SetLocalScale({s, s, 1});
        }
        const float left = seconds - _shown;
        // Rounded up, so 1.8 seconds left reads "2"; the clamp keeps a late frame from showing a
        // negative number.
        if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0f))));
        if (left <= 0) Finish(true);
    }
    // Recentres on the camera each frame, so the overlay keeps covering the view if the camera
    // moves.
    void Follow() {
        const Camera& c = world().camera();
        transform().SetPosition({c.position.x, c.position.y, 0});
    }
    // Both ends of the video meet here: the countdown passes true, the close button false. `_done`
    // lets the first one win, so a close in the same frame as the end cannot report twice.
    void Finish(bool watched) {
        if (_done) return;
        _done = true;
        // The events are moved to a local first, so the callbacks no longer depend on this
        // component once its object is given up for destruction. The reward is reported before the
        // close, and a skipped video reports the close alone.
        IAdverts::ShowEvents e = std::move(events);
        world().Destroy(&gameObject());
        if (watched && e.earned) e.earned(1, "Reward");
        if (e.closed) e.closed(watched ? AdShowResult::Completed : AdShowResult::Skipped);
    }

private:
    float _shown = 0;
    bool _done = false;
};

// The banner strip across the bottom of the screen, at the screen's width.
class AdBanner : public ComponentOf<AdBanner> {
public:
    UIRect* rect = nullptr;
    void LateUpdate(float) override {
        Camera& c = world().camera();
        // The screen fitting keeps this share of the height free for the strip.
        c.bottomInset = c.aspect() / kBannerAspect;
        const float width = 2 * c.halfWidth();
        if (rect) rect->size = {width, width / kBannerAspect};
        // The position is the strip's centre, so half its height is added to the bottom edge to
        // keep it fully on screen.
        transform().SetPosition({c.position.x, c.position.y - c.halfHeight() + width / kBannerAspect / 2, 0});
    }
    // Hidden or gone with its scene: the whole screen is the game's again.
    void OnDisable() override { world().camera().bottomInset = 0; }
};

}  // namespace

StandInAdverts::StandInAdverts(World& world, Settings settings, uint32_t seed)
    : _world(world), _settings(std::move(settings)), _random(seed) {}

// Clearing `_alive` silences answers already queued, and `_stop` ends waits still running. Workers
// look at `_stop` about every 5 ms, so the joins do not sit out the full load delay. The joins are
// required: destroying a joinable std::thread terminates the program.
StandInAdverts::~StandInAdverts() {
    *_alive = false;
    _stop->store(true);
    for (std::thread& t : _workers) t.join();
}

// Runs `answer` on the main thread after the load delay. The worker holds shared copies of the
// queue and both flags and never touches this object itself. `alive` is tested just before the
// call because answers capture `this`, which may be gone by then.
void StandInAdverts::Later(std::function<void()> answer) {
    std::shared_ptr<MainThreadQueue> queue = _world.mainThreadQueue();
    const auto delay = std::chrono::duration<float>(_settings.loadDelaySeconds);
    _workers.emplace_back([queue, stop = _stop, alive = _alive, delay, answer = std::move(answer)]() mutable {
        // The network's own wait, cut short when the game ends.
        const auto until = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < until && !stop->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (stop->load()) return;
        queue->Post([alive, answer = std::move(answer)] {
            if (*alive) answer();
        });
    });
}

void StandInAdverts::Initialize(std::function<void(bool ok)> done) {
    std::shared_ptr<MainThreadQueue> queue = _world.mainThreadQueue();
    queue->Post([alive = _alive, done = std::move(done)] {
        if (*alive && done) done(true);
    });
}

// Starting a load discards a video that was ready. The fill is drawn here rather than on the
// worker, so `_random` stays on the calling thread and its results follow the order of calls. With
// a fill rate of 0.8, a draw of 0.79 fills and 0.8 does not. A load overtaken by a newer one calls
// neither of its events.
void StandInAdverts::LoadRewarded(std::string_view, LoadEvents events) {
    _ready = false;
    const uint64_t serial = ++_loadSerial;
    const bool filled = std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < _settings.fillRate;
    Later([this, serial, filled, events = std::move(events)] {
        if (serial != _loadSerial) return;  // a later load took over
        if (filled) {
            _ready = true;
            if (events.loaded) events.loaded("stand-in video");
        } else if (events.failedToLoad) {
            events.failedToLoad("No fill");
        }
    });
}

void StandInAdverts::ShowRewarded(ShowEvents events) {
    // The refusal goes through the queue, so the caller hears it after this call has returned. A
    // refusal because a video is already up leaves `_ready` as it was.
    if (!_ready || _overlay) {
        _world.mainThreadQueue()->Post([alive = _alive, events = std::move(events)] {
            if (*alive && events.failedToShow) events.failedToShow("no video is loaded");
        });
        return;
    }
    // One load pays for one show; the next needs a new LoadRewarded.
    _ready = false;
    const Camera& c = _world.camera();
    const Vector2 screen{2 * c.halfWidth(), 2 * c.halfHeight()};
    GameObject* root =
        Panel(_world, nullptr, "StandInAdvert", screen, "ui/panel", Color{0.06f, 0.04f, 0.03f, 0.96f});
    root->GetComponent<UIRect>()->raycastTarget = true;  // nothing below it can be touched
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->seconds = _settings.videoSeconds;
    overlay->events = std::move(events);
    overlay->card = Panel(_world, root, "Card", {4.4f, 7.8f}, _settings.card, Color::White());
    Panel(_world, overlay->card, "Chest", {2.2f, 2.2f}, "chest/devil_01_open", Color::White())
        ->transform()
        .SetLocalPosition({0, -1.6f, 0});
    Panel(_world, overlay->card, "Gem", {0.9f, 0.9f}, "ui/gem", Color::White())
        ->transform()
        .SetLocalPosition({1.4f, 2.9f, 0});
    GameObject* count = _world.CreateObject("Countdown", root);
    EnsureRect(*count, {1.0f, 0.6f})->raycastTarget = false;
    // Offsets from the screen's corners: 0.7 in with a width of 1.0 leaves a 0.2 margin at the
    // left edge.
    count->transform().SetLocalPosition({-screen.x / 2 + 0.7f, screen.y / 2 - 0.6f, 0});
    auto* label = count->AddComponent<TextLabel>();
    label->fontId = "latin";
    label->fontSize = 0.45f;
    label->color = Color::White();
    overlay->countdown = label;
    GameObject* close =
        Panel(_world, root, "Button_CloseAdvert", {0.7f, 0.7f}, "ui/button_close", Color::White());
    close->transform().SetLocalPosition({screen.x / 2 - 0.6f, screen.y / 2 - 0.6f, 0});
    close->GetComponent<UIRect>()->raycastTarget = true;
    // The click goes through a Ref, so a press arriving after the overlay is gone does nothing.
    Ref<AdOverlay> ref(overlay);
    close->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->Finish(false);
    });
    // Places the overlay on the camera now instead of waiting for its first Update.
    overlay->Follow();
    _overlay = root->handle();
}

void StandInAdverts::LoadBanner(std::string_view, LoadEvents events) {
    if (!_settings.banner) {
        _world.mainThreadQueue()->Post([alive = _alive, events = std::move(events)] {
            if (*alive && events.failedToLoad) events.failedToLoad("this network has no banner");
        });
        return;
    }
    Later([this, events = std::move(events)] {
        // Set before the callback, so a ShowBanner made inside `loaded` can place the strip at
        // once; the PlaceBanner below then merely finds it active.
        _bannerLoaded = true;
        if (events.loaded) events.loaded("stand-in banner");
        PlaceBanner();
    });
}

void StandInAdverts::ShowBanner() {
    _bannerWanted = true;  // like a real banner, one asked for before it loaded shows once it has
    PlaceBanner();
}

void StandInAdverts::HideBanner() {
    // Clearing the wish also keeps a banner that is still loading from appearing when its answer
    // comes.
    _bannerWanted = false;
    if (GameObject* b = _banner.Get()) b->SetActive(false);
    _world.camera().bottomInset = 0;
}

// Called from both the load answer and ShowBanner; whichever completes the pair of flags puts the
// strip up. A strip that still exists is switched on again, and a new one is built if it was never
// made or has been destroyed.
void StandInAdverts::PlaceBanner() {
    if (!_bannerLoaded || !_bannerWanted) return;
    if (GameObject* b = _banner.Get()) {
        b->SetActive(true);
        return;
    }
    GameObject* strip = Panel(_world, nullptr, "StandInBanner", {kBannerAspect, 1.0f}, _settings.bannerArt,
                              Color{0.55f, 0.25f, 0.75f, 1});
    strip->GetComponent<UIRect>()->raycastTarget = true;
    // Our own advert: a chest and a gem on a coloured strip, unlike anything of the game's menu.
    Panel(_world, strip, "Chest", {0.8f, 0.8f}, "chest/devil_01_open", Color::White())
        ->transform()
        .SetLocalPosition({-2.2f, 0, 0});
    Panel(_world, strip, "Gem", {0.5f, 0.5f}, "ui/gem", Color::White())
        ->transform()
        .SetLocalPosition({2.2f, 0, 0});
    auto* banner = strip->AddComponent<AdBanner>();
    banner->rect = strip->GetComponent<UIRect>();
    // Sizes and places the strip and reserves its screen share immediately, so it is not seen at
    // its initial 6.4 by 1 size.
    banner->LateUpdate(0);
    _banner = strip->handle();
}

// The strip's height in world units, taken from the camera's present width, or 0 while it is
// hidden or absent. A view 6.4 units wide gives 1.
float StandInAdverts::bannerHeight() const {
    if (!_banner.Get() || !_banner.Get()->activeSelf()) return 0;
    const Camera& c = _world.camera();
    return 2 * c.halfWidth() / kBannerAspect;
}

}  // namespace nc
