// The advert networks' account identifiers, read from assets/data/ads.json by the main scene's
// builder and by the data check.
#pragma once

#include <string>

namespace nc {

class DataReader;
class AdMobManager;
class VideoAdsHelper;

constexpr const char* kAdsDataFile = "data/ads.json";

struct AdsValues {
    std::string android_appId, ios_appId;
    std::string android_banner_id, ios_banner_id;
    std::string android_interstitial_id, ios_interstitial_id;
    std::string android_reward_id, ios_reward_id;
    std::string androidGameId, iOSGameId;
    // The desktop stand-ins of the two networks.
    struct StandIn {
        float fillRate = 1.0f;
        float loadDelaySeconds = 1.0f;
        float videoSeconds = 5.0f;
        std::string card;
    };
    StandIn primary, secondary;
};

// Empty identifiers are allowed (no account set up); a missing one is a problem.
void ReadAdsData(DataReader& data, AdsValues& values);
void CheckAdsData(DataReader& data);
void ApplyAdsValues(const AdsValues& values, AdMobManager& adMob, VideoAdsHelper& videoAds);

}  // namespace nc
