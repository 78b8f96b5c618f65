/*
 * Carries out one press of the blitz button. The skill level fixes a length in seconds that both
 * the button's timer and the pooled effect use, so the two end together. The button, the effect
 * pool and the click component may each be absent: that step is skipped and the rest still runs.
 */
#include "flow/BlitzBoost.h"

#include "core/GameRecord.h"
#include "economy/Click.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/UIManager.h"
#include "flow/UISounds.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {
constexpr const char* kBlitzEffectPool = "Effect_Blitz02";
constexpr Vector3 kBlitzEffectAt{0, 1.3f, 0};
constexpr float kBlitzShakeSeconds = 1.0f;
constexpr float kBlitzShakeStrength = 0.15f;
constexpr int kBlitzShakeVibrato = 30;
constexpr float kBlitzShakeRandomness = 90;
}  // namespace

// Two seconds per level on top of eight: level 0 gives 8 seconds, level 3 gives 3 * 2 + 8 = 14.
float BlitzBoost::BlitzSeconds(int level) {
    return static_cast<float>(level * 2 + 8);
}

void BlitzBoost::Awake() {
    if (!_uiManager) _uiManager = gameObject().GetComponent<UIManager>();
}

void BlitzBoost::OnButton_Blitz() {
    GameRecord& record = GameRecord::Instance();
    const float seconds = BlitzSeconds(record.Skill_Level_06());
    CoolTimeButtonBlitz* button = _uiManager ? _uiManager->_coolTimeButton_Blitz : nullptr;
    if (button) {
        button->SetCoolTime(seconds);
        button->StartCoolTime();
    } else {
        Log::Warning("[UIManager] OnButton_Blitz() without a blitz button");
    }
    // The gauge is emptied even when no button was found above.
    record.SetFeverTapCount(0);
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        if (GameObject* effect =
                hub->GetObjectFromPool(kBlitzEffectPool, kBlitzEffectAt, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(effect, seconds);
    }
    PlayUISound(&SoundManager::hitItem);
    Tween::ShakeCamera(world().camera(), kBlitzShakeSeconds, kBlitzShakeStrength, kBlitzShakeVibrato,
                       kBlitzShakeRandomness, true);
    if (Click* click = _uiManager ? _uiManager->_click : nullptr) click->StartBlitz();
}

}  // namespace nc
