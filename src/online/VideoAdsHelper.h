// The second advert network: rewarded videos only, of the placement "rewardedVideo". Its
// notifications are delivered on the frame loop (IAdverts promises it), because the completion
// pays the reward at once and touches scene objects.
#pragma once

#include <string>
#include <string_view>

#include "flow/RewardedVideoSource.h"
#include "platform/IAdverts.h"

namespace nc {

class VideoAdsHelper : public ComponentOf<VideoAdsHelper, RewardedVideoSource> {
public:
    // The network's game ids (assets/data/ads.json, numeric strings); this build uses Android's.
    std::string _androidGameId;
    std::string _iOSGameId;
    static constexpr std::string_view _adUnitId = "rewardedVideo";

    int _type = 0;
    std::string _game_id;
    bool _IsLoaded = false;  // a video of the placement is loaded and not yet watched to the end

    void Set_AdType(int x) override { _type = x; }
    void LoadAd();
    void ShowAd();
    void ShowRewardedAd();
    bool IsReadyRewardedAd() const { return _IsLoaded; }

    // Listener notifications.
    void OnInitializationComplete();
    void OnInitializationFailed(std::string_view message);
    void OnAdLoaded(std::string_view placementId);
    void OnAdFailedToLoad(std::string_view placementId, std::string_view error, std::string_view message);
    void OnShowStart(std::string_view placementId);
    void OnShowClick(std::string_view placementId);
    void OnShowFailure(std::string_view placementId, std::string_view error, std::string_view message);
    void OnShowComplete(std::string_view placementId, AdShowResult state);

    // RewardedVideoSource
    bool IsVideoReady() const override { return _IsLoaded; }
    void PlayVideo() override { ShowAd(); }

    void Start() override;
};

}  // namespace nc
