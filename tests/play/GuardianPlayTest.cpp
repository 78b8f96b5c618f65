// Guardians in the real main scene: unlocking one for gold, its time running out and its entry
// afterwards, time bought with videos, the saved guardians of the next start, fixed and movable
// guardians under the finger, the guardian dot and the developer reset.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "flow/UIManager.h"
#include "platform/Assets.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "progression/GuardianButton.h"
#include "scenes/GuardianWindow.h"
#include "support/AllocationCounter.h"
#include "support/MainGame.h"

namespace nc {
namespace {

constexpr const char* kFirstUnlock = "5000";  // guardian 0's price (data/guardians.json)

// Plays the main scene over a store filled in advance. The accessors look their object up at each
// call, so they still work after Restart, while pointers and references taken before it have to be
// fetched again.
struct GuardianPlay : RestartableMainGame {
    // Call this before any accessor: the scene reads the saved values as it opens, so they must be
    // in the store first. A null gold leaves the coin entry unwritten.
    void Start(const char* gold = nullptr, const std::vector<std::pair<std::string, int>>& ints = {},
               const std::vector<std::pair<std::string, float>>& floats = {}) {
        if (gold) store.SetString(PrefKeys::Coin, gold);
        for (auto& [key, value] : ints) store.SetInt(key, value);
        for (auto& [key, value] : floats) store.SetFloat(key, value);
        Open();
    }
    UIManager& ui() { return *host->Get<UIManager>("UI Manager"); }
    GuardianManager& manager() { return *host->Get<GuardianManager>("GuardianManager"); }
    Click& click() { return *host->Get<Click>("Click"); }
    // The entries are found by their place in the folder, so the order of its children must be the
    // order of the guardian ids.
    GuardianButton& entry(int id) {
        GameObject* folder = GuardianFolder(ui()._guardianWindow);
        return *folder->children()[static_cast<size_t>(id)]->GetComponent<GuardianButton>();
    }
    void OpenWindow() {
        ui().OnButton_Guardian();
        host->RunFor(0.6);
    }
    // Goes through the touch input at the button's place, unlike the tests that call a button's
    // handler directly.
    void Press(Button* button) { host->Tap(button->transform().position()); }
    // Counts objects by tag, so a guardian that is leaving is still included until its object is
    // removed, although Get_Guardian already returns null for it.
    int Guardians() {
        std::vector<GameObject*> all;
        host->world().FindGameObjectsWithTag("Guardian", all);
        return static_cast<int>(all.size());
    }
    // A missing dot counts as not shown, but the guardian button itself must exist, as the result
    // of Find is used unchecked.
    bool DotShown() {
        Transform* dot = host->world().Find("Button_Guardian")->transform().Find("Dot");
        return dot && dot->gameObject().activeSelf();
    }
};

TEST_F(GuardianPlay, AnUnlockedGuardianLeftAloneCountsDownTurnsRedAndLeavesForGood) {
    Start("12000");
    OpenWindow();
    GuardianButton& button = entry(0);
    EXPECT_TRUE(button._unlock->activeSelf());
    EXPECT_EQ(button._image_Icon->GetComponent<Image>()->color, (Color{0, 0, 0, 1}));
    ASSERT_TRUE(button._button_Unlock->IsInteractable());
    EXPECT_EQ(button._text_Unlock_Price->text, "5,000");

    Press(button._button_Unlock);
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(12000 - 5000));
    EXPECT_EQ(store.GetInt("Guardian_Unlock0"), 1);
    EXPECT_FALSE(button._unlock->activeSelf());
    EXPECT_FALSE(button._button_Unlock->gameObject().activeSelf());
    EXPECT_TRUE(button._button_Gem->gameObject().activeSelf());
    EXPECT_TRUE(button._button_Ad->gameObject().activeSelf());
    EXPECT_EQ(button._image_Icon->GetComponent<Image>()->color, Color::White());
    Guardian* guardian = manager().Get_Guardian(0);
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(guardian->_Type, 0);
    EXPECT_EQ(guardian->transform().position().y, -0.9f);
    // The time labels are read only after a further frame, which lets the new guardian and its
    // entry write them.
    host->Step();
    EXPECT_EQ(guardian->_text_ShowTime->text, "15:00");
    EXPECT_EQ(guardian->_text_ShowTime->color, Color::White());
    EXPECT_EQ(button._text_Time->text, "15:00");
    EXPECT_EQ(button._text_Time->color, GuardianButton::kBlue);
    EXPECT_EQ(button._text_Gem_Price->text, "10");

    const double unlockedAt = host->world().clock().TimeSeconds();
    // Of the 900 seconds, 869 whole ticks have passed after 869.5 s, which leaves 31: the last
    // value still shown in white.
    host->RunFor(869.5);
    EXPECT_EQ(guardian->_text_ShowTime->text, "00:31");
    EXPECT_EQ(guardian->_text_ShowTime->color, Color::White());
    // The 870th tick leaves 30, the first value shown in red.
    host->RunFor(1.0);
    EXPECT_EQ(guardian->_text_ShowTime->text, "00:30");
    EXPECT_EQ(guardian->_text_ShowTime->color, Guardian::kRed);
    // The entry copies the guardian's time after the guardian's own tick took its second.
    EXPECT_EQ(button._text_Time->text, Guardian::TimeText(guardian->_showTime));
    EXPECT_LE(guardian->_showTime, 30);
    EXPECT_EQ(button._text_Time->color, GuardianButton::kRed);

    // About 30 seconds are left, so 40 is only a limit. The wait ends when the object is gone, a
    // moment after its last tick, hence the upper bound of 901.5 s below.
    ASSERT_TRUE(host->RunUntil([&] { return Guardians() == 0; }, 40.0));
    const double gone = host->world().clock().TimeSeconds() - unlockedAt;
    EXPECT_GT(gone, 899.9);
    EXPECT_LT(gone, 901.5);
    EXPECT_EQ(store.GetInt("Guardian_ShowTime0"), 0) << "saved as it left";

    // The button and guardian variables belong to the closed game from here on, so the entry is
    // looked up again below.
    Restart();
    host->Step(5);
    EXPECT_EQ(Guardians(), 0) << "not put back at the next start";
    OpenWindow();
    EXPECT_TRUE(entry(0)._button_Gem->gameObject().activeSelf()) << "still unlocked";
    EXPECT_FALSE(entry(0)._unlock->activeSelf());
    EXPECT_EQ(entry(0)._text_Gem_Price->text, "10") << "the base price: it has no time left";
}

TEST_F(GuardianPlay, AnUnlockThatCannotBePaidDoesNothing) {
    // One gold short of the price of 5000.
    Start("4999");
    OpenWindow();
    GuardianButton& button = entry(0);
    EXPECT_FALSE(button._button_Unlock->IsInteractable());
    // The button is disabled, so the handler is called directly: it has to refuse by itself and
    // not rely on the button's state.
    button.OnButton_Unlock();
    EXPECT_EQ(click()._bigInt_Gold, BigInteger(4999));
    // Asks for the key and not its value, since a written 0 would also be a change to the save.
    EXPECT_FALSE(store.HasKey("Guardian_Unlock0"));
    EXPECT_EQ(Guardians(), 0);
}

TEST_F(GuardianPlay, TwoVideosForAGuardianThatLeftBringItBackForTwoHours) {
    // Unlocked but with no time saved, which is the state of a guardian whose time ran out.
    Start(nullptr, {{"Guardian_Unlock3", 1}});
    // The record is a shared instance, so the videos are counted from where its total stands now.
    const int ads = GameRecord::Instance().TotalRewardAdCount();
    OpenWindow();
    GuardianButton& button = entry(3);
    ASSERT_TRUE(button._button_Ad->gameObject().activeSelf());
    EXPECT_EQ(Guardians(), 0);
    for (int video = 0; video < 2; ++video) {
        Press(button._button_Ad);
        ASSERT_TRUE(host->RunUntil(
            [&] { return GameRecord::Instance().TotalRewardAdCount() == ads + video + 1; }, 10.0));
        // The count has risen, and one more frame runs before the next press or the checks.
        host->Step();
    }
    Guardian* guardian = manager().Get_Guardian(3);
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(guardian->_Type, 1);
    // Two videos give 7200 s. The guardian may already be ticking while the second one plays, so
    // up to ten seconds may be missing.
    EXPECT_GE(guardian->_showTime, 7190);
    EXPECT_LE(guardian->_showTime, 7200);
    EXPECT_EQ(button._showTime, guardian->_showTime);
    EXPECT_EQ(button._text_Time->text, Guardian::TimeText(guardian->_showTime));
    // A time such as 01:59:55 has eight characters, against five in 15:00.
    EXPECT_EQ(button._text_Time->text.size(), 8u) << "hours shown: " << button._text_Time->text;
    // 7190 s and more are seven full steps of 901 s: 20 + 7 x 10 gems.
    EXPECT_EQ(button._text_Gem_Price->text, "90");
}

TEST_F(GuardianPlay, GemsBuyFifteenMinutesAtTheTimePrice) {
    Start(nullptr, {{"Gem", 500}, {"Guardian_Unlock7", 1}, {"Guardian_ShowTime7", 1000}},
          {{"Guardian_PosX7", 1.0f}, {"Guardian_PosY7", -2.0f}});
    OpenWindow();
    GuardianButton& button = entry(7);
    host->RunFor(1.0);
    const int before = manager().Get_Guardian(7)->_showTime;
    // The price rises with each full 901 s left, so the guardian must still be above that.
    // Guardian 7 costs 80 gems with no time left, and one step adds 40, which gives the 120 below.
    ASSERT_GE(before, 901);
    EXPECT_EQ(button._text_Gem_Price->text, "120");
    Press(button._button_Gem);
    EXPECT_EQ(click()._gem, 380);
    // A tick may fall between the two readings, so one second either way is accepted.
    EXPECT_NEAR(manager().Get_Guardian(7)->_showTime, before + 900, 1);
    // The store is read without quitting first, so the purchase itself must have written the new
    // time. The 899 again leaves room for one tick.
    EXPECT_EQ(store.GetInt("Guardian_ShowTime7") >= before + 899, true) << "saved at once";
}

TEST_F(GuardianPlay, TimeBoughtWhileAGuardianIsLeavingBringsANewOne) {
    Start(nullptr, {{"Gem", 500}, {"Guardian_Unlock7", 1}, {"Guardian_ShowTime7", 2}},
          {{"Guardian_PosX7", 0.5f}, {"Guardian_PosY7", -1.5f}});
    OpenWindow();
    GuardianButton& button = entry(7);
    // Its last tick: it leaves, saved with no time, and is removed 0.3 s later.
    ASSERT_TRUE(host->RunUntil([&] { return Prefs::GetInt("Guardian_ShowTime7", -1) == 0; }, 4.0));
    ASSERT_EQ(Guardians(), 1) << "still standing for a moment";
    EXPECT_EQ(manager().Get_Guardian(7), nullptr) << "a leaving guardian takes no more time";
    // The wait must also stay under the 0.3 s until removal, so that the gems are paid while the
    // old guardian is still standing.
    host->RunFor(0.2);  // the gem button's next look at the wallet
    Press(button._button_Gem);
    // With no time left the price is the base one: 500 - 80 = 420.
    EXPECT_EQ(click()._gem, 420);
    Guardian* guardian = manager().Get_Guardian(7);
    ASSERT_NE(guardian, nullptr) << "the gems brought a new guardian";
    EXPECT_EQ(guardian->_showTime, 900);
    EXPECT_EQ(button._showTime, 900);
    // The default of -1 tells a missing key from a saved 0.
    EXPECT_EQ(Prefs::GetInt("Guardian_ShowTime7", -1), 900) << "saved at once over the leaving one's 0";
    // Long enough for the old object to be removed. The same pointer afterwards shows that its
    // removal did not take the new guardian out of the manager.
    host->RunFor(1.0);
    EXPECT_EQ(Guardians(), 1) << "the new one stays when the old one is removed";
    EXPECT_EQ(manager().Get_Guardian(7), guardian);
}

TEST_F(GuardianPlay, SavedGuardiansComeBackAtTheirPlacesWithTheirTime) {
    // No unlock is saved for these three, so the time alone decides: 2 and 6 have some and return,
    // 5 has none and stays away.
    Start(nullptr, {{"Guardian_ShowTime2", 300}, {"Guardian_ShowTime5", 0}, {"Guardian_ShowTime6", 50}},
          {{"Guardian_PosX2", 1.25f}, {"Guardian_PosY2", -2.0f}});
    EXPECT_EQ(Guardians(), 2);
    Guardian* two = manager().Get_Guardian(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->transform().position().x, 1.25f);
    EXPECT_EQ(two->transform().position().y, -2.0f);
    // Up to three seconds may have ticked away while the scene opened.
    EXPECT_GE(two->_showTime, 297);
    EXPECT_EQ(manager().Get_Guardian(5), nullptr);
    Guardian* six = manager().Get_Guardian(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->_Type, 3) << "the type by the fixed table";
    EXPECT_EQ(six->transform().position().y, -0.9f) << "no saved place: a fresh one";
    EXPECT_LE(std::abs(six->transform().position().x), 2.6f);

    host->RunFor(10.0);
    Restart();
    two = manager().Get_Guardian(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->transform().position().x, 1.25f);
    // From 300, the ten seconds played and about two for opening leave 288.
    EXPECT_NEAR(two->_showTime, 288, 2) << "the time left when the game closed";
    // Guardian 6 began without a saved place; after the restart the store holds the very place
    // where it stands.
    EXPECT_EQ(store.GetFloat("Guardian_PosX6"), manager().Get_Guardian(6)->transform().position().x);
}

TEST_F(GuardianPlay, FixedGuardiansStayPutAndPassAPressAsATap) {
    Start(nullptr, {{"IsGuardianMove", 0}, {"Guardian_ShowTime1", 500}},
          {{"Guardian_PosX1", -2.2f}, {"Guardian_PosY1", -2.3f}});
    EXPECT_EQ(manager()._Is_GuardianMove, 0);
    Guardian* g = manager().Get_Guardian(1);
    ASSERT_NE(g, nullptr);
    // A copy of the place, compared exactly at the end: a fixed guardian may not shift at all.
    const Vector3 at = g->transform().position();
    const BigInteger tap = click().GetGoldPerClick();
    ASSERT_GT(tap, BigInteger(0));
    const BigInteger before = click()._bigInt_Gold;
    // The finger goes down on the guardian, slides away and lifts elsewhere, the gesture that
    // would drag a movable one.
    host->TouchDown(at);
    host->Step();
    host->TouchMove({1.0f, -1.6f, 0});
    host->Step(3);
    host->TouchUp({1.0f, -1.6f, 0});
    host->Step();
    EXPECT_EQ(g->transform().position().x, at.x);
    EXPECT_EQ(g->transform().position().y, at.y);
    EXPECT_EQ(click()._bigInt_Gold, before + tap) << "one tap's gold, paid once";
}

TEST_F(GuardianPlay, MovableGuardiansFollowTheFingerWithinTheLowerField) {
    // IsGuardianMove is left out of the store, so this also checks that guardians are movable by
    // default.
    Start(nullptr, {{"Guardian_ShowTime1", 500}}, {{"Guardian_PosX1", -2.2f}, {"Guardian_PosY1", -2.3f}});
    EXPECT_EQ(manager()._Is_GuardianMove, 1);
    Guardian* g = manager().Get_Guardian(1);
    ASSERT_NE(g, nullptr);
    const BigInteger before = click()._bigInt_Gold;
    // Each row is the finger's goal and the place the guardian should end at. It is held to x from
    // -2.5 to 2.5 and y from -2.5 to -0.9, so (3, 0) ends at (2.5, -0.9), while (0.4, -1.7) lies
    // inside and is kept.
    const struct {
        Vector3 to;
        float x, y;
    } drags[] = {
        {{3.0f, 0.0f, 0}, 2.5f, -0.9f}, {{-3.0f, -4.0f, 0}, -2.5f, -2.5f}, {{0.4f, -1.7f, 0}, 0.4f, -1.7f}};
    for (const auto& d : drags) {
        // Each drag starts where the last one ended, so the place to touch is read from the
        // guardian.
        host->TouchDown(g->transform().position());
        host->Step();
        // The finger passes the halfway point first; from (-2.2, -2.3) to (3, 0) that is (0.4,
        // -1.15).
        host->TouchMove((g->transform().position() + d.to) * 0.5f);
        host->Step();
        host->TouchMove(d.to);
        host->Step();
        // Checked before the finger lifts, as the release sets the scale back.
        EXPECT_EQ(g->transform().localScale().x, Guardian::kDragScale);
        host->TouchUp(d.to);
        host->Step();
        EXPECT_NEAR(g->transform().position().x, d.x, 1e-4f) << d.to.x << ", " << d.to.y;
        EXPECT_NEAR(g->transform().position().y, d.y, 1e-4f) << d.to.x << ", " << d.to.y;
        EXPECT_EQ(g->transform().localScale().x, Guardian::kRestScale);
    }
    EXPECT_EQ(click()._bigInt_Gold, before) << "a press on a movable guardian pays nothing";

    host->Quit();
    // The third drag ended at x 0.4, and closing the game stored it.
    EXPECT_NEAR(store.GetFloat("Guardian_PosX1"), 0.4f, 1e-4f) << "the new place is saved";
    // Fixing them in the settings reaches the manager at once.
    ui().OnToggle_GuardianMove(false);
    EXPECT_EQ(manager()._Is_GuardianMove, 0);
    EXPECT_EQ(store.GetInt("IsGuardianMove"), 0);
}

TEST_F(GuardianPlay, TheGuardianDotLightsWhileAnUnlockIsAffordable) {
    // Exactly the price, so the dot must count equal gold as enough.
    Start(kFirstUnlock);
    // The dot is polled twice a second, so 0.6 s holds at least one poll.
    host->RunFor(0.6);
    EXPECT_TRUE(DotShown());
    entry(0).OnButton_Unlock();
    host->RunFor(0.6);
    EXPECT_FALSE(DotShown()) << "the next unlock costs more than is left";
}

TEST_F(GuardianPlay, TheDeveloperResetLeavesTenSecondsAndLocksTheFirstEntries) {
    Start(nullptr, {{"Guardian_Unlock0", 1},
                    {"Guardian_Unlock1", 1},
                    {"Guardian_Unlock4", 1},
                    {"Guardian_ShowTime0", 500},
                    {"Guardian_ShowTime4", 900}});
    // This count sets which entries are locked again. With two guardians standing, ids 0 and 1 are
    // locked, although 1 is not on the field, and 4 keeps its unlock although it is.
    ASSERT_EQ(Guardians(), 2);
    manager().Cheat_ResetGuardian();
    EXPECT_EQ(manager().Get_Guardian(0)->_showTime, 10);
    EXPECT_EQ(manager().Get_Guardian(4)->_showTime, 10);
    EXPECT_EQ(store.GetInt("Guardian_Unlock0"), 0);
    EXPECT_EQ(store.GetInt("Guardian_Unlock1"), 0);
    EXPECT_EQ(store.GetInt("Guardian_Unlock4"), 1) << "only ids below the count of guardians on the field";
    // Ten seconds of time, then the moment a leaving guardian still stands.
    host->RunFor(11.5);
    EXPECT_EQ(Guardians(), 0);
}

TEST_F(GuardianPlay, EveryPictureOfTheWindowAndTheGuardiansIsDrawn) {
    Start(nullptr, {{"Guardian_ShowTime0", 100}, {"Guardian_ShowTime7", 100}, {"Guardian_Unlock0", 1}});
    OpenWindow();
    std::vector<Image*> images;
    ui()._guardianWindow->GetComponentsInChildren(images, true);
    std::vector<SpriteRenderer*> sprites;
    for (int id : {0, 7}) manager().Get_Guardian(id)->gameObject().GetComponentsInChildren(sprites, true);
    std::vector<std::string> names;
    for (Image* image : images) names.push_back(image->sprite);
    for (SpriteRenderer* sprite : sprites) names.push_back(sprite->sprite);
    // Without a minimum the loop below would also pass if hardly any pictures had been collected.
    EXPECT_GT(names.size(), 60u);
    for (const std::string& name : names) {
        // A picture without a sprite name has no file to look for.
        if (name.empty()) continue;
        EXPECT_TRUE(Assets::Exists("art/" + name + ".svg") || Assets::Exists("art/" + name + ".png")) << name;
    }
}

TEST_F(GuardianPlay, GuardiansCountingDownAndShootingAllocateNothingBetweenTheTimedRefreshes) {
    Start(nullptr, {{"Guardian_ShowTime6", 800}, {"Guardian_ShowTime7", 800}},
          {{"Guardian_PosX6", -1.0f},
           {"Guardian_PosY6", -2.0f},
           {"Guardian_PosX7", 1.0f},
           {"Guardian_PosY7", -2.0f}});
    // Something tagged as an enemy in both ranges; the shells reach it, burst and go back. (The
    // heavier kinds: their burst's pool is in this file, while the single bolt's hit burst
    // belongs to the enemies.)
    GameObject* target = host->world().CreateObject("NPC_Dummy");
    target->SetTag("NPC");
    // The waves have their own allocation test; here only the guardians and their shells count.
    if (GameObject* waves = host->world().Find("NPC Manager")) waves->SetActive(false);
    // Midway between the guardians at x -1 and 1, about 1.12 units from each.
    target->transform().SetPosition({0, -1.5f, 0});
    host->Step(600);  // the pools and the reused lists have grown
    // Makes sure a guardian is really aiming; otherwise the frames measured below could pass
    // without a shot.
    ASSERT_TRUE(manager().Get_Guardian(6)->_target);
    constexpr int kFrames = 600;
    // Counts frames that allocate, not allocations, so a refresh that allocates several times in
    // one frame counts once.
    int allocating = 0;
    for (int i = 0; i < kFrames; ++i) {
        // Only the step lies between the two readings, so the test's own allocations stay out of
        // the count.
        const size_t before = test::AllocationCount();
        host->Step(1);
        if (test::AllocationCount() != before) ++allocating;
    }
    // As on a field without guardians: one idle-gold tick and two dot polls a second.
    EXPECT_LE(allocating, kFrames / 60 + 1 + kFrames / 30 + 1);
}

}  // namespace
}  // namespace nc
