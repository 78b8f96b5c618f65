#include "flow/UIManager.h"

#include "progression/CollectionWindow.h"

#include "core/GameRecord.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/SkillButton.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr int kPotionGems = 10;
constexpr float kAlertSeconds = 2.0f;
constexpr const char* kAlertNoGems = "ALERT_MSG1";
constexpr const char* kAlertGoldSkillLocked = "ALERT_MSG2";

constexpr const char* kBlitzEffectPool = "Effect_Blitz02";
constexpr Vector3 kBlitzEffectAt{0, 1.3f, 0};
constexpr float kBlitzShakeSeconds = 1.0f;
constexpr float kBlitzShakeStrength = 0.15f;
constexpr int kBlitzShakeVibrato = 30;
constexpr float kBlitzShakeRandomness = 90;

// Effect lengths in seconds by the level of the skill that lengthens them.
float Click10Seconds(int level) {
    return static_cast<float>(level - 1) * 0.5f + 5.5f;
}
float Auto10Seconds(int level) {
    return static_cast<float>(level * 5 + 20);
}
float AutoTapSeconds(int level) {
    return static_cast<float>(level * 2 + 8);
}
float BlitzSeconds(int level) {
    return static_cast<float>(level * 2 + 8);
}

void PlayHitItem() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(sound->hitItem, true, 1.0f);
}

void CountPotion() {
    GameRecord& record = GameRecord::Instance();
    record.SetTotal_Use_Potion(record.Total_Use_Potion() + 1);
}

// Writes the length and starts the timer.
void StartTimer(CoolTimeButton* button, float seconds) {
    if (!button) {
        Log::Warning("[UIManager] a potion button is missing; its effect has no timer");
        return;
    }
    button->SetCoolTime(seconds);
    button->StartCoolTime();
}

}  // namespace

void UIManager::Start() {
    // The alert line shows only while an alert runs.
    if (_text_Alert && !(_alertLeft > 0)) _text_Alert->gameObject().SetActive(false);
    // The blitz gauge takes its size from the blitz-tap skill.
    if (_click) _click->Set_BlitzButton(GameRecord::Instance().Skill_Level_08());
    // The collection's counts, which raise gold per tap and per second from the first tap on.
    if (_collectionWindow) {
        _collectionWindow->LoadData();
        _collectionWindow->Update_IconText();
    }
}

void UIManager::Update(float deltaSeconds) {
    if (_isCoolTime_Click10x && !(_coolTimeButton_Click10 && _coolTimeButton_Click10->IsCoolTime())) {
        _isCoolTime_Click10x = false;
        if (_click) _click->Update_UI();
    }
    if (_isCoolTime_Auto10x && !(_coolTimeButton_Auto10 && _coolTimeButton_Auto10->IsCoolTime())) {
        _isCoolTime_Auto10x = false;
        if (_autoGold) _autoGold->Update_UI();
    }
    if (_isCoolTime_AutoTap && !(_coolTimeButton_AutoTap && _coolTimeButton_AutoTap->IsCoolTime())) {
        _isCoolTime_AutoTap = false;
        if (_click) _click->AutoTap(false);
    }

    if (_alertLeft > 0) {
        _alertLeft -= deltaSeconds;
        if (_alertLeft <= 0) {
            _alertLeft = 0;
            if (_text_Alert) _text_Alert->gameObject().SetActive(false);
        }
    }
}

void UIManager::OnButton_ClickGold_10() {
    if (!_click) {
        Log::Warning("[UIManager] OnButton_ClickGold_10() without a wallet");
        return;
    }
    if (!_click->UseGem(kPotionGems)) {
        ShowAlert(kAlertNoGems, kAlertSeconds);
        return;
    }
    StartTimer(_coolTimeButton_Click10, Click10Seconds(GameRecord::Instance().Skill_Level_02()));
    _isCoolTime_Click10x = true;
    _click->Update_UI();
    PlayHitItem();
    CountPotion();
}

void UIManager::OnButton_AutoGold_10() {
    if (!CheckMsgBox_Unlock_AutoCoin()) return;
    if (!_click) {
        Log::Warning("[UIManager] OnButton_AutoGold_10() without a wallet");
        return;
    }
    if (!_click->UseGem(kPotionGems)) {
        ShowAlert(kAlertNoGems, kAlertSeconds);
        return;
    }
    StartTimer(_coolTimeButton_Auto10, Auto10Seconds(GameRecord::Instance().Skill_Level_03()));
    _isCoolTime_Auto10x = true;
    if (_autoGold) _autoGold->Update_UI();
    PlayHitItem();
    CountPotion();
}

void UIManager::OnButton_AutoTap() {
    if (!_click) {
        Log::Warning("[UIManager] OnButton_AutoTap() without a wallet");
        return;
    }
    if (!_click->UseGem(kPotionGems)) {
        ShowAlert(kAlertNoGems, kAlertSeconds);
        return;
    }
    StartTimer(_coolTimeButton_AutoTap, AutoTapSeconds(GameRecord::Instance().Skill_Level_05()));
    _isCoolTime_AutoTap = true;
    _click->AutoTap(true);
    _click->Update_UI();
    PlayHitItem();
    CountPotion();
}

void UIManager::OnButton_Blitz() {
    GameRecord& record = GameRecord::Instance();
    const float seconds = BlitzSeconds(record.Skill_Level_06());
    if (_coolTimeButton_Blitz) {
        _coolTimeButton_Blitz->SetCoolTime(seconds);
        _coolTimeButton_Blitz->StartCoolTime();
    } else {
        Log::Warning("[UIManager] OnButton_Blitz() without a blitz button");
    }
    record.SetFeverTapCount(0);
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) {
        if (GameObject* effect =
                hub->GetObjectFromPool(kBlitzEffectPool, kBlitzEffectAt, Quaternion::Identity()))
            hub->ReturnObjectToPool_Delayed(effect, seconds);
    }
    PlayHitItem();
    Tween::ShakeCamera(world().camera(), kBlitzShakeSeconds, kBlitzShakeStrength, kBlitzShakeVibrato,
                       kBlitzShakeRandomness, true);
    if (_click) _click->StartBlitz();
}

void UIManager::OnButton_AutoClick() {
    _isAutoClick = !_isAutoClick;
    if (_click) _click->AutoClick(_isAutoClick);
    PlayHitItem();
}

void UIManager::OnButton_Click100x() {
    _isClick100x = !_isClick100x;
    PlayHitItem();
}

void UIManager::Reset_Potion() {
    // The per-frame check ends the effects in the next frame.
    if (_coolTimeButton_Click10) _coolTimeButton_Click10->ResetCoolTime();
    if (_coolTimeButton_Auto10) _coolTimeButton_Auto10->ResetCoolTime();
    if (_coolTimeButton_AutoTap) _coolTimeButton_AutoTap->ResetCoolTime();
    if (_coolTimeButton_Blitz) _coolTimeButton_Blitz->ResetCoolTime();
}

void UIManager::Update_MagicKey() {
    // The shop's MagicKeyButton is refreshed here once the shop is on the main screen.
    Log::Info("[UIManager] Update_MagicKey()");
}

bool UIManager::CheckMsgBox_Unlock_AutoCoin() {
    const int level = _goldSkill ? _goldSkill->_level : GameRecord::Instance().Skill_Level_01();
    if (level > 0) return true;
    ShowAlert(kAlertGoldSkillLocked, kAlertSeconds);
    return false;
}

void UIManager::ShowAlert(const std::string& key, float seconds) {
    if (!_text_Alert) {
        Log::Warning("[UIManager] ShowAlert() " + key + " without an alert label");
        return;
    }
    if (LocalizationManager* loc = LocalizationManager::instance) {
        _text_Alert->text = loc->GetLocalizedValue(key);
        _text_Alert->fontId = loc->GetFont_Dynamic();
    }
    _text_Alert->gameObject().SetActive(true);
    _alertLeft = seconds;
}

}  // namespace nc
