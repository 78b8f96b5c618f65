// What the main screen asks of an advert network's component ("AdMobManager", "VideoAd"): is a
// rewarded video ready, play one for a reward type. The networks sit above the screens, so the
// screens see them through this part only.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace nc {

class RewardedVideoSource : public AbstractComponentOf<RewardedVideoSource> {
public:
    // A video is loaded and can be shown now.
    virtual bool IsVideoReady() const = 0;
    // The reward type paid when the video is watched to the end.
    virtual void Set_AdType(int x) = 0;
    virtual void PlayVideo() = 0;
};

// The source on a scene object, or none.
inline RewardedVideoSource* VideoSourceOn(GameObject* object) {
    return object ? object->GetComponent<RewardedVideoSource>() : nullptr;
}

}  // namespace nc
