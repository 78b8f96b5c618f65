/*
 * Brings up the advert network, keeps its banner on screen and runs rewarded videos through a
 * cycle of load, show and reload. A successful initialization starts both, and from then on a
 * timer shows the banner again. An earned video only raises a class-wide flag, which Update turns
 * into a payment through the game manager. Network answers that act on this component hold a Ref
 * to it and do nothing once it is gone.
 */
#include "online/AdMobManager.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/GameObject.h"
#include "platform/IAdverts.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace nc {

std::atomic<bool> AdMobManager::IsReward_Callback{false};

namespace {
IAdverts& Network() {
    return Adverts::Get(AdNetwork::AdMob);
}
}  // namespace

void AdMobManager::Start() {
    if (GameObject* o = world().Find("Game Manager")) _gameManager = o->GetComponent<GameManager>();
    // Desktop and the web have no application pause around full-screen adverts to ask for.
    Ref<AdMobManager> self(this);
    Network().Initialize([self](bool ok) {
        if (self) self->OnInitialized(ok);
    });
}

void AdMobManager::OnInitialized(bool ok) {
    if (!ok) {
        Log::Error("Google Mobile Ads initialization failed.");
        return;
    }
    Log::Info("Google Mobile Ads initialization complete.");
    _initialized = true;
    // The request comes before ShowBannerAd because it sets bannerView, without which showing does
    // nothing.
    RequestBannerAd();
    RequestRewardBasedVideo();
    ShowBannerAd();
    // Clears a schedule left under this name, so that a repeated initialization does not leave two
    // timers running.
    CancelInvoke("Update_Banner");
    Update_Banner();  // the delayed first call would come a frame late
    InvokeRepeating("Update_Banner", BANNER_REFRESH_SECONDS, BANNER_REFRESH_SECONDS,
                    [this] { Update_Banner(); });
}

void AdMobManager::OnDisable() {
    CancelInvoke("Update_Banner");
}

void AdMobManager::Update(float) {
    // Paid here, on the frame loop, with the type held now; exchange keeps one reward per flag.
    if (!IsReward_Callback.load(std::memory_order_acquire)) return;
    IsReward_Callback.store(false, std::memory_order_release);
    if (_gameManager) _gameManager->Reward_Ad(_type);
}

// --- banner ------------------------------------------------------------------------------------

void AdMobManager::RequestBannerAd() {
    Log::Info("Requesting banner ad.");
    bannerView = &Network();
    IAdverts::LoadEvents events;
    events.loaded = [](std::string_view response) {
        Log::Info("Banner view loaded an ad with response : " + std::string(response));
    };
    events.failedToLoad = [](std::string_view error) {
        Log::Error("Banner view failed to load an ad with error : " + std::string(error));
    };
    bannerView->LoadBanner(android_banner_id, std::move(events));
}

void AdMobManager::ShowBannerAd() {
    if (!bannerView) return;
    Log::Info("Showing banner view.");
    bannerView->ShowBanner();
}

void AdMobManager::HideBannerAd() {
    if (!bannerView) return;
    Log::Info("<color=red>HideBannerAd()</color>");
    bannerView->HideBanner();
}

void AdMobManager::Update_Banner() {
    // The network keeps the banner at the bottom edge; showing it again puts it back there after
    // the screen changed size.
    if (bannerView) bannerView->ShowBanner();
}

// --- rewarded videos ---------------------------------------------------------------------------

bool AdMobManager::IsReadyRewardAd() const {
    // Two conditions: a load must have been accepted by the callback in RequestRewardBasedVideo,
    // and the network must still report the video as ready at this moment.
    return rewardedAd && rewardedAd->IsRewardedReady();
}

void AdMobManager::Retry_LoadAd() {
    // A ready video is kept. Otherwise a new request goes out, and a success still due from an
    // earlier one no longer counts, since its serial is outdated.
    if (IsReadyRewardAd()) return;
    RequestRewardBasedVideo();
    Log::Info("Retry_RewardedVideo() - Reward video ad is not ready yet");
}

void AdMobManager::RequestRewardBasedVideo() {
    if (rewardedAd) {
        Log::Info("Destroying rewarded ad.");
        // From here until a load succeeds IsReadyRewardAd is false, so neither a show nor
        // IsVideoReady can pick the old video.
        rewardedAd = nullptr;
    }
    Log::Info("Loading rewarded ad.");
    IAdverts& network = Network();
    // Each request takes the next number and its success compares it: if request 4 is followed by
    // 5, the late success of 4 finds _loadSerial at 5 and leaves rewardedAd alone.
    const uint64_t serial = ++_loadSerial;
    Ref<AdMobManager> self(this);
    IAdverts::LoadEvents events;
    events.loaded = [self, serial, &network](std::string_view response) {
        if (!self || serial != self->_loadSerial) return;
        if (!network.IsRewardedReady()) {
            Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
            return;
        }
        Log::Info("Rewarded ad loaded with response : " + std::string(response));
        self->rewardedAd = &network;
    };
    events.failedToLoad = [](std::string_view error) {
        // Not retried: until a later request succeeds, videos go to the second network.
        Log::Error("Rewarded ad failed to load an ad with error : " + std::string(error));
    };
    network.LoadRewarded(android_reward_id, std::move(events));
}

void AdMobManager::ShowRewardBasedVideo() {
    if (!IsReadyRewardAd()) {
        Log::Error("Rewarded ad is not ready yet.");
        return;
    }
    Log::Info("Showing rewarded ad.");
    Ref<AdMobManager> self(this);
    IAdverts::ShowEvents events;
    events.earned = [](int amount, std::string_view kind) {
        // Possibly off the frame loop: the flag only.
        Log::Info("Rewarded ad granted a reward: " + std::to_string(amount) + " " + std::string(kind));
        IsReward_Callback.store(true, std::memory_order_release);
    };
    // A closed video and one that failed to show both lead to a fresh request, which is what keeps
    // the cycle going without a timer. The reward does not depend on this callback.
    events.closed = [self](AdShowResult) {
        Log::Info("Rewarded ad full screen content closed.");
        if (self) self->RequestRewardBasedVideo();
    };
    events.failedToShow = [self](std::string_view error) {
        Log::Error("Rewarded ad failed to open full screen content with error : " + std::string(error));
        if (self) self->RequestRewardBasedVideo();
    };
    rewardedAd->ShowRewarded(std::move(events));
}

}  // namespace nc
