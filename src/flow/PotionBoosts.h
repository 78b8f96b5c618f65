// The three potion buttons of the main screen (gold per tap x10, gold per second x10, auto tap):
// a press pays the price its label shows and starts the button's timer and the effect, and the
// per-frame check ends each effect in the frame after its timer ran out. Lives on "UI Manager";
// the UI manager's potion operations forward here.
#pragma once

#include "platform/Component.h"

namespace nc {

class CoolTimeButton;
class UIManager;

class PotionBoosts : public ComponentOf<PotionBoosts> {
public:
    // Set by code: the UI manager on the same object.
    UIManager* _uiManager = nullptr;

    // Scene value: the gem price of each potion, the one its button shows.
    int _priceGems = 10;

    // Set by code: set when an effect starts, cleared by the per-frame check when it ends.
    bool _isCoolTime_Click10x = false;
    bool _isCoolTime_Auto10x = false;
    bool _isCoolTime_AutoTap = false;

    // Effect lengths in seconds by the level of the skill that lengthens them.
    static float Click10Seconds(int skillLevel02);
    static float Auto10Seconds(int skillLevel03);
    static float AutoTapSeconds(int skillLevel05);

    void OnButton_ClickGold_10();
    void OnButton_AutoGold_10();
    void OnButton_AutoTap();
    // Resets the three timers; the per-frame check then ends the effects in the next frame.
    void Reset_Potion();
    // The per-frame check; the UI manager runs it before it answers the back key.
    void CheckEffects();

    void Awake() override;

private:
    // Takes the price; false (with the alert) when the gems do not reach it.
    bool Pay(const char* caller);
    static void Start(CoolTimeButton* button, float seconds);
};

}  // namespace nc
