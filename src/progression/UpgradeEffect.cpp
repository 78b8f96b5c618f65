/*
 * Shows a pooled burst at a point and plays the matching level-up sound. The two parts are
 * independent: without a pool hub, or when the pool hands out nothing, the sound still plays.
 */
#include "progression/UpgradeEffect.h"

#include "platform/GameObject.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr const char* kSpecialPool = "Upgrade_Effect_01";
constexpr const char* kNormalPool = "Upgrade_Effect_02";
constexpr float kEffectDepth = -5.0f;
constexpr float kEffectSeconds = 1.0f;
constexpr float kMaxVolumeScale = 1.0f;

}  // namespace

void PlayUpgradeEffect(Vector3 at, bool special, GameObject* layer) {
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        at.z = kEffectDepth;
        if (GameObject* effect =
                hub->GetObjectFromPool(special ? kSpecialPool : kNormalPool, at, Quaternion::Identity())) {
            // The burst goes last among the layer's children so that it is drawn over them. The
            // delayed return is requested with or without a layer, or the pool would lose the
            // object.
            if (layer) {
                effect->transform().SetParent(&layer->transform(), true);
                effect->transform().SetAsLastSibling();
            }
            hub->ReturnObjectToPool_Delayed(effect, kEffectSeconds);
        }
    }
    if (SoundManager* sound = SoundManager::Instance)
        sound->PlaySound(special ? sound->levelUp_02 : sound->levelUp_01, true, kMaxVolumeScale);
}

}  // namespace nc
