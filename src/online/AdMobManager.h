// The main advert network: the banner at the bottom of the screen for as long as the game runs,
// and rewarded videos. Written against IAdverts only, so a real SDK or our desktop stand-in serves
// it alike. The earned-reward notification may come from outside the frame loop: it only sets
// IsReward_Callback, and the reward is paid by the next frame's check.
#pragma once

#include <atomic>
#include <string>

#include "flow/RewardedVideoSource.h"

namespace nc {

class GameManager;
class IAdverts;

class AdMobManager : public ComponentOf<AdMobManager, RewardedVideoSource> {
public:
    static constexpr float BANNER_REFRESH_SECONDS = 3.0f;

    // Account identifiers (assets/data/ads.json); this build uses the Android ones.
    std::string android_appId, ios_appId;
    std::string android_banner_id, ios_banner_id;
    std::string android_interstitial_id, ios_interstitial_id;  // no interstitial is requested
    std::string android_reward_id, ios_reward_id;

    // The network holding the banner, none before the first request.
    IAdverts* bannerView = nullptr;
    // Interstitials are never created.
    IAdverts* interstitialAd = nullptr;
    // The network holding the loaded rewarded advert, or none.
    IAdverts* rewardedAd = nullptr;
    int _type = 0;
    // Class-wide: at most one pending reward, so two earned notifications before a frame pay once.
    static std::atomic<bool> IsReward_Callback;
    GameManager* _gameManager = nullptr;

    void Set_AdType(int x) override { _type = x; }
    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void Update_Banner();
    void ShowRewardBasedVideo();
    bool IsReadyRewardAd() const;
    void Retry_LoadAd();
    void RequestRewardBasedVideo();
    void ShowInterstitialAd() {}
    void RequestInterstitialAd() {}

    // RewardedVideoSource
    bool IsVideoReady() const override { return IsReadyRewardAd(); }
    void PlayVideo() override { ShowRewardBasedVideo(); }

    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;

    bool initialized() const { return _initialized; }

private:
    void OnInitialized(bool ok);
    bool _initialized = false;
    uint64_t _loadSerial = 0;  // answers of a superseded request are ignored
};

}  // namespace nc
