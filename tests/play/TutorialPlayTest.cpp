// The first-run guide in the real main scene: the first hint 3 s after a fresh start, the second
// hint and the arrow over the chest once its gauge is full, the end at the first opening, the
// stored steps across restarts, and the magic-key announcement with its gift, each once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "flow/MessageBox.h"
#include "flow/TutorialManager.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "progression/UpgradeChest.h"
#include "services/LocalizationManager.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// An empty spot of the field between the chests: a tap there pays and fills the gauges.
constexpr Vector3 kField{0.9f, 1.05f, 0};

// The store belongs to the fixture and is used apart from the running game, so stored steps can be
// followed across Restart. The accessors look their object up on every call, which keeps a test
// from holding one that belonged to the game before the restart.
struct TutorialPlay : RestartableMainGame {
    void Start(const std::vector<std::pair<std::string, int>>& ints = {}) {
        // Written before Open, so the game finds the values when it loads its progress.
        for (auto& [key, value] : ints) store.SetInt(key, value);
        Open();
    }
    TutorialManager& tutorial() { return *host->Get<TutorialManager>("TutorialManager"); }
    MessageBox& hint() { return *tutorial()._msgBox_Alert; }
    TreasureBox& chest(int id) { return *host->Get<TreasureBox>("chest_" + std::to_string(id)); }
    Click& click() { return *host->Get<Click>("Click"); }
    UIManager& ui() { return *host->Get<UIManager>("UI Manager"); }
    std::string Text(const char* key) { return LocalizationManager::instance->GetLocalizedValue(key); }
    std::string HintText() { return hint()._text_Msg->text; }
    // Time of the game world, which moves only as the host runs frames, so the measured delays do
    // not depend on the speed of the machine.
    double Now() { return host->world().clock().TimeSeconds(); }
    // The saved step, as opposed to _tutorialStep, the one the running game holds; the tests
    // compare both.
    int StoredStep() { return store.GetInt("TutorialStep"); }
};

TEST_F(TutorialPlay, AFreshGameHintsAtThreeSecondsPointsAtTheFullChestAndEndsAtItsOpening) {
    Start();
    const double start = Now();
    host->RunFor(2.9);
    EXPECT_FALSE(hint().IsShown());
    EXPECT_EQ(tutorial()._tutorialStep, TutorialManager::kStepNone);
    // 2.9 s without a hint and at most 0.2 s more put its arrival close around the 3 s mark.
    ASSERT_TRUE(host->RunUntil([&] { return hint().IsShown(); }, 0.2));
    EXPECT_NEAR(Now() - start, 3.0, 0.05);
    EXPECT_EQ(HintText(), Text("TUTOR_01"));
    EXPECT_NE(HintText(), "TUTOR_01") << "a real text, not its key";
    EXPECT_EQ(StoredStep(), TutorialManager::kStepFirstHint);
    EXPECT_EQ(tutorial().arrowObject(), nullptr);

    // The gauge fills: the step moves within 0.2 s, the hint and the arrow half a second later.
    store.SetInt("Chest_FeverTapCount0", 0);
    // One short of full, so a single tap fills the gauge in place of the hundreds it would take
    // otherwise.
    chest(0)._feverTapCount = chest(0).Get_FeverTapCount_Max() - 1;
    host->Tap(kField);
    ASSERT_EQ(chest(0).state(), TreasureBox::State::Fever);
    const double full = Now();
    ASSERT_TRUE(
        host->RunUntil([&] { return tutorial()._tutorialStep == TutorialManager::kStepArrow; }, 0.25));
    EXPECT_EQ(StoredStep(), TutorialManager::kStepArrow);
    ASSERT_TRUE(host->RunUntil([&] { return tutorial().arrowObject() != nullptr; }, 0.8));
    // Up to 0.2 s until the step moves and 0.5 s until the arrow make 0.7 s; the rest is room for
    // frames.
    EXPECT_LE(Now() - full, 0.75);
    EXPECT_EQ(HintText(), Text("TUTOR_02"));
    EXPECT_TRUE(hint().IsShown());

    // Over the chest that waits, bobbing down by 0.1 and back.
    const Vector3 c = chest(0).transform().position();
    // Both start far beyond any real height, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    // The frames have to cover a whole bob, or the two extremes would not be reached. The top of
    // the movement is the arrow's offset above the chest and the bottom lies 0.1 lower.
    for (int i = 0; i < 60; ++i) {
        host->Step();
        const Vector3 a = tutorial().arrowObject()->transform().position();
        EXPECT_NEAR(a.x, c.x + tutorial()._arrowOffset.x, 1e-4);
        lowest = std::min(lowest, a.y);
        highest = std::max(highest, a.y);
    }
    EXPECT_NEAR(highest, c.y + tutorial()._arrowOffset.y, 0.01);
    EXPECT_NEAR(highest - lowest, 0.1f, 0.01);

    // The opening ends the guide and takes the arrow away.
    host->Tap(c);
    // The chest has left the fever, so the tap did open it; without this a missed tap would look
    // like a fault of the guide.
    ASSERT_NE(chest(0).state(), TreasureBox::State::Fever);
    ASSERT_TRUE(host->RunUntil([&] { return tutorial()._tutorialStep == TutorialManager::kStepDone; }, 0.25));
    // The arrow is looked for one frame after the step has changed.
    host->Step();
    EXPECT_EQ(tutorial().arrowObject(), nullptr);
    EXPECT_EQ(StoredStep(), TutorialManager::kStepDone);

    // A restart shows nothing more.
    Restart();
    // Well past the 3 s at which a new game shows its first hint, so the silence comes from the
    // stored step.
    host->RunFor(10);
    EXPECT_FALSE(hint().IsShown());
    EXPECT_EQ(tutorial().arrowObject(), nullptr);
}

TEST_F(TutorialPlay, AChestFullBeforeTheFirstHintWaitsForItAndTheSecondFollowsAFifthOfASecondLater) {
    Start();
    host->RunFor(1);
    chest(0)._feverTapCount = chest(0).Get_FeverTapCount_Max() - 1;
    host->Tap(kField);
    ASSERT_TRUE(tutorial().IsChestActive);
    // About 2.8 s since the start: the chest has been full for most of that time, yet the step may
    // not move before the first hint at 3 s.
    host->RunFor(1.8);
    EXPECT_EQ(tutorial()._tutorialStep, TutorialManager::kStepNone) << "the first hint is not skipped";
    ASSERT_TRUE(host->RunUntil([&] { return hint().IsShown(); }, 0.5));
    EXPECT_EQ(HintText(), Text("TUTOR_01"));
    EXPECT_EQ(tutorial()._tutorialStep, TutorialManager::kStepFirstHint);
    const double first = Now();
    ASSERT_TRUE(
        host->RunUntil([&] { return tutorial()._tutorialStep == TutorialManager::kStepArrow; }, 0.25));
    // The full chest is noticed 0.2 s after the first hint, and the arrow then takes its usual
    // half second.
    EXPECT_NEAR(Now() - first, 0.2, 0.02);
    ASSERT_TRUE(host->RunUntil([&] { return tutorial().arrowObject() != nullptr; }, 0.6));
    EXPECT_EQ(HintText(), Text("TUTOR_02"));
}

TEST_F(TutorialPlay, AChestOpenedInTheHalfSecondBeforeTheArrowLeavesNoArrowBehind) {
    Start({{"TutorialStep", TutorialManager::kStepFirstHint}});
    chest(0)._feverTapCount = chest(0).Get_FeverTapCount_Max() - 1;
    host->Tap(kField);
    ASSERT_TRUE(
        host->RunUntil([&] { return tutorial()._tutorialStep == TutorialManager::kStepArrow; }, 0.25));
    // The step has moved but the arrow is still half a second away, so this opening falls between
    // the two. The 2 s that follow outlast that delay, and an arrow created late would be seen.
    host->Tap(chest(0).transform().position());
    host->RunFor(2);
    EXPECT_EQ(tutorial()._tutorialStep, TutorialManager::kStepDone);
    EXPECT_EQ(tutorial().arrowObject(), nullptr);
}

TEST_F(TutorialPlay, AGameRestartedAtTheArrowStepShowsNeitherHintNorArrowAgain) {
    // The arrow step is stored as soon as it is reached, so a game that stops there starts again
    // with the guide in this state.
    Start({{"TutorialStep", TutorialManager::kStepArrow}});
    host->RunFor(4);
    EXPECT_FALSE(hint().IsShown());
    chest(0)._feverTapCount = chest(0).Get_FeverTapCount_Max() - 1;
    host->Tap(kField);
    ASSERT_EQ(chest(0).state(), TreasureBox::State::Fever);
    host->RunFor(2);
    EXPECT_FALSE(hint().IsShown());
    EXPECT_EQ(tutorial().arrowObject(), nullptr);
    host->Tap(chest(0).transform().position());
    host->RunFor(1);
    // Opening the chest does not move the guide to its end here, unlike in a run that reached the
    // arrow step itself.
    EXPECT_EQ(StoredStep(), TutorialManager::kStepArrow) << "the guide stays where it stood";
}

TEST_F(TutorialPlay, AGameRestartedAtTheFirstHintShowsTheArrowAtTheNextFullGauge) {
    // At this step the first hint is over but the arrow is still to come, so the guide goes on
    // from here after a restart.
    Start({{"TutorialStep", TutorialManager::kStepFirstHint}});
    host->RunFor(4);
    EXPECT_FALSE(hint().IsShown()) << "the first hint came already";
    chest(0)._feverTapCount = chest(0).Get_FeverTapCount_Max() - 1;
    host->Tap(kField);
    ASSERT_TRUE(host->RunUntil([&] { return tutorial().arrowObject() != nullptr; }, 1));
    EXPECT_EQ(HintText(), Text("TUTOR_02"));
}

// --- the magic-key announcement -------------------------------------------------------------

struct MagicKeyGift : TutorialPlay {
    // Five chests of a first run and the gold for the sixth, bought in the upgrade window.
    void UnlockSixth(const std::vector<std::pair<std::string, int>>& more = {}) {
        // With the chest a new game already has, these four make five. The guide is stored as done
        // so that its hints do not mix with the announcement.
        std::vector<std::pair<std::string, int>> ints = {{"Chest_Level1", 1},
                                                         {"Chest_Level2", 1},
                                                         {"Chest_Level3", 1},
                                                         {"Chest_Level4", 1},
                                                         {"TutorialStep", TutorialManager::kStepDone}};
        // Start writes the pairs in order, so a caller's value for a key listed above replaces the
        // default.
        ints.insert(ints.end(), more.begin(), more.end());
        Start(ints);
        // The upgrade window is still open when this function returns. The announcement waits for
        // it, so a test that wants to see the box must close the window first.
        ui().OnButton_Upgrade();
        host->RunFor(0.5);
        UpgradeChest& sixth = *host->Get<UpgradeChest>("Upgrade_Chest_5");
        // Gold is set to exactly the price, so the purchase succeeds without any taps.
        click()._bigInt_Gold = BigInteger(sixth._unlockCost);
        sixth.OnButton_Upgrade();
        ASSERT_EQ(store.GetInt("Chest_Level5"), 1);
    }
    GameObject& box() { return *ui()._msgBox_Unlock_MagicKey; }
    GameObject& getButton() { return box().transform().Find("Window/Button_Get")->gameObject(); }
    int Keys() { return GameRecord::Instance().MagicKey(); }
};

TEST_F(MagicKeyGift, TheAnnouncementWaitsForTheWindowsAndItsButtonGivesTheGiftOnceWhateverPressesIt) {
    UnlockSixth();
    host->RunFor(4);
    EXPECT_FALSE(box().activeSelf()) << "the upgrade window is open";
    // The gift is recorded as owed at the unlock, before anything is shown, so a quit in between
    // does not lose it.
    EXPECT_EQ(store.GetInt(PrefKeys::Tutorial_MagicKeyGift), TutorialManager::kGiftDue);
    ui().OnButton_Upgrade_Close();
    const double closed = Now();
    ASSERT_TRUE(host->RunUntil([&] { return box().activeSelf(); }, 2.5));
    EXPECT_LE(Now() - closed, 2.4);
    EXPECT_FALSE(tutorial().IsUnlockMagicKey);
    // The announcement itself counts as an open window.
    EXPECT_FALSE(ui().IsNoWindow());

    // The button hides for 3 s: the back key meanwhile gives nothing.
    const int gems = click()._gem;
    const int keys = Keys();
    EXPECT_FALSE(getButton().activeSelf());
    // The back key stands for the window's button, but while that button is hidden it must neither
    // close the box nor pay.
    host->PressBack();
    host->RunFor(0.5);
    EXPECT_TRUE(box().activeSelf());
    EXPECT_EQ(click()._gem, gems);
    ASSERT_TRUE(host->RunUntil([&] { return getButton().activeSelf(); }, 3));

    // A double press, then the back key before the window has closed: one gift.
    Button& get = *getButton().GetComponent<Button>();
    // Three presses reach the window before any frame runs. One gift is 1000 gems and 150 keys; a
    // second payment would show as 2000 and 300.
    get.Click();
    get.Click();
    host->PressBack();
    host->RunFor(0.2);
    EXPECT_FALSE(box().activeSelf());
    EXPECT_EQ(click()._gem, gems + 1000);
    EXPECT_EQ(Keys(), keys + 150);
    EXPECT_EQ(store.GetInt(PrefKeys::Tutorial_MagicKeyGift), TutorialManager::kGiftPaid);
    // Read without quitting, so the gems were written together with the gift.
    EXPECT_EQ(store.GetInt("Gem"), gems + 1000) << "saved at once";

    // Restarted, the game neither announces nor gives it again.
    Restart();
    host->RunFor(5);
    EXPECT_FALSE(box().activeSelf());
    EXPECT_EQ(click()._gem, gems + 1000);
    EXPECT_EQ(Keys(), keys + 150);
}

TEST_F(MagicKeyGift, AnAnnouncementAQuitLeftUntakenComesBackAtTheNextStartAndPaysOnce) {
    UnlockSixth();
    ui().OnButton_Upgrade_Close();
    ASSERT_TRUE(host->RunUntil([&] { return box().activeSelf(); }, 3));
    // Taken before the restart, so the final sum also shows that the gems came through it
    // unchanged and that the gift was added once.
    const int gems = click()._gem;
    Restart();
    ASSERT_TRUE(host->RunUntil([&] { return box().activeSelf(); }, 3));
    // The button's 3 s of hiding start over with the new announcement; the extra 0.1 s is slack.
    ASSERT_TRUE(host->RunUntil([&] { return getButton().activeSelf(); }, 3.1));
    getButton().GetComponent<Button>()->Click();
    host->RunFor(0.2);
    EXPECT_EQ(click()._gem, gems + 1000);
    // The gift is now stored as paid, so this start has nothing left to announce.
    Restart();
    host->RunFor(5);
    EXPECT_FALSE(box().activeSelf());
}

TEST_F(MagicKeyGift, ASixthChestAgainAfterTheGiftWasTakenAnnouncesNothing) {
    // A cloud record from before the sixth chest brought the five back; the gift stays taken.
    UnlockSixth({{std::string(PrefKeys::Tutorial_MagicKeyGift), TutorialManager::kGiftPaid}});
    // The purchase raises the flag even though the gift is already paid. Once the window is closed
    // the flag must be cleared without the box being shown, so it does not stay pending.
    EXPECT_TRUE(tutorial().IsUnlockMagicKey);
    ui().OnButton_Upgrade_Close();
    host->RunFor(5);
    EXPECT_FALSE(box().activeSelf());
    EXPECT_FALSE(tutorial().IsUnlockMagicKey);
}

}  // namespace
}  // namespace nc
