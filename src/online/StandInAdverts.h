// Our own advert network for the desktop, where no advert SDK exists. It behaves like a real
// one: a load runs on a worker thread for a while and may find nothing (no fill), its answers
// reach the game through the world's MainThreadQueue, a rewarded video is a full-screen overlay
// (an animated card of our art, a countdown and a close button) and pays only when watched to
// the end, and the banner is a 320 x 50 strip of our art across the bottom of the screen.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/GameObject.h"
#include "platform/IAdverts.h"

namespace nc {

class World;

class StandInAdverts : public IAdverts {
public:
    struct Settings {
        float fillRate = 1.0f;           // the share of loads that find a video
        float loadDelaySeconds = 1.0f;   // how long a load takes
        float videoSeconds = 5.0f;       // how long a video runs
        bool banner = false;             // whether the network has a banner
        std::string card = "map/map_1";  // the picture the video promotes
        std::string bannerArt = "ui/panel";
    };

    StandInAdverts(World& world, Settings settings, uint32_t seed);
    ~StandInAdverts() override;
    StandInAdverts(const StandInAdverts&) = delete;
    StandInAdverts& operator=(const StandInAdverts&) = delete;

    const Settings& settings() const { return _settings; }

    // IAdverts
    void Initialize(std::function<void(bool ok)> done) override;
    void LoadRewarded(std::string_view unitId, LoadEvents events) override;
    bool IsRewardedReady() const override { return _ready; }
    void ShowRewarded(ShowEvents events) override;
    void LoadBanner(std::string_view unitId, LoadEvents events) override;
    void ShowBanner() override;
    void HideBanner() override;

    // The world units the banner takes at the bottom of the screen (0 while none stands).
    float bannerHeight() const;

private:
    // Runs work on a worker thread after the load delay; its answer arrives on the frame loop.
    void Later(std::function<void()> answer);
    void PlaceBanner();

    World& _world;
    Settings _settings;
    std::mt19937 _random;
    std::shared_ptr<std::atomic<bool>> _stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // read on the frame loop only
    std::vector<std::thread> _workers;
    bool _ready = false;
    uint64_t _loadSerial = 0;
    bool _bannerLoaded = false;
    bool _bannerWanted = false;
    ObjectHandle _banner;
    ObjectHandle _overlay;
};

}  // namespace nc
