// A stand-in shopper for the headless simulator: whenever it can pay, it buys the cheapest
// gold step (a chest unlock or level, the gold skill, a gold map) and any gem step it can pay
// (gem skills, gem maps, inventory levels), and it claims every mission whose target is
// reached. It shops as a player does: it opens the window that sells the step (or lists the
// mission) with the menu button, uses the entries' own buy operations or presses the claim
// button, and closes the window again. It notes when each chest was unlocked and reached each
// tenth level, and when each mission ladder was first claimed. When the settings window offers
// a rebirth it takes it, through the rebirth button and the box's yes, and notes when. Guardian
// unlocks are gold steps like the others; a guardian's 15 gem minutes are a gem step while it is
// away (it does not stock up time). A bird's offer it multiplies with a video when one is
// ready, else it takes the plain reward.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/GameConstant.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"

namespace nc {

class BackImageButton;
class Button;
class VideoAdButton;
class Click;
class MissionButton;
class RebirthButton;
class ShopButton;
class SkillButton;
class UIManager;
class UpgradeChest;

class GuardianButton;
class GuardianManager;

class GreedyBuyer : public ComponentOf<GreedyBuyer> {
public:
    float _lookEverySeconds = 1.0f;  // how often it looks at the prices while not shopping

    // Game seconds at which chest i was unlocked (negative: not yet, or owned from the start).
    const std::array<double, GameConstant::CHEST_COUNT>& unlockSeconds() const { return _unlockSeconds; }
    // Game seconds at which chest i reached level 10 (k + 1), for each k reached.
    const std::array<std::vector<double>, GameConstant::CHEST_COUNT>& tenthLevelSeconds() const {
        return _tenthLevelSeconds;
    }
    uint64_t purchases() const { return _purchases; }
    static constexpr int kMissionTypes = 7;
    // Game seconds of the first claim of each mission type (negative: none yet).
    const std::array<double, kMissionTypes>& firstClaimSeconds() const { return _firstClaimSeconds; }
    uint64_t claims() const { return _claims; }
    // Game seconds at which each rebirth was confirmed.
    const std::vector<double>& rebirthSeconds() const { return _rebirthSeconds; }

    // Videos it started (through the gem button and the birds' windows), and rewards paid since it began
    // ("TotalRewardAdCount" risen).
    uint64_t videosWatched() const { return _videosWatched; }
    int rewardsPaid() const;

    void Start() override;

private:
    enum class Kind { Chest, GoldSkill, GoldMap, GemSkill, GemMap, Inventory, GuardianUnlock, GuardianTime };
    enum class Window { Upgrade, Map, Shop, Mission, Guardian };
    struct Step {
        Kind kind;
        Component* entry = nullptr;
        BigInteger gold;  // gold steps
        int gems = 0;     // gem steps
    };

    void Collect();
    bool CheapestGoldStep(Step& out);
    bool CheapestGemStep(Step& out);
    bool NextStep(Step& out);
    static Window WindowOf(Kind kind);
    void Open(Window window);
    void Close(Window window);
    // False when the entry refused the press (nothing bought).
    bool Buy(const Step& step);
    void NoteChest(const UpgradeChest& chest, int levelBefore);
    bool AnyMissionReady() const;
    void ClaimMissions();
    Routine Shopping();
    bool RebirthOffered();
    // The gem button is bright (a video is ready) and responds (no advert pause).
    bool VideoReady() const;
    Routine TakeRebirth();
    bool BirdOfferShown() const;
    Routine TakeBirdOffer();

    Click* _click = nullptr;
    UIManager* _ui = nullptr;
    std::vector<UpgradeChest*> _chests;
    std::vector<SkillButton*> _skills;
    std::vector<BackImageButton*> _maps;
    ShopButton* _inventory = nullptr;
    std::vector<MissionButton*> _missions;
    std::vector<GuardianButton*> _guardians;
    GuardianManager* _guardianManager = nullptr;
    // The time a guardian has on the field now; 0 when it is away.
    int GuardianTimeLeft(const GuardianButton& entry);
    std::array<double, GameConstant::CHEST_COUNT> _unlockSeconds{};
    std::array<std::vector<double>, GameConstant::CHEST_COUNT> _tenthLevelSeconds{};
    uint64_t _purchases = 0;
    std::array<double, kMissionTypes> _firstClaimSeconds{};
    uint64_t _claims = 0;
    RebirthButton* _rebirthButton = nullptr;
    std::vector<double> _rebirthSeconds;
    Button* _videoButton = nullptr;
    VideoAdButton* _videoAdButton = nullptr;
    uint64_t _videosWatched = 0;
    int _rewardsAtStart = 0;
};

}  // namespace nc
