// The controller of the main screen's buttons: the three potion buttons and the blitz button
// with the effects they start, the magic-key button refresh, the hundred-fold developer toggle
// and the alert line. The windows, reward boxes, settings toggles and the back key join it
// with the game-flow screens.
#pragma once

#include <string>

#include "platform/Component.h"

namespace nc {

class Click;
class AutoGold;
class CoolTimeButton;
class CoolTimeButtonBlitz;
class TextLabel;
class SkillButton;
class CollectionWindow;

class UIManager : public ComponentOf<UIManager> {
public:
    // Scene values.
    Click* _click = nullptr;
    AutoGold* _autoGold = nullptr;
    CoolTimeButton* _coolTimeButton_Click10 = nullptr;
    CoolTimeButton* _coolTimeButton_Auto10 = nullptr;
    CoolTimeButton* _coolTimeButton_AutoTap = nullptr;
    CoolTimeButtonBlitz* _coolTimeButton_Blitz = nullptr;
    TextLabel* _text_Alert = nullptr;  // the alert line over the field
    SkillButton* _goldSkill = nullptr;  // entry 0: the idle-gold potion needs it unlocked
    CollectionWindow* _collectionWindow = nullptr;

    bool _isClick100x = false;
    bool _isAutoClick = false;
    bool _isCoolTime_Click10x = false;
    bool _isCoolTime_Auto10x = false;
    bool _isCoolTime_AutoTap = false;

    void OnButton_ClickGold_10();
    void OnButton_AutoGold_10();
    void OnButton_AutoTap();
    void OnButton_Blitz();
    void OnButton_AutoClick();
    void OnButton_Click100x();
    void Reset_Potion();
    void Update_MagicKey();
    // The idle-gold potion needs the gold skill: false (with the alert) while it is locked.
    bool CheckMsgBox_Unlock_AutoCoin();
    // Shows a localized alert for a while.
    void ShowAlert(const std::string& key, float seconds);

    void Start() override;
    void Update(float deltaSeconds) override;

private:
    float _alertLeft = 0;
};

}  // namespace nc
