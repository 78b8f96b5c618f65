// The simulator's shopper, in the real main scene: what it buys first, how it shops, and what it
// notes for the report.
#include <gtest/gtest.h>

#include <string>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "devtools/GreedyBuyer.h"
#include "economy/Click.h"
#include "flow/UIManager.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "progression/MissionButton.h"
#include "progression/SkillButton.h"
#include "progression/UpgradeChest.h"
#include "scenes/GameScenes.h"
#include "support/MainGame.h"

namespace nc {
namespace {

struct Shopper : ::testing::Test {
    HeadlessHost host;
    GreedyBuyer* buyer = nullptr;
    bool videosFill = false;  // shopping tests count their money without free videos

    void Start(const char* gold, int gems, int chestLevels = 0) {
        host.adverts(AdNetwork::AdMob).fill = videosFill;
        host.adverts(AdNetwork::VideoAds).fill = videosFill;
        for (int i = 0; chestLevels > 0 && i < 9; ++i)
            host.store().SetInt("Chest_Level" + std::to_string(i), chestLevels);
        host.store().SetString(PrefKeys::Coin, gold);
        host.store().SetInt(PrefKeys::Gem, gems);
        CommandLine flags;
        flags.extra["buy"] = "greedy";
        ASSERT_TRUE(OpenMainScene(host, &flags));
        buyer = host.Get<GreedyBuyer>("SimulatedPlayer");
        ASSERT_NE(buyer, nullptr);
    }
    UpgradeChest& Chest(int id) {
        std::vector<UpgradeChest*> all;
        host.Get<UIManager>("UI Manager")->_upgradeWindow->GetComponentsInChildren(all, true);
        for (UpgradeChest* c : all)
            if (c->_chestId == id) return *c;
        ADD_FAILURE() << "no chest entry " << id;
        return *all.front();
    }
    SkillButton& GoldSkill() { return *host.Get<UIManager>("UI Manager")->_goldSkill; }
};

TEST_F(Shopper, BuysTheCheapestGoldStepFirstUntilNothingIsAffordable) {
    // With 1100 gold: chest 0 to level 2 (120), then the gold skill's unlock (250) and its next
    // level (300) before chest 0's next level (480) or the second chest (1000); the 430 gold
    // left buys nothing more until the idle gold makes it 480.
    Start("1100", 0);
    bool windowSeen = false;
    host.RunUntil(
        [&] {
            windowSeen |= !host.Get<UIManager>("UI Manager")->IsNoWindow();
            return buyer->purchases() >= 3;
        },
        10.0);
    host.Step(120);
    EXPECT_TRUE(windowSeen) << "it shops through the upgrade window";
    EXPECT_EQ(buyer->purchases(), 3u);
    EXPECT_EQ(Chest(0)._level, 2);
    EXPECT_EQ(Chest(1)._level, 0);
    EXPECT_EQ(GoldSkill()._level, 2);
    EXPECT_TRUE(host.Get<UIManager>("UI Manager")->IsNoWindow()) << "the window is closed again";
    const BigInteger gold = host.Get<Click>("Click")->_bigInt_Gold;
    EXPECT_GE(gold, BigInteger(430));
    EXPECT_LT(gold, BigInteger(480));  // the gold skill has paid a few seconds of idle gold
}

TEST_F(Shopper, BuysEveryGemStepItCanPayCheapestFirst) {
    // 90 gems pay two gem-skill levels of 40; the 10 left pay nothing.
    Start("0", 90);
    host.RunUntil([&] { return buyer->purchases() >= 2; }, 10.0);
    host.Step(120);
    EXPECT_EQ(buyer->purchases(), 2u);
    EXPECT_EQ(host.Get<Click>("Click")->_gem, 10);
    std::vector<SkillButton*> skills;
    host.Get<UIManager>("UI Manager")->_upgradeWindow->GetComponentsInChildren(skills, true);
    int raised = 0;
    for (SkillButton* s : skills)
        if (s->_skillID > 0 && s->_level == 2) ++raised;
    EXPECT_EQ(raised, 2);
}

TEST_F(Shopper, NotesWhenEachChestIsUnlockedAndReachesEachTenthLevel) {
    Start("5000000", 0);
    host.RunUntil([&] { return Chest(2)._level >= 10; }, 60.0);
    ASSERT_GE(Chest(2)._level, 10);
    EXPECT_LT(buyer->unlockSeconds()[0], 0) << "chest 0 is owned from the start";
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        EXPECT_GT(buyer->unlockSeconds()[static_cast<size_t>(id)], 0);
        const auto& tenths = buyer->tenthLevelSeconds()[static_cast<size_t>(id)];
        ASSERT_EQ(tenths.size(), static_cast<size_t>(Chest(id)._level / 10));
        EXPECT_GE(tenths.front(), buyer->unlockSeconds()[static_cast<size_t>(id)]);
    }
    EXPECT_EQ(buyer->tenthLevelSeconds()[0].size(), static_cast<size_t>(Chest(0)._level / 10));
}

TEST_F(Shopper, ClaimsEveryReachedMissionLevelThroughTheMissionWindow) {
    // 2000 taps reach the tap ladder's first four targets (500, 730, 1100, 1600): 10 + 15 + 20
    // + 25 gems, which may then buy a gem skill.
    host.store().SetInt(PrefKeys::TotalTapCount, 2000);
    Start("0", 0);
    bool missionWindowSeen = false;
    host.RunUntil(
        [&] {
            missionWindowSeen |= host.Get<UIManager>("UI Manager")->_missionWindow->activeSelf();
            return buyer->claims() >= 4;
        },
        10.0);
    host.RunFor(1.0);
    EXPECT_TRUE(missionWindowSeen);
    EXPECT_EQ(buyer->claims(), 4u);
    EXPECT_EQ(host.store().GetInt("Mission_Level0"), 4);
    EXPECT_GE(buyer->firstClaimSeconds()[0], 0.0);
    for (size_t t = 1; t < GreedyBuyer::kMissionTypes; ++t)
        EXPECT_LT(buyer->firstClaimSeconds()[t], 0.0) << t;
    EXPECT_FALSE(host.Get<UIManager>("UI Manager")->_missionWindow->activeSelf())
        << "the window is closed again";
}

TEST_F(Shopper, TakesTheRebirthOnOfferThroughTheSettingsWindowAndNotesWhen) {
    Start("0", 0, 99);
    bool settingsSeen = false, boxSeen = false;
    UIManager& ui = *host.Get<UIManager>("UI Manager");
    host.RunUntil(
        [&] {
            settingsSeen |= ui._configWindow->activeSelf();
            boxSeen |= ui._msgBox_Rebirth->activeSelf();
            return !buyer->rebirthSeconds().empty();
        },
        10.0);
    ASSERT_EQ(buyer->rebirthSeconds().size(), 1u);
    EXPECT_TRUE(settingsSeen && boxSeen) << "it rebirths as a player does";
    EXPECT_EQ(GameRecord::Instance().TotalRebirthCount(), 1);
    const double at = buyer->rebirthSeconds()[0];
    EXPECT_GT(at, 0.5);
    EXPECT_LT(at, 5.0);

    host.RunFor(14.0);  // the run takes 10 s, then the shopper looks at the prices again
    EXPECT_EQ(buyer->rebirthSeconds().size(), 1u) << "one rebirth; the chests are back at the start";
    EXPECT_EQ(GameRecord::Instance().Rebirth_Active_Level(), 109);
    EXPECT_GT(buyer->purchases(), 0u) << "and it shops the new run with the rebirth's gems";
    EXPECT_GE(Chest(0)._level, 1);

    nlohmann::json report;
    FillReport(host.world(), report);
    EXPECT_EQ(report["rebirths"], 1);
    ASSERT_EQ(report["rebirth_seconds"].size(), 1u);
    EXPECT_DOUBLE_EQ(report["rebirth_seconds"][0].get<double>(), at);
}

}  // namespace
}  // namespace nc

namespace nc {
namespace {

// Twenty seconds of shopping with or without videos to fill the gem button.
struct VideoShopper : Shopper, ::testing::WithParamInterface<bool> {};

TEST_P(VideoShopper, WatchesAVideoThroughTheGemButtonWheneverOneIsReady) {
    const bool fill = videosFill = GetParam();
    Start("0", 0);
    host.RunFor(20.0);
    // The advert pause is 7 s: a video at once, one after the pause, one after the next.
    EXPECT_EQ(buyer->videosWatched(), fill ? 3u : 0u);
    EXPECT_EQ(buyer->rewardsPaid(), static_cast<int>(buyer->videosWatched()));
    EXPECT_EQ(host.adverts(AdNetwork::AdMob).showRequests, static_cast<int>(buyer->videosWatched()));
}

INSTANTIATE_TEST_SUITE_P(FillOrNot, VideoShopper, ::testing::Bool());

}  // namespace
}  // namespace nc
