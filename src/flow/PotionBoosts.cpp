/*
 * Sells three timed effects and ends them. A press goes through Pay, then starts the timer on the
 * UI manager's button, sets the effect's flag, tells the wallet or the gold-per-second part, and
 * counts the potion. From then on the button's timer decides the length, and CheckEffects compares
 * flag and timer to find the moment to undo the effect. The flags are thus the link between a
 * press and its end.
 */
#include "flow/PotionBoosts.h"

#include <string>

#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "flow/CoolTimeButton.h"
#include "flow/UIManager.h"
#include "flow/UISounds.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace nc {

namespace {
constexpr const char* kAlertNoGems = "ALERT_MSG1";
}  // namespace

// Level 1 gives 5.5 s and each further level half a second more, so level 10 gives 10 s.
float PotionBoosts::Click10Seconds(int level) {
    return static_cast<float>(level - 1) * 0.5f + 5.5f;
}
// Level 1 gives 25 s, level 10 gives 70 s.
float PotionBoosts::Auto10Seconds(int level) {
    return static_cast<float>(level) * 5.0f + 20.0f;
}
// Level 1 gives 10 s, level 10 gives 28 s.
float PotionBoosts::AutoTapSeconds(int level) {
    return static_cast<float>(level) * 2.0f + 8.0f;
}

void PotionBoosts::Awake() {
    if (!_uiManager) _uiManager = gameObject().GetComponent<UIManager>();
}

bool PotionBoosts::Pay(const char* caller) {
    Click* click = _uiManager ? _uiManager->_click : nullptr;
    if (!click) {
        Log::Warning(std::string("[UIManager] ") + caller + " without a wallet");
        return false;
    }
    if (!click->UseGem(_priceGems)) {
        _uiManager->ShowAlert(kAlertNoGems, UIManager::kAlertSeconds);
        return false;
    }
    return true;
}

void PotionBoosts::Start(CoolTimeButton* button, float seconds) {
    if (!button) {
        Log::Warning("[UIManager] a potion button is missing; its effect has no timer");
        return;
    }
    button->SetCoolTime(seconds);
    button->StartCoolTime();
}

namespace {
// Runs last in each press, so a refused or unpaid press is not counted. The total stops at its
// upper limit instead of wrapping round.
void CountPotion() {
    PlayUISound(&SoundManager::hitItem);
    GameRecord& record = GameRecord::Instance();
    record.SetTotal_Use_Potion(SaturatingAdd(record.Total_Use_Potion(), 1));
}
}  // namespace

void PotionBoosts::OnButton_ClickGold_10() {
    if (!Pay("OnButton_ClickGold_10()")) return;
    // Pay returned true, so both _uiManager and its _click are known to be set; the lines below
    // rely on that.
    Start(_uiManager->_coolTimeButton_Click10, Click10Seconds(GameRecord::Instance().Skill_Level_02()));
    _isCoolTime_Click10x = true;
    _uiManager->_click->Update_UI();
    CountPotion();
}

void PotionBoosts::OnButton_AutoGold_10() {
    // Checked before Pay, so that no gems are taken while this potion is still locked.
    if (!_uiManager || !_uiManager->CheckMsgBox_Unlock_AutoCoin()) return;
    if (!Pay("OnButton_AutoGold_10()")) return;
    Start(_uiManager->_coolTimeButton_Auto10, Auto10Seconds(GameRecord::Instance().Skill_Level_03()));
    _isCoolTime_Auto10x = true;
    if (_uiManager->_autoGold) _uiManager->_autoGold->Update_UI();
    CountPotion();
}

void PotionBoosts::OnButton_AutoTap() {
    if (!Pay("OnButton_AutoTap()")) return;
    Start(_uiManager->_coolTimeButton_AutoTap, AutoTapSeconds(GameRecord::Instance().Skill_Level_05()));
    _isCoolTime_AutoTap = true;
    _uiManager->_click->AutoTap(true);
    _uiManager->_click->Update_UI();
    CountPotion();
}

void PotionBoosts::Reset_Potion() {
    if (!_uiManager) return;
    // Only the timers are touched; the flags stay set so that CheckEffects still sees an effect to
    // undo.
    for (CoolTimeButton* button : {_uiManager->_coolTimeButton_Click10, _uiManager->_coolTimeButton_Auto10,
                                   _uiManager->_coolTimeButton_AutoTap})
        if (button) button->ResetCoolTime();
}

void PotionBoosts::CheckEffects() {
    if (!_uiManager) return;
    // An effect has ended when its flag is set but no timer runs. A missing button counts as a
    // timer that has run out.
    auto ended = [](bool flag, const CoolTimeButton* button) {
        return flag && !(button && button->IsCoolTime());
    };
    Click* click = _uiManager->_click;
    if (ended(_isCoolTime_Click10x, _uiManager->_coolTimeButton_Click10)) {
        // Cleared before the refresh, and also what keeps the ending from running again in the
        // next frame.
        _isCoolTime_Click10x = false;
        if (click) click->Update_UI();
    }
    if (ended(_isCoolTime_Auto10x, _uiManager->_coolTimeButton_Auto10)) {
        _isCoolTime_Auto10x = false;
        if (_uiManager->_autoGold) _uiManager->_autoGold->Update_UI();
    }
    if (ended(_isCoolTime_AutoTap, _uiManager->_coolTimeButton_AutoTap)) {
        _isCoolTime_AutoTap = false;
        if (click) click->AutoTap(false);
    }
}

}  // namespace nc
