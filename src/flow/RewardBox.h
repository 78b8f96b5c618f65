// The reward box: shows a gem or gold reward, pays it at once, plays its sounds and effect and
// counts it; and the bird's delayed gem reward. Lives on "UI Manager"; GetReward,
// GetReward_Gold and Reward_Bird forward here.
#pragma once

#include "platform/BigInteger.h"
#include "platform/Component.h"

namespace nc {

class UIManager;

class RewardBox : public ComponentOf<RewardBox> {
public:
    // Set by code: the UI manager on the same object.
    UIManager* _uiManager = nullptr;

    static constexpr int kBirdReward_Gems = 30;
    static constexpr float kBirdRewardDelaySeconds = 1.0f;

    void GetReward(int gemCount);
    void GetReward_Gold(const BigInteger& goldCount);
    void Reward_Bird();

    void Awake() override;

private:
    // Hides the log-in box and shows the box with its gem or gold line.
    void ShowRewardBox(bool gem);
    // The steps after the text, the same for gems and gold up to the payment.
    void FinishReward();
    void CountReward();
    Routine CO_Reward_Bird();
};

}  // namespace nc
