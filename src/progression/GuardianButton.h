// One guardian entry of the guardian window: unlocks its guardian once for gold, then shows the
// time it has left on the field and sells more, for gems (900 s, dearer the more time it still
// has) or for a rewarded video (3600 s). Buying time for a guardian that has left brings it back.
#pragma once

#include <string>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace nc {

class Button;
class Click;
class Guardian;
class GuardianManager;
class TextLabel;

class GuardianButton : public ComponentOf<GuardianButton> {
public:
    static constexpr int kGemSeconds = 900;
    static constexpr int kUnlockSeconds = 900;
    static constexpr int kPriceStepSeconds = 901;
    static constexpr float kActiveSeconds = 0.2f;
    static constexpr float kTimerSeconds = 1.0f;
    static constexpr int kRedBelowSeconds = 31;
    static constexpr Color kRed{1, 0.3137255f, 0.3137255f, 1};
    static constexpr Color kBlue{0.09019608f, 0.78039217f, 0.93333334f, 1};
    static constexpr float kEffectSeconds = 1.0f;
    static constexpr float kEffectDepth = -5.0f;

    // Scene values.
    Button* _button_Ad = nullptr;
    Button* _button_Gem = nullptr;
    Button* _button_Unlock = nullptr;
    TextLabel* _text_Attack = nullptr;
    TextLabel* _text_Time = nullptr;
    GameObject* _image_Icon = nullptr;
    GameObject* _unlock = nullptr;  // the locked overlay
    int _Guardian_ID = 0;
    int _Guardian_Type = 0;
    int _IsUnlock = 0;
    float _atk = 1;
    std::string _unlock_Cost = "100";
    // Set by code.
    Click* _click = nullptr;
    BigInteger _costCoin;
    TextLabel* _text_Unlock_Price = nullptr;
    TextLabel* _text_Gem_Price = nullptr;
    int _showTime = 0;
    Ref<Guardian> _guardian;
    // Where the bursts are drawn: a layer above the window. Null: where the pool puts them.
    GameObject* effectLayer = nullptr;

    // Reads the unlock; also readies the price, so the dots can ask before the window opened.
    void LoadData();
    // Locked and the unlock is affordable.
    bool IsActiveButton_Lock() const;
    // Unlocked and the gem price is affordable.
    bool IsActiveButton_Gem() const;
    int GetCost_Gem() const;
    static int GetCost_Gem(int guardianId, int showTime);
    void Update_UI();
    void Update_ActiveButton();
    void Timer_ShowTime();
    void OnButton_Unlock();
    void OnButton_Gem();
    void OnButton_VideoAd();
    void AddTime(int Second);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Prepare();
    void Update_UnlockView();
    void ShowTime();
    void ShowEffect(const char* pool);
    GuardianManager* Manager();
    bool _prepared = false;
    GuardianManager* _guardianManager = nullptr;
};

}  // namespace nc
