// The mission window and the notification dots in the real main scene: claiming level after
// level, the finished ladder, the stars' tiers, the bar, a press below the target, the claim's
// burst and sound, the full reload, and the dots that light and go out within one poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/DotCheck.h"
#include "progression/MissionButton.h"
#include "services/LocalizationManager.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"
#include "support/SceneProbes.h"

namespace nc {
namespace {

// The shipped ladders' first targets and rewards (data/missions.json).
constexpr int kTapTargets[] = {500, 730, 1100, 1600, 2300};
// Gems by level, with the same index as kTapTargets: level 0 pays 10 at 500 taps, level 1 pays 15
// at 730. These are copies, so a change to the data file must be made here too.
constexpr int kTapRewards[] = {10, 15, 20, 25, 30};

// Counters and levels are put in the store, the main scene is opened on it, and entries are then
// tapped or called directly. Entries are reached through the list that DotCheck holds, so the
// tests can read them with the window closed.
struct MissionWindowTest : ::testing::Test {
    HeadlessHost host;

    void Start(const std::vector<std::pair<const char*, int>>& ints = {}) {
        // Entries read their saved levels as the scene loads, so the store has to be filled first.
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        ASSERT_TRUE(OpenMainScene(host));
    }
    void Open() {
        host.Get<UIManager>("UI Manager")->OnButton_Mission();
        host.RunFor(0.6);
    }
    // By its object's name (the window, and so the entry, may be hidden).
    MissionButton& entry(int type) {
        const std::string name = "Mission_" + std::to_string(type);
        for (MissionButton* m : host.Get<DotCheck>("DotCheck")->_buttons_Mission)
            if (m->gameObject().name() == name) return *m;
        // ADD_FAILURE marks the test as failed without stopping it. The first entry is returned
        // because the function owes its caller a reference.
        ADD_FAILURE() << "no entry " << name;
        return *host.Get<DotCheck>("DotCheck")->_buttons_Mission.front();
    }
    Click& click() { return *host.Get<Click>("Click"); }
    // A finger on the entry's claim button.
    void TapClaim(int type) {
        host.Tap(entry(type)._button_Normal->transform().position());
        host.Step();
    }
    static std::string Text(std::string_view key) {
        return LocalizationManager::instance->GetLocalizedValue(key);
    }
    // Reads the dot's own active flag. A button without a child named Dot counts as not showing
    // one.
    bool DotShown(const char* button) {
        Transform* dot = host.world().Find(button)->transform().Find("Dot");
        return dot && dot->gameObject().activeSelf();
    }
    // Counts the pool's objects in use at this moment, so the number goes down again when one is
    // given back.
    static size_t HandedOut(const char* pool) { return test::HandedOut(pool); }
    int Plays(std::string_view file) { return test::Plays(host, file); }
};

TEST_F(MissionWindowTest, ACounterFarBeyondSeveralTargetsClaimsLevelAfterLevel) {
    // 2000 taps pass the targets 500, 730, 1100 and 1600 and miss 2300, so exactly four claims are
    // open.
    Start({{"TotalTapCount", 2000}});
    Open();
    // Rewards are measured from this amount, so the test does not depend on how many gems a new
    // game starts with.
    const int gems = click()._gem;
    int paid = 0;
    // A claim does not use up the counter. After each one the entry must already stand at the next
    // level, with its button ready, without the window being reopened. The sum paid runs 10, 25,
    // 45, 70.
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_TRUE(entry(0)._button_Normal->IsInteractable()) << "the next target is already reached";
        TapClaim(0);
        paid += kTapRewards[level];
        EXPECT_EQ(entry(0)._level, level + 1);
        EXPECT_EQ(click()._gem, gems + paid);
    }
    // 2000 taps are short of the fifth target (2300): the button waits.
    EXPECT_FALSE(entry(0)._button_Normal->IsInteractable());
    // This tap lands on a waiting button, so the level must stay at 4 and the sum paid at 70.
    TapClaim(0);
    EXPECT_EQ(entry(0)._level, 4);
    EXPECT_EQ(click()._gem, gems + paid);
    EXPECT_EQ(host.store().GetInt("Mission_Level0"), 4) << "each claim is saved at once";
    EXPECT_EQ(host.store().GetInt("Gem"), gems + paid);
    // At level 4 the entry names the target and reward with index 4: 2,300 taps and 30 gems. The
    // words come from the localisation, so the check holds in whatever language is loaded.
    EXPECT_EQ(entry(0)._text_itemName->text, Text("MISSION_TAP") + " 2,300" + Text("UNIT_COUNT"));
    EXPECT_EQ(entry(0)._text_ButtonNormal->text, std::to_string(kTapRewards[4]) + Text("UNIT_GEM"));
}

TEST_F(MissionWindowTest, APressBelowTheTargetDoesNothing) {
    // 499 taps, one short of the first target, so a comparison that is off by one would pay here.
    Start({{"TotalTapCount", kTapTargets[0] - 1}});
    Open();
    const int gems = click()._gem;
    TapClaim(0);
    entry(0).OnClick_Reward();  // even past the button's own check
    EXPECT_EQ(entry(0)._level, 0);
    EXPECT_EQ(click()._gem, gems);
    EXPECT_FALSE(entry(0)._isComplete_Mission);
    // The key must be absent altogether: a refused press does not even save the old level 0.
    EXPECT_FALSE(host.store().HasKey("Mission_Level0"));
}

TEST_F(MissionWindowTest, AFinishedLadderShowsTheCompletedButtonAFullBarAndTheLastTarget) {
    // Level 25 is the end of the ladder, so no target belongs to it. The counter lies far above
    // the last target of 200,000, which lets the bar's text and the entry's name be told apart.
    Start({{"Mission_Level1", 25}, {"Total_Chest_Open", 1234567}});
    Open();
    MissionButton& chest = entry(1);
    EXPECT_FALSE(chest._button_Normal->gameObject().activeSelf());
    EXPECT_TRUE(chest._button_Complete->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(chest._slider_Score->value(), 1.0f);
    EXPECT_EQ(chest._text_Slider->text, "1,234,567");
    EXPECT_EQ(chest._text_itemName->text, Text("MISSION_CHEST") + " 200,000" + Text("UNIT_COUNT"));
    EXPECT_FALSE(chest.IsActiveButton());
    const int gems = click()._gem;
    // The button that pays is hidden by now, so the handler is called directly. With no level left
    // to claim it must leave both the level and the gems alone.
    chest.OnClick_Reward();
    EXPECT_EQ(chest._level, 25);
    EXPECT_EQ(click()._gem, gems);
}

TEST_F(MissionWindowTest, StarsLightOverFiveLevelsThenTakeTheNextTiersColour) {
    // Level 7 is five stars in the first colour and then two more in the second, which start again
    // from star 0. All five are lit, and the first two have changed colour.
    Start({{"Mission_Level0", 7}, {"TotalTapCount", 6000}});
    MissionButton& tap = entry(0);
    // Pure red and pure blue let the blue channel alone tell the two colours apart. They are set
    // before Open, since the stars are painted when the window is shown.
    tap._LevelColor_A = Color{1, 0, 0, 1};
    tap._LevelColor_B = Color{0, 0, 1, 1};
    Open();
    for (int s = 0; s < MissionButton::kStarCount; ++s) {
        SCOPED_TRACE(s);
        Toggle* star = tap._toggle_Star[static_cast<size_t>(s)];
        EXPECT_TRUE(star->isOn());
        Transform* mark = star->transform().Find("Checkmark");
        EXPECT_TRUE(mark->gameObject().activeSelf());
        const Color c = mark->gameObject().GetComponent<Image>()->color;
        EXPECT_EQ(c.b, s < 2 ? 1.0f : 0.0f) << "stars 0 and 1 in B, the rest in A";
    }
    // Level 7 runs from level 6's target (5000) to its own (7300).
    EXPECT_FLOAT_EQ(tap._slider_Score->value(), 1000.0f / 2300.0f);
}

TEST_F(MissionWindowTest, TheBarShowsTheWayFromTheLastTargetToTheNext) {
    // Level 1: from 500 to 730 taps; 615 is half way.
    Start({{"Mission_Level0", 1}, {"TotalTapCount", 615}});
    Open();
    // The bar leaves out what was needed for the level before: (615 - 500) / (730 - 500) is 115 /
    // 230. Measured from zero it would stand at about 0.84.
    EXPECT_FLOAT_EQ(entry(0)._slider_Score->value(), 0.5f);
    EXPECT_EQ(entry(0)._text_Slider->text, "615");
    EXPECT_TRUE(entry(0)._toggle_Star[0]->isOn());
    EXPECT_FALSE(entry(0)._toggle_Star[1]->isOn());
    // Level 0 of the chest ladder: 2 of 5 openings.
    host.Get<UIManager>("UI Manager")->OnButton_Mission_Close();
    host.RunFor(0.6);
    // The counter changes while the window is closed, so the new value has to be read when it
    // opens again. Level 0 has no target before it and measures from zero: 2 / 5 = 0.4.
    GameRecord::Instance().SetTotal_Chest_Open(2);
    Open();
    EXPECT_FLOAT_EQ(entry(1)._slider_Score->value(), 0.4f);
}

TEST_F(MissionWindowTest, AClaimShowsItsBurstForASecondPlaysItsSoundAndLogsTheSave) {
    Start({{"TotalTapCount", kTapTargets[0]}});
    Open();
    // The pool and the sound are compared with their counts before the claim, since the scene may
    // have used either of them already.
    const size_t before = HandedOut(MissionButton::kParticlePool);
    const int plays = Plays("hitItem.ogg");
    LogCapture log;
    TapClaim(0);
    EXPECT_EQ(HandedOut(MissionButton::kParticlePool), before + 1);
    EXPECT_EQ(Plays("hitItem.ogg"), plays + 1);
    EXPECT_TRUE(log.Has("<color=blue>[MissionButton] SaveData()</color>", LogLevel::Info));
    // Just over the burst's one second. The count must fall back to where it was, which shows that
    // the object was returned to the pool and can be used again.
    host.RunFor(1.05);
    EXPECT_EQ(HandedOut(MissionButton::kParticlePool), before);
}

TEST_F(MissionWindowTest, AnUnknownTypeReadsNothingAndSaysSo) {
    // 100,000 taps would make the tap entry ready to claim, so a false answer below comes from the
    // unknown type and not from a lack of progress.
    Start({{"TotalTapCount", 100000}});
    MissionButton& tap = entry(0);
    // The type is changed after the entry has loaded and before the window opens, so the texts are
    // drawn for a type that no ladder has.
    tap._missionType = 9;
    Open();
    EXPECT_EQ(tap._text_itemName->text.rfind("Text Error!!! ", 0), 0u) << tap._text_itemName->text;
    EXPECT_EQ(MissionButton::GetMissionStat(9), 0);
    EXPECT_FALSE(tap.IsActiveButton());
}

TEST_F(MissionWindowTest, TheFullReloadReadsEveryMissionLevelAgain) {
    Start();
    // Written behind the entries' backs: they loaded at level 0 and keep that until something
    // makes them read again.
    host.store().SetInt("Mission_Level0", 3);
    host.store().SetInt("Mission_Level6", 2);
    // The capture starts after the scene has loaded, so the message found below comes from the
    // reload and not from the first load.
    LogCapture log;
    host.Get<GameManager>("Game Manager")->LoadData_All();
    EXPECT_EQ(entry(0)._level, 3);
    EXPECT_EQ(entry(6)._level, 2);
    EXPECT_TRUE(log.Has("<color=blue>[MissionButton] LoadData()</color>", LogLevel::Info));
}

TEST_F(MissionWindowTest, EveryLadderIsListedAndReadsItsLevelBeforeTheWindowOpens) {
    Start({{"Mission_Level5", 4}});
    const auto& missions = host.Get<DotCheck>("DotCheck")->_buttons_Mission;
    // Seven entries together with the sorted types 0 to 6 leave no room for a gap or a duplicate.
    ASSERT_EQ(missions.size(), 7u);
    std::vector<int> types;
    for (MissionButton* m : missions) types.push_back(m->_missionType);
    // Sorted first, because the order of the list is not what is tested.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(entry(5)._level, 4);
}

TEST_F(MissionWindowTest, ADamagedLevelIsReadWithinTheLadderWithAWarning) {
    // The capture must exist before Start, because the warning is written while the scene loads.
    LogCapture log;
    Start({{"Mission_Level0", 99}, {"Mission_Level1", -3}});
    // Levels are held to 0 through 25: 99 becomes 25, a finished ladder, and -3 becomes 0.
    EXPECT_EQ(entry(0)._level, 25);
    EXPECT_EQ(entry(1)._level, 0);
    EXPECT_TRUE(log.Has("[MissionButton] LoadData() Mission_Level0 holds 99; read as 25", LogLevel::Warning));
    EXPECT_EQ(host.store().GetInt("Mission_Level0"), 99) << "nothing saved is changed by reading it";
}

// --- the dots --------------------------------------------------------------------------------

TEST_F(MissionWindowTest, TheUpgradeDotShowsWithGoldForALevelUpAndGoesWithinAPoll) {
    Start();
    // Gems alone can light this dot too, as the end of the test shows, so they are taken away
    // while gold is tested.
    click()._gem = 0;  // no gem skill is affordable
    click()._bigInt_Gold = BigInteger(1000000);
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_TRUE(DotShown("Button_Upgrade"));
    // With gold and gems both at zero nothing can be bought. The dot has to go out at the next
    // poll without being told.
    click()._bigInt_Gold = BigInteger(0);
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(DotShown("Button_Upgrade"));
    // Gems for a skill light it too.
    click()._gem = 1000;
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_TRUE(DotShown("Button_Upgrade"));
}

TEST_F(MissionWindowTest, ACounterPassingItsTargetLightsTheMissionDotWithTheWindowClosed) {
    Start({{"TotalTapCount", kTapTargets[0] - 1}});
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(DotShown("Button_Mission"));
    // One more tap on the counter, 499 to 500, set directly so that neither a press nor a window
    // takes part.
    GameRecord::Instance().SetTotalTapCount(kTapTargets[0]);
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_TRUE(host.Get<UIManager>("UI Manager")->IsNoWindow());
    EXPECT_TRUE(DotShown("Button_Mission"));
    // Claimed, the dot goes at the next poll.
    Open();
    // The claim moves the entry on to the target of 730. With 500 taps it is no longer ready, so
    // the next poll finds nothing to show.
    TapClaim(0);
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(DotShown("Button_Mission"));
}

TEST_F(MissionWindowTest, TheSettingsDotLightsWhenTheNinthChestReachesTheRebirthLevel) {
    std::vector<std::pair<const char*, int>> levels;
    static const char* const kKeys[] = {"Chest_Level0", "Chest_Level1", "Chest_Level2",
                                        "Chest_Level3", "Chest_Level4", "Chest_Level5",
                                        "Chest_Level6", "Chest_Level7", "Chest_Level8"};
    for (const char* key : kKeys) levels.emplace_back(key, 120);
    // The last entry is Chest_Level8, the ninth chest. The other eight stand at 120, well past 99,
    // so this one alone decides.
    levels.back().second = 98;
    Start(levels);
    auto* dots = host.Get<DotCheck>("DotCheck");
    ASSERT_NE(dots->_button_Rebirth, nullptr) << "the dots poll the settings window's rebirth button";
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(DotShown("Button_Config")) << "one chest at 98, below the rebirth level 99";

    // The level is set on the live chest and not in the store, and the poll has to see it there.
    host.Get<ChestData>("ChestData")->_chests[8]->SetLevel(99);
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_TRUE(DotShown("Button_Config")) << "the settings window is closed; the dot still lights";

    // Back to 98 and the dot goes out: it follows the present levels and does not remember having
    // been lit.
    host.Get<ChestData>("ChestData")->_chests[8]->SetLevel(98);
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(DotShown("Button_Config"));
}

TEST_F(MissionWindowTest, TheGuardianDotAsksTheGuardianEntries) {
    Start();
    auto* dots = host.Get<DotCheck>("DotCheck");
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(DotShown("Button_Guardian")) << "no gold for any unlock";
    EXPECT_EQ(dots->_buttons_Guardian.size(), 8u);
    // The hook is replaced by one that says yes for Guardian_7 alone. A single yes is enough to
    // light the dot, without gold or an open window.
    dots->_guardian_IsActiveButton_Lock = [](GameObject& entry) { return entry.name() == "Guardian_7"; };
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_TRUE(DotShown("Button_Guardian"));
}

TEST_F(MissionWindowTest, GuardianEntriesAreTheFoldersChildrenLoadedOnceAndScannedInOrder) {
    Start();
    World& w = host.world();
    // A folder of three guardians and a second DotCheck stand beside the scene's own, so the calls
    // can be counted from their very first frame.
    GameObject* folder = w.CreateObject("GuardianFolder");
    for (const char* name : {"Guardian_0", "Guardian_1", "Guardian_2"}) w.CreateObject(name, folder);
    GameObject* dot = w.CreateObject("GuardianDot");
    auto* dots = w.CreateObject("SecondDotCheck")->AddComponent<DotCheck>();
    // The folder, the dot and both hooks are set before the next frame runs, because the children
    // are collected and loaded as the component starts.
    dots->_guardian_Folder = folder;
    dots->_dot_Guardian = dot;
    std::vector<std::string> loaded, asked;
    std::string active = "Guardian_1";
    dots->_guardian_LoadData = [&](GameObject& g) { loaded.push_back(g.name()); };
    // The hook notes whom it was asked about and compares with active by reference, so changing
    // that string later changes the answer without a new hook.
    dots->_guardian_IsActiveButton_Lock = [&](GameObject& g) {
        asked.push_back(g.name());
        return g.name() == active;
    };
    // Two frames are enough for the loading and the first scan. The exact list of names asked also
    // shows that no second scan has run yet.
    host.Step(2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Guardian_0", "Guardian_1", "Guardian_2"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Guardian_0", "Guardian_1"})) << "the scan stops at the first";
    EXPECT_TRUE(dot->activeSelf());
    // No guardian matches from here on, so the next scan gets no yes and must put the dot out.
    active.clear();
    host.RunFor(DotCheck::kPollSeconds);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_EQ(loaded.size(), 3u) << "loaded only at the start";
}

}  // namespace
}  // namespace nc
