// The rebirth, played through the real main scene: the settings window's rebirth button, the
// confirmation box, the timed run behind the screens, what it resets and what it keeps, and the
// statistics box.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/CoolTimeState.h"
#include "economy/TreasureBox.h"
#include "flow/ColorScreen.h"
#include "flow/ConfigWindow.h"
#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "flow/FadeIn.h"
#include "flow/FadeOut.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/PooledRef.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "progression/RebirthButton.h"
#include "progression/RebirthWindow.h"
#include "progression/Stat_Window.h"
#include "services/ObjectPoolHub.h"
#include "support/MainGame.h"

namespace nc {
namespace {

using Ints = std::vector<std::pair<std::string, int>>;

// Fills Chest_Level0 to Chest_Level8 in order, so entry i belongs to chest i and a test can single
// out the ninth chest by changing ints[8] before Start. Further keys are appended behind these
// nine, which leaves those positions intact.
Ints NineChestsAt(int level) {
    Ints out;
    for (int i = 0; i < 9; ++i) out.emplace_back("Chest_Level" + std::to_string(i), level);
    return out;
}

// Fixture with a fresh host for each test. Start has to come first, because the accessors below
// dereference objects that exist only once the main scene is open. They look their object up again
// on each call and do no null check of their own, so a renamed object ends in a crash here, not in
// a failed expectation.
struct Rebirth : ::testing::Test {
    HeadlessHost host;

    // Writes the saved values into the store before the scene opens, so the game loads them as an
    // earlier session's save. Gold goes in as a string, since Coin is kept as text to hold numbers
    // larger than an int. The ASSERT leaves only this helper; the calling test carries on after a
    // failure.
    void Start(const Ints& ints, const char* gold = nullptr) {
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        if (gold) host.store().SetString(PrefKeys::Coin, gold);
        ASSERT_TRUE(OpenMainScene(host));
    }
    UIManager& ui() { return *host.Get<UIManager>("UI Manager"); }
    GameManager& game() { return *host.Get<GameManager>("Game Manager"); }
    Click& click() { return *host.Get<Click>("Click"); }
    // The button sits inside the settings window's content, so it can be read while that window is
    // closed, but Press accepts it only after OpenSettings.
    RebirthButton& button() {
        return *ui()._configWindow->transform()
                    .Find("Content/Button_Rebirth")
                    ->gameObject()
                    .GetComponent<RebirthButton>();
    }
    RebirthWindow& box() { return *ui()._msgBox_Rebirth->GetComponent<RebirthWindow>(); }
    Stat_Window& stats() { return *ui()._msgBox_Stat->GetComponent<Stat_Window>(); }
    GameObject& Particle() { return button().transform().Find("Particle")->gameObject(); }

    // Taps the screen at the button's position instead of calling its handler, so the press takes
    // the same route as a player's. The null check comes first because Named may hand over
    // nothing, and a button in a closed window fails here with its name. The single step lets the
    // tap be handled before the test looks at the result.
    void Press(Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name();
        host.Tap(b->transform().position());
        host.Step(1);
    }
    // Returns null when the parent, the path or the Button component is missing, which Press then
    // reports as a failed assertion.
    Button* Named(GameObject* under, std::string_view path) {
        Transform* t = under ? under->transform().Find(path) : nullptr;
        return t ? t->gameObject().GetComponent<Button>() : nullptr;
    }
    // The half second after the press gives the window time to open before the next tap is aimed
    // at something inside it.
    void OpenSettings() {
        Press(ui()._configButton->GetComponent<Button>());
        host.RunFor(0.5);
    }
    // The settings window's rebirth button, then the box's yes, as a player does.
    void ConfirmRebirth() {
        // Returns one frame after the yes was tapped, so the times in the tests below count from
        // the confirmation, give or take that frame.
        OpenSettings();
        Press(button().gameObject().GetComponent<Button>());
        host.RunFor(0.2);
        ASSERT_TRUE(ui()._msgBox_Rebirth->activeSelf());
        Press(Named(ui()._msgBox_Rebirth, "Button_Yes"));
    }
    // Saves the record first, because values held in memory may not have reached the store yet.
    // The result is a copy, so a snapshot taken before a rebirth does not change with it. Keys
    // that were never written are absent from the map rather than present with a default.
    std::map<std::string, PrefValue> Store() {
        GameRecord::Instance().Save();
        std::map<std::string, PrefValue> out;
        for (auto& [key, value] : host.store().Entries()) out[key] = value;
        return out;
    }
};

TEST_F(Rebirth, TheButtonLightsOnlyOnceEveryChestStandsAtTheRebirthLevel) {
    Ints ints = NineChestsAt(120);
    // Eight chests are far above the needed 99 and one is a single level short, so an average or a
    // highest level would light the button wrongly; the lowest chest decides.
    ints[8].second = 98;
    Start(ints);
    OpenSettings();
    EXPECT_FALSE(button().IsActiveButton());
    EXPECT_FALSE(button().gameObject().GetComponent<Button>()->interactable);
    EXPECT_FALSE(Particle().activeSelf());
    EXPECT_EQ(button()._rebirthDesc->color, (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(button()._rebirthDesc->plainText(), "Rebirth opens when all nine chests reach Lv.99");

    // Exactly 99 is enough, so the limit is inclusive. The level is set directly on the chest, and
    // the open window is then told to refresh so that the button, its particle and its text are
    // worked out again.
    host.Get<ChestData>("ChestData")->_chests[8]->SetLevel(99);
    ui()._configWindow->GetComponent<ConfigWindow>()->Update_UI();
    EXPECT_TRUE(button().IsActiveButton());
    EXPECT_TRUE(button().gameObject().GetComponent<Button>()->interactable);
    EXPECT_TRUE(Particle().activeSelf());
    EXPECT_EQ(button()._rebirthDesc->color, (Color{0, 0.7f, 0.2f, 1}));
}

TEST_F(Rebirth, TheButtonFollowsTheRaisedRebirthLevel) {
    // 105 would pass the first rebirth's limit of 99 but not the saved 109, so the button stays
    // dark only if it reads the saved level. The text has to name that same number.
    Ints ints = NineChestsAt(105);
    ints.emplace_back("Rebirth_Active_Level", 109);
    Start(ints);
    OpenSettings();
    EXPECT_FALSE(button().IsActiveButton()) << "105 is below 109";
    EXPECT_EQ(button()._rebirthDesc->plainText(), "Rebirth opens when all nine chests reach Lv.109");
}

TEST_F(Rebirth, TheBoxListsTheFirstRebirthsRewards) {
    Ints ints = NineChestsAt(99);
    // Eight chests at 99 and one eleven levels higher give 1022 gems, 22 more than the 1000 that
    // nine chests at exactly 99 earn in the timed run below.
    ints[8].second = 110;
    Start(ints);
    OpenSettings();
    Press(button().gameObject().GetComponent<Button>());
    host.RunFor(0.2);
    ASSERT_TRUE(ui()._msgBox_Rebirth->activeSelf());
    EXPECT_FALSE(ui()._configWindow->activeSelf()) << "the settings window closes behind the box";
    RebirthWindow& w = box();
    EXPECT_EQ(w._rewardGem, 1022);
    EXPECT_EQ(w._text_Reward->text, "x1022");
    EXPECT_EQ(w._text_Title->text, "Ready for rebirth no. 1?");
    EXPECT_EQ(w._text_Reward_Inven->text, "Bag limit<color=cyan> +1</color>");
    EXPECT_EQ(w._text_Reward_Lucky->text, "Magic key luck<color=cyan> +5%</color>");
    EXPECT_EQ(w._text_Reward_ChestTap->text, "Fever taps per chest<color=cyan> -1%</color>");
    EXPECT_EQ(w._text_Reward_ChestGold->text, "Gold from chests<color=cyan> +10%</color>");
    // None of the four bonuses is at its maximum on a first rebirth, so every mark must be hidden.
    for (TextLabel* mark :
         {w._text_Reward_Max_01, w._text_Reward_Max_02, w._text_Reward_Max_03, w._text_Reward_Max_04})
        EXPECT_FALSE(mark->gameObject().activeSelf()) << mark->gameObject().name();

    // Declining has to close the box and leave the count alone, since the count goes up at the
    // confirmation and not at the later reset.
    Press(Named(ui()._msgBox_Rebirth, "Button_No"));
    host.RunFor(0.1);
    EXPECT_FALSE(ui()._msgBox_Rebirth->activeSelf());
    EXPECT_EQ(GameRecord::Instance().TotalRebirthCount(), 0) << "no is no rebirth";
}

TEST_F(Rebirth, TheBoxMarksEachBonusAtItsMaximum) {
    Start(NineChestsAt(99));
    // The rebirths field is the count before the rebirth on offer, so the title shows one more: 4
    // gives no. 5. The bag level is a separate input, because the box reads it from its own record
    // value.
    struct Case {
        int rebirths, inven;
        const char *title, *inventory, *luck, *taps, *gold;
        bool max01, max02, max03, max04;
    };
    // The rows sit on both sides of each limit. The tap bonus changes from -1% to -35% between 34
    // and 35 rebirths, the luck from +1% to +60% between 48 and 49, and the bag and gold marks
    // appear in the row with 90 rebirths and a bag of 190. The counts go down again after 49 on
    // purpose: the row with 34 expects no marks, so a box that only switches marks on and never
    // off would fail.
    static const Case kCases[] = {
        {4, 14, "Ready for rebirth no. 5?", " +1", " +1%", " -1%", " +10%", false, false, false, false},
        {48, 58, "Ready for rebirth no. 49?", " +1", " +1%", " -35%", " +10%", false, false, true, false},
        {49, 59, "Ready for rebirth no. 50?", " +1", " +60%", " -35%", " +10%", true, false, true, false},
        {34, 44, "Ready for rebirth no. 35?", " +1", " +1%", " -1%", " +10%", false, false, false, false},
        {35, 45, "Ready for rebirth no. 36?", " +1", " +1%", " -35%", " +10%", false, false, true, false},
        {89, 99, "Ready for rebirth no. 90?", " +1", " +60%", " -35%", " +10%", true, false, true, false},
        {90, 190, "Ready for rebirth no. 91?", " +90", " +60%", " -35%", " +900%", true, true, true, true},
    };
    GameRecord& record = GameRecord::Instance();
    for (const Case& c : kCases) {
        // The record is changed while the box is closed, and opening it must fill in the texts
        // anew. That is why each pass ends by closing the box and stops the test if it is still
        // open.
        record.SetTotalRebirthCount(c.rebirths);
        record.SetMax_Inven_Level(c.inven);
        ui().OnButton_Rebirth_MsgBox();
        host.Step(1);
        RebirthWindow& w = box();
        EXPECT_EQ(w._text_Title->text, c.title);
        EXPECT_EQ(w._text_Reward_Inven->text,
                  std::string("Bag limit<color=cyan>") + c.inventory + "</color>");
        EXPECT_EQ(w._text_Reward_Lucky->text,
                  std::string("Magic key luck<color=cyan>") + c.luck + "</color>");
        EXPECT_EQ(w._text_Reward_ChestTap->text,
                  std::string("Fever taps per chest<color=cyan>") + c.taps + "</color>");
        EXPECT_EQ(w._text_Reward_ChestGold->text,
                  std::string("Gold from chests<color=cyan>") + c.gold + "</color>");
        EXPECT_EQ(w._text_Reward_Max_01->gameObject().activeSelf(), c.max01) << c.rebirths;
        EXPECT_EQ(w._text_Reward_Max_02->gameObject().activeSelf(), c.max02) << c.rebirths;
        EXPECT_EQ(w._text_Reward_Max_03->gameObject().activeSelf(), c.max03) << c.rebirths;
        EXPECT_EQ(w._text_Reward_Max_04->gameObject().activeSelf(), c.max04) << c.rebirths;
        ui().OnButton_RebirthBox_Close();
        host.RunFor(0.1);
        ASSERT_FALSE(ui()._msgBox_Rebirth->activeSelf());
    }
}

// The run hands over from one screen to the next: the fade-out covers 0 to 2 s, the colour screen
// 2 to 5 s and the fade-in 5 to 7 s, while the effect object stays until 10 s. Each change is
// checked a little before and a little after its moment, so a shifted delay fails on one side.
TEST_F(Rebirth, TheRunStepsAtItsTimes) {
    Ints ints = NineChestsAt(99);
    // A map other than 0 and some gold are saved so that their return to 0 can be seen.
    ints.emplace_back("Selected_MapId", 3);
    Start(ints, "5000");
    GameManager& gm = game();
    ConfirmRebirth();
    // The confirmation frame ran the first step.
    EXPECT_EQ(GameRecord::Instance().TotalRebirthCount(), 1) << "counted at the confirmation";
    EXPECT_TRUE(gm._fadeOut->gameObject().activeSelf());
    EXPECT_TRUE(gm._rebirthText->gameObject().activeSelf());
    ASSERT_NE(gm.RebirthEffectInstance(), nullptr);
    // Only the count has moved so far; the map is still the old one, because the reset waits until
    // the fade-out is over.
    EXPECT_EQ(gm._mapID, 3);

    host.RunFor(1.9);
    EXPECT_TRUE(gm._fadeOut->gameObject().activeSelf());
    EXPECT_EQ(host.store().GetInt("Selected_MapId"), 3) << "nothing is reset before 2 s";
    EXPECT_EQ(host.Get<ChestData>("ChestData")->_chests[4]->level(), 99);
    EXPECT_FALSE(ui()._msgBox_Rebirth->activeSelf()) << "the box is gone before the reset";
    EXPECT_GT(gm._rebirthText->transform().position().y, 0.5f) << "the text rises";

    // Taken at 1.9 s, directly before the reset, so a higher number at 2.1 s can only come from a
    // flush within those 0.2 s.
    const uint64_t flushesBeforeTheReset = host.store().FlushCount();
    host.RunFor(0.2);
    EXPECT_GT(host.store().FlushCount(), flushesBeforeTheReset) << "the reset run is saved at once";
    EXPECT_FALSE(gm._fadeOut->gameObject().activeSelf());
    EXPECT_TRUE(gm._colorScreen->gameObject().activeSelf());
    EXPECT_EQ(gm._mapID, 0);
    EXPECT_EQ(host.store().GetInt("Selected_MapId"), 0);
    // The first chest restarts at level 1 and the other eight at 0, where they are hidden as well.
    // A new run therefore begins with one chest in play.
    EXPECT_EQ(host.Get<ChestData>("ChestData")->_chests[0]->level(), 1);
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(host.Get<ChestData>("ChestData")->_chests[i]->level(), 0) << i;
        EXPECT_FALSE(host.Get<ChestData>("ChestData")->_chests[i]->gameObject().activeSelf()) << i;
    }
    // The gold can be compared with exactly 0 even 0.1 s after the reset, because idle income
    // stands still while the colour screen is up.
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(0));
    // No Gem value was saved for this test, so 90 is what the game holds on its own, and 1000 is
    // the reward for nine chests at 99. The bag limit goes from 10 to 11 and the next rebirth
    // level from 99 to 109.
    EXPECT_EQ(GameRecord::Instance().Gem(), 90 + 1000);
    EXPECT_EQ(GameRecord::Instance().Max_Inven_Level(), 11);
    EXPECT_EQ(GameRecord::Instance().Rebirth_Active_Level(), 109);
    EXPECT_EQ(GameRecord::Instance().Skill_Level_01(), 1);

    host.RunFor(2.4);  // 4.5 s: the text fades out
    EXPECT_LT(gm._rebirthText->color.a, 0.9f);
    EXPECT_TRUE(gm._colorScreen->gameObject().activeSelf());
    // This amount is used twice: 0.4 s later it must be unchanged, and at 7.1 s, with the field
    // visible again, it must have been passed.
    const BigInteger goldWhileCovered = click()._bigInt_Gold;
    host.RunFor(0.4);
    EXPECT_EQ(click()._bigInt_Gold, goldWhileCovered) << "no idle gold while the field is covered";

    host.RunFor(0.2);  // 5.1 s
    EXPECT_FALSE(gm._colorScreen->gameObject().activeSelf());
    EXPECT_TRUE(gm._fadeIn->gameObject().activeSelf());
    EXPECT_NEAR(gm._rebirthText->color.a, 0.0f, 1e-4f);

    host.RunFor(1.8);  // 6.9 s
    EXPECT_TRUE(gm._fadeIn->gameObject().activeSelf());
    host.RunFor(0.2);  // 7.1 s
    EXPECT_FALSE(gm._fadeIn->gameObject().activeSelf());
    EXPECT_FALSE(gm._rebirthText->gameObject().activeSelf());
    EXPECT_GT(click()._bigInt_Gold, goldWhileCovered) << "idle gold again";

    host.RunFor(2.7);  // 9.8 s
    // At 9.8 s the screens are long gone but the effect is still there; it has a later end of its
    // own, just after which the second check looks.
    EXPECT_NE(gm.RebirthEffectInstance(), nullptr);
    host.RunFor(0.3);
    EXPECT_EQ(gm.RebirthEffectInstance(), nullptr) << "the effect goes at 10 s";
}

// A rebirth normally raises the needed level by 10, which would make 405 out of 395, so 399 shows
// the cap at work. The bag starts on its ceiling of 190 and must not become 191. The count has no
// such stop here and goes from 29 to 30.
TEST_F(Rebirth, TheRebirthLevelStopsAtTheTopChestLevelAndTheBagAtItsCeiling) {
    Ints ints = NineChestsAt(395);
    ints.emplace_back("Rebirth_Active_Level", 395);
    ints.emplace_back("Max_Inven_Level", 190);
    ints.emplace_back("TotalRebirthCount", 29);
    Start(ints);
    ConfirmRebirth();
    // Just past the reset at 2 s; the rest of the run does not touch these values.
    host.RunFor(2.2);
    EXPECT_EQ(GameRecord::Instance().Rebirth_Active_Level(), 399);
    EXPECT_EQ(GameRecord::Instance().Max_Inven_Level(), 190);
    EXPECT_EQ(GameRecord::Instance().TotalRebirthCount(), 30);
}

TEST_F(Rebirth, ARebirthResetsTheRunAndKeepsEverythingElse) {
    // A run at the rebirth level that has been everywhere: gems, keys, skills, maps, artifacts,
    // missions, guardians and lifetime counters.
    Ints ints = NineChestsAt(99);
    // Each saved value is one whose loss or reset would show up in the comparison. Chests 2 and 5
    // carry fever taps that must be cleared, and several skills are raised although only
    // Skill_Level_01 is meant to fall back.
    Ints more = {{"Chest_FeverTapCount2", 7},
                 {"Chest_FeverTapCount5", 3},
                 {"Skill_Level_01", 6},
                 {"Skill_Level_02", 4},
                 {"Skill_Level_05", 3},
                 {"Skill_Level_07", 2},
                 {"Gem", 321},
                 {"MagicKey", 12},
                 {"Map_Level1", 1},
                 {"Map_Level2", 3},
                 {"Selected_MapId", 2},
                 {"Collection_Item3", 5},
                 {"Collection_Item17", 2},
                 {"Inven_Level", 6},
                 {"Mission_Level0", 4},
                 {"Mission_Level3", 2},
                 {"Guardian_Unlock0", 1},
                 {"Guardian_Type0", 2},
                 {"TotalTapCount", 5000},
                 {"Total_Chest_Open", 77},
                 {"Total_Use_Potion", 9},
                 {"TotalBlitzCount", 4},
                 {"FeverTapCount", 40},
                 {"TotalRewardAdCount", 3},
                 {"TutorialStep", 5},
                 {"IsCoinEffect", 0}};
    ints.insert(ints.end(), more.begin(), more.end());
    Start(ints, "987654321");
    // Taken after the scene has opened, so keys that the game writes while starting are part of
    // the comparison and do not look like work of the rebirth.
    const std::map<std::string, PrefValue> before = Store();

    ConfirmRebirth();
    host.RunFor(2.6);  // reset done, idle income still stopped
    // Read 2.6 s after the confirmation, between the reset and the return of idle income. Later
    // the saved gold would already be above 0.
    EXPECT_EQ(host.store().GetString("Coin"), "0") << "the gold is set to 0 and saved";
    // Brings the total to 10.6 s, beyond the removal of the effect at 10 s, so the second snapshot
    // shows the finished run.
    host.RunFor(8.0);
    std::map<std::string, PrefValue> after = Store();

    // What a rebirth sets, and the keys that the clock moves in any case.
    std::map<std::string, PrefValue> expected = before;
    // The expectation starts as a copy of the old save and only the keys a rebirth may touch are
    // overwritten, so everything else must survive unchanged. A fever tap key is expected only
    // where one existed before, as for chests 2 and 5, and for chest 0.
    for (int i = 0; i < 9; ++i) {
        expected["Chest_Level" + std::to_string(i)] = i == 0 ? 1 : 0;
        if (before.count("Chest_FeverTapCount" + std::to_string(i)) || i == 0)
            expected["Chest_FeverTapCount" + std::to_string(i)] = 0;
    }
    expected["Skill_Level_01"] = 1;
    expected["Gem"] = 321 + 1000;
    expected["Max_Inven_Level"] = 11;
    expected["Rebirth_Active_Level"] = 109;
    expected["TotalRebirthCount"] = 1;
    expected["Selected_MapId"] = 0;
    // Checked before the lookup below, because operator[] would insert a default value for a
    // missing key and std::get throws when the value is not a string.
    ASSERT_NE(after.count("Coin"), 0u);
    EXPECT_NE(std::get<std::string>(after["Coin"]), "987654321");
    // These four change with time or income even without a rebirth, so they are taken out of both
    // maps; removing them from one side only would report them as missing or new.
    for (const char* moving : {"Coin", "PlayTime", "LastConnectTime", "LatestTimeSeen"}) {
        after.erase(moving);
        expected.erase(moving);
    }
    // This direction finds keys that were removed or hold a wrong value. The loop after it goes
    // the other way and finds keys that nobody expected.
    for (const auto& [key, value] : expected) {
        auto it = after.find(key);
        if (it == after.end()) {
            ADD_FAILURE() << key << " was removed";
            continue;
        }
        EXPECT_EQ(it->second, value) << key;
    }
    // Chest_FeverTapCount4, for example, was never saved and may now turn up with 0. The same key
    // with another number, or any other new key, fails.
    for (const auto& [key, value] : after)
        if (!expected.count(key)) {
            // A key the rebirth wrote for the first time must hold its default.
            const bool isZeroFeverTaps = key.rfind("Chest_FeverTapCount", 0) == 0 && value == PrefValue(0);
            EXPECT_TRUE(isZeroFeverTaps) << key << " appeared";
        }
}

// What is left 10.5 s after a rebirth confirmed 1.8 s into the game, with or without every
// effect of the run going at the confirmation.
struct LeftOver {
    // The first two count what is alive in the whole world at the end and mean something only
    // against a second run. oldPooled counts the objects that were out just before the rebirth,
    // and oldPooledOut those among them still held afterwards.
    size_t routines = 0, tweens = 0, oldPooledOut = 0, oldPooled = 0;
    bool autoTap = false, chestIdle = false, potionsRunning = false;
};

// Plays the same save along the same timeline in a host of its own, so two calls differ only in
// the effects. That makes the routine and tween counts of both results comparable.
LeftOver RebirthAfter(bool withEffects) {
    HeadlessHost host;
    LeftOver left;
    Ints ints = NineChestsAt(99);
    Ints more = {{"Gem", 500}, {"Skill_Level_01", 3}, {"FeverTapCount", 1600}};
    ints.insert(ints.end(), more.begin(), more.end());
    for (auto& [key, value] : ints) host.store().SetInt(key, value);
    // An EXPECT, since the fatal ASSERT macros need a function returning void and this one returns
    // its findings.
    EXPECT_TRUE(OpenMainScene(host));
    UIManager& ui = *host.Get<UIManager>("UI Manager");
    Click& click = *host.Get<Click>("Click");
    TreasureBox& chest = *host.Get<ChestData>("ChestData")->_chests[3];
    host.RunFor(1.0);
    if (withEffects) {
        ui.OnButton_ClickGold_10();
        ui.OnButton_AutoGold_10();
        ui.OnButton_AutoTap();
        ui.OnButton_Blitz();
        chest.Open();  // a chest in the middle of its opening
    }
    // Waited out in both cases, so the rebirth comes at the same moment with and without effects.
    host.RunFor(0.8);
    // Proves that the effects really are under way; otherwise the later checks for nothing left
    // over would pass without testing anything.
    if (withEffects) {
        EXPECT_TRUE(click._isAutoTap);
        EXPECT_EQ(chest._state, TreasureBox::State::Open);
    }
    // Everything pooled that the old run has out.
    std::vector<PooledRef<GameObject>> out;
    // An active child of a pool's parent object counts as out. A PooledRef is kept for each one,
    // and whether it still holds after the rebirth tells if that object was handed back.
    for (auto& [name, pool] : ObjectPoolHub::instance->poolDictionary)
        for (auto& child : pool->parentObject->children())
            if (child->activeSelf()) out.emplace_back(child.get());
    left.oldPooled = out.size();

    ui.OnButton_Rebirth_MsgBox();
    host.Step(1);
    // The box is opened and answered through its handlers, without the settings window, so no
    // further window adds its own animations to the counts.
    ui._msgBox_Rebirth->GetComponent<RebirthWindow>()->OnButton_Rebirth_Yes();
    // Half a second longer than the run itself, whose last step is at 10 s, so its own routines
    // are not counted as leftovers.
    host.RunFor(10.5);
    for (const auto& ref : out) left.oldPooledOut += ref ? 1 : 0;
    left.routines = host.world().scheduler().LiveCount();
    left.tweens = host.world().tweens().activeCount();
    left.autoTap = click._isAutoTap;
    left.chestIdle = chest._state == TreasureBox::State::Idle;
    // One timer still running is enough to set the flag; the Blitz button is asked separately
    // after the loop.
    for (CoolTimeState* potion : {static_cast<CoolTimeState*>(ui._coolTimeButton_Click10),
                                  static_cast<CoolTimeState*>(ui._coolTimeButton_Auto10),
                                  static_cast<CoolTimeState*>(ui._coolTimeButton_AutoTap)})
        left.potionsRunning = left.potionsRunning || potion->IsCoolTime();
    left.potionsRunning = left.potionsRunning || ui._coolTimeButton_Blitz->IsCoolTime();
    return left;
}

TEST(RebirthDuringEffects, LeavesNoRoutineTweenOrPooledObjectOfTheOldRunBehind) {
    const LeftOver quiet = RebirthAfter(false);
    const LeftOver busy = RebirthAfter(true);
    // Guards the next check: if no more objects were out than in the quiet game, finding none left
    // would say little about the effects.
    ASSERT_GT(busy.oldPooled, quiet.oldPooled) << "the effects had pooled objects out";
    EXPECT_EQ(busy.oldPooledOut, 0u) << "every pooled object of the old run went back";
    EXPECT_FALSE(busy.autoTap);
    EXPECT_TRUE(busy.chestIdle);
    EXPECT_FALSE(busy.potionsRunning);
    // The same game rebirthed without any effect running is what an idle new run has.
    EXPECT_EQ(busy.routines, quiet.routines);
    EXPECT_EQ(busy.tweens, quiet.tweens);
}

TEST_F(Rebirth, TheStatisticsBoxShowsTheTotals) {
    // The box splits the saved bag limit of 13 into the base 10 and 3 gained. Three rebirths at
    // 10% each give +30% gold and at 1% each give -3% taps.
    Start({{"TotalRebirthCount", 3}, {"Max_Inven_Level", 13}, {"TotalTapCount", 4321}});
    OpenSettings();
    Press(Named(ui()._configWindow, "Content/Button_Stat"));
    host.RunFor(0.2);
    ASSERT_TRUE(ui()._msgBox_Stat->activeSelf());
    Stat_Window& s = stats();
    // Compared with the record instead of a fixed number, since the test does not set how many
    // games were played.
    EXPECT_EQ(s._text_GameCount->text, std::to_string(GameRecord::Instance().TotalGamePlay()));
    EXPECT_EQ(s._text_TapCount->text, "4321");
    EXPECT_EQ(s._text_RebirthCount->text, "3");
    EXPECT_EQ(s._text_Reward_Inven->text, "Bag limit <color=cyan>10+3</color>");
    EXPECT_EQ(s._text_Reward_Lucky->text, "Magic key luck <color=cyan>5+12%</color>");
    EXPECT_EQ(s._text_Reward_ChestTap->text, "Fever taps per chest <color=cyan>-3%</color>");
    EXPECT_EQ(s._text_Reward_ChestGold->text, "Gold from chests <color=cyan>+30%</color>");
    for (TextLabel* mark :
         {s._text_Reward_Max_01, s._text_Reward_Max_02, s._text_Reward_Max_03, s._text_Reward_Max_04})
        EXPECT_FALSE(mark->gameObject().activeSelf());
    Press(Named(ui()._msgBox_Stat, "Button_Ok"));
    host.RunFor(0.1);
    EXPECT_FALSE(ui()._msgBox_Stat->activeSelf());

    // Set while the box is closed, so the texts below come from reopening it. The bag shows 10+180
    // out of 190 and gold 90 times 10%, while the taps stay at -35% despite 90 rebirths. All four
    // marks must now be visible.
    GameRecord::Instance().SetTotalRebirthCount(90);
    GameRecord::Instance().SetMax_Inven_Level(190);
    ui().OnButton_Stat_MsgBox();
    host.Step(1);
    EXPECT_EQ(s._text_Reward_Inven->text, "Bag limit <color=cyan>10+180</color>");
    EXPECT_EQ(s._text_Reward_Lucky->text, "Magic key luck <color=cyan>5+60%</color>");
    EXPECT_EQ(s._text_Reward_ChestTap->text, "Fever taps per chest<color=cyan> -35%</color>");
    EXPECT_EQ(s._text_Reward_ChestGold->text, "Gold from chests<color=cyan> +900%</color>");
    for (TextLabel* mark :
         {s._text_Reward_Max_01, s._text_Reward_Max_02, s._text_Reward_Max_03, s._text_Reward_Max_04})
        EXPECT_TRUE(mark->gameObject().activeSelf()) << mark->gameObject().name();
}

}  // namespace
}  // namespace nc
