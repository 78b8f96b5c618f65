// The statistics box: games played, taps and rebirths, and the permanent bonuses the rebirths
// have brought so far, marking those at their maximum. Filled each time it is shown.
#pragma once

#include "platform/Component.h"

namespace nc {

class TextLabel;

class Stat_Window : public ComponentOf<Stat_Window> {
public:
    // Scene values.
    TextLabel* _text_GameCount = nullptr;
    TextLabel* _text_TapCount = nullptr;
    TextLabel* _text_RebirthCount = nullptr;
    TextLabel* _text_Reward_Inven = nullptr;
    TextLabel* _text_Reward_Lucky = nullptr;
    TextLabel* _text_Reward_ChestTap = nullptr;
    TextLabel* _text_Reward_ChestGold = nullptr;
    TextLabel* _text_Reward_Max_01 = nullptr;  // luck at its maximum
    TextLabel* _text_Reward_Max_02 = nullptr;  // inventory
    TextLabel* _text_Reward_Max_03 = nullptr;  // fever taps
    TextLabel* _text_Reward_Max_04 = nullptr;  // chest gold

    void OnEnable() override;
};

}  // namespace nc
