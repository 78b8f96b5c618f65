/*
 * Keeps one rewarded video loaded ahead of time and pays the game's reward once that video has
 * been watched to the end. Start begins the network's initialisation and the first load side by
 * side. The network's answers come back through lambdas into the On... methods, which keep
 * _IsLoaded up to date. A completed show clears that flag, asks for the next video and then hands
 * _type to the GameManager, so Set_AdType has to be called before the video completes.
 */
#include "online/VideoAdsHelper.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace nc {

namespace {
IAdverts& Network() {
    return Adverts::Get(AdNetwork::VideoAds);
}
std::string Text(std::string_view a) {
    return std::string(a);
}
}  // namespace

void VideoAdsHelper::Start() {
    _game_id = _androidGameId;
    Log::Info("[VideoAdsHelper] Initializing with game id \"" + _game_id + "\"");
    // The answer can come after this component is gone, so the lambda holds a Ref and tests it
    // before each use instead of capturing this.
    Ref<VideoAdsHelper> self(this);
    Network().Initialize([self](bool ok) {
        if (!self) return;
        if (ok)
            self->OnInitializationComplete();
        else
            self->OnInitializationFailed("the network did not start");
    });
    // Loading does not wait for the initialisation.
    LoadAd();
}

void VideoAdsHelper::LoadAd() {
    Log::Info("Loading Ad: " + Text(_adUnitId));
    Ref<VideoAdsHelper> self(this);
    IAdverts::LoadEvents events;
    events.loaded = [self](std::string_view) {
        if (self) self->OnAdLoaded(_adUnitId);
    };
    events.failedToLoad = [self](std::string_view error) {
        if (self) self->OnAdFailedToLoad(_adUnitId, "load error", error);
    };
    Network().LoadRewarded(_adUnitId, std::move(events));
}

void VideoAdsHelper::ShowAd() {
    Log::Info("Showing Ad: " + Text(_adUnitId));
    OnShowStart(_adUnitId);
    Ref<VideoAdsHelper> self(this);
    IAdverts::ShowEvents events;
    // The completion pays; the earned notification alone does not.
    events.closed = [self](AdShowResult state) {
        if (self) self->OnShowComplete(_adUnitId, state);
    };
    events.failedToShow = [self](std::string_view error) {
        if (self) self->OnShowFailure(_adUnitId, "show error", error);
    };
    Network().ShowRewarded(std::move(events));
}

void VideoAdsHelper::ShowRewardedAd() {
    // ShowAd does not look at the flag itself; a caller that goes through PlayVideo has to ask
    // IsVideoReady first.
    if (_IsLoaded) ShowAd();
}

void VideoAdsHelper::OnInitializationComplete() {
    Log::Info("[VideoAdsHelper] Initialization complete.");
}

void VideoAdsHelper::OnInitializationFailed(std::string_view message) {
    Log::Warning("[VideoAdsHelper] Initialization failed: " + Text(message));
}

void VideoAdsHelper::OnAdLoaded(std::string_view placementId) {
    Log::Info("Ad Loaded: " + Text(placementId));
    _IsLoaded = true;
}

void VideoAdsHelper::OnAdFailedToLoad(std::string_view placementId, std::string_view error,
                                      std::string_view message) {
    // Not retried.
    Log::Warning("Error loading Ad Unit " + Text(placementId) + ": " + Text(error) + " - " + Text(message));
    _IsLoaded = false;
}

void VideoAdsHelper::OnShowStart(std::string_view) {}

void VideoAdsHelper::OnShowClick(std::string_view) {}

void VideoAdsHelper::OnShowFailure(std::string_view placementId, std::string_view error,
                                   std::string_view message) {
    Log::Warning("Error showing Ad Unit " + Text(placementId) + ": " + Text(error) + " - " + Text(message));
}

void VideoAdsHelper::OnShowComplete(std::string_view placementId, AdShowResult state) {
    // Another placement, or a video that did not run to completion, pays nothing and starts no
    // load.
    if (placementId != _adUnitId || state != AdShowResult::Completed) return;
    Log::Info("Rewarded Ad Completed: " + Text(placementId));
    // Cleared before LoadAd, so that an answer that sets the flag during that call is not
    // overwritten.
    _IsLoaded = false;
    LoadAd();
    if (GameObject* o = world().Find("Game Manager"))
        if (auto* gm = o->GetComponent<GameManager>()) gm->Reward_Ad(_type);
}

}  // namespace nc
