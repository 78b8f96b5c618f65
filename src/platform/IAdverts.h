// One advert network as the game sees it: rewarded videos and, where the network has them, a
// banner. The game's two networks are installed side by side (AdNetwork); the ad components are
// written against this interface only, and FakeAdverts (FakeOnlineServices.h) stands in for
// tests and the headless host.
//
// Every operation returns at once; notifications arrive through the callbacks given, always on
// the frame loop and never inside the call that started them (an SDK that reports on another
// thread hands its reports over through the world's MainThreadQueue). A rewarded video pays only
// when `earned` arrives; `closed` follows every shown video, watched or not.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nc {

enum class AdNetwork { AdMob, VideoAds };  // the main network and the second one

// How a shown video ended.
enum class AdShowResult {
    Completed,  // watched to the end (earned came first)
    Skipped,    // closed early: nothing is paid
};

class IAdverts {
public:
    struct LoadEvents {
        std::function<void(std::string_view response)> loaded;
        std::function<void(std::string_view error)> failedToLoad;
    };
    struct ShowEvents {
        std::function<void(int amount, std::string_view kind)> earned;
        std::function<void(AdShowResult)> closed;
        std::function<void(std::string_view error)> failedToShow;
    };

    virtual ~IAdverts() = default;

    // Starts the network; done(false) means no adverts from it for this run.
    virtual void Initialize(std::function<void(bool ok)> done) = 0;

    // --- rewarded videos (one held at a time) ---
    // Loads a video for the unit (placement); a held one is dropped first.
    virtual void LoadRewarded(std::string_view unitId, LoadEvents events) = 0;
    // A video is loaded and can be shown now.
    virtual bool IsRewardedReady() const = 0;
    // Shows the held video; without one, failedToShow. Afterwards nothing is held.
    virtual void ShowRewarded(ShowEvents events) = 0;

    // --- banner (networks without one ignore these) ---
    // The standard banner (320 x 50) at the bottom of the screen; a failed load is not retried.
    virtual void LoadBanner(std::string_view unitId, LoadEvents events) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// The installed networks (one that never fills when a network has none installed).
class Adverts {
public:
    static void Install(AdNetwork network, IAdverts* adverts);  // not owned; nullptr uninstalls
    static IAdverts& Get(AdNetwork network);
};

}  // namespace nc
