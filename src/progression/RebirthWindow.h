// The rebirth confirmation box: each time it is shown it works out what this rebirth pays (gems
// from the chests' levels) and which permanent bonuses it adds, marking those at their maximum.
// Yes hands the reward to the game manager's rebirth run and closes the box.
#pragma once

#include "platform/Component.h"

namespace nc {

class Click;
class TextLabel;

class RebirthWindow : public ComponentOf<RebirthWindow> {
public:
    // The gem reward is 2 x the chests' level sum, less this (1000 gems with nine chests at 99).
    static constexpr int kRewardGemPerLevel = 2;
    static constexpr int kRewardGemOffset = 782;

    // Scene values.
    TextLabel* _text_Title = nullptr;
    TextLabel* _text_Reward = nullptr;
    TextLabel* _text_Reward_Key = nullptr;  // the magic-key reward label; never filled
    TextLabel* _text_Reward_Inven = nullptr;
    TextLabel* _text_Reward_Lucky = nullptr;
    TextLabel* _text_Reward_ChestTap = nullptr;
    TextLabel* _text_Reward_ChestGold = nullptr;
    TextLabel* _text_Reward_Max_01 = nullptr;  // luck at its maximum
    TextLabel* _text_Reward_Max_02 = nullptr;  // inventory
    TextLabel* _text_Reward_Max_03 = nullptr;  // fever taps
    TextLabel* _text_Reward_Max_04 = nullptr;  // chest gold
    // Set by code.
    int _rewardGem = 0;
    int _rewardKey = 0;       // a rebirth pays no magic keys
    Click* _click = nullptr;  // "Click", found when shown

    void OnButton_Rebirth_Yes();

    void OnEnable() override;
};

}  // namespace nc
