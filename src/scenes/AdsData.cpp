#include "scenes/AdsData.h"

#include <string>
#include <utility>

#include "online/AdMobManager.h"
#include "online/VideoAdsHelper.h"
#include "scenes/DataReader.h"

namespace nc {

void ReadAdsData(DataReader& data, AdsValues& v) {
    // An empty identifier is accepted, so it reaches the network objects as an empty string.
    auto id = [&data](const char* path) { return data.String(path, /*allowEmpty=*/true); };
    v.android_appId = id("adMob.android_appId");
    v.ios_appId = id("adMob.ios_appId");
    v.android_banner_id = id("adMob.android_banner_id");
    v.ios_banner_id = id("adMob.ios_banner_id");
    v.android_interstitial_id = id("adMob.android_interstitial_id");
    v.ios_interstitial_id = id("adMob.ios_interstitial_id");
    v.android_reward_id = id("adMob.android_reward_id");
    v.ios_reward_id = id("adMob.ios_reward_id");
    v.androidGameId = id("videoAds.androidGameId");
    v.iOSGameId = id("videoAds.iOSGameId");
    for (auto [name, standIn] : {std::pair{"primary", &v.primary}, std::pair{"secondary", &v.secondary}}) {
        const std::string at = std::string("standIns.") + name + ".";
        standIn->fillRate = data.Float(at + "fillRate", 0.0f, 1.0f);
        standIn->loadDelaySeconds = data.Float(at + "loadDelaySeconds", 0.0f, 60.0f);
        standIn->videoSeconds = data.Float(at + "videoSeconds", 0.5f, 120.0f);
        standIn->card = data.Sprite(at + "card");
    }
    // This must stay last: a field read after it would count as unread and be rejected.
    data.RejectUnread();
}

void CheckAdsData(DataReader& data) {
    AdsValues v;
    ReadAdsData(data, v);
}

// Only the identifiers are copied; the values of primary and secondary stay in v.
void ApplyAdsValues(const AdsValues& v, AdMobManager& a, VideoAdsHelper& s) {
    a.android_appId = v.android_appId;
    a.ios_appId = v.ios_appId;
    a.android_banner_id = v.android_banner_id;
    a.ios_banner_id = v.ios_banner_id;
    a.android_interstitial_id = v.android_interstitial_id;
    a.ios_interstitial_id = v.ios_interstitial_id;
    a.android_reward_id = v.android_reward_id;
    a.ios_reward_id = v.ios_reward_id;
    s._androidGameId = v.androidGameId;
    s._iOSGameId = v.iOSGameId;
}

}  // namespace nc
