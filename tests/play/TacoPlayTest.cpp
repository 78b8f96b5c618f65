// The taco in the real main scene: it comes only once six of the first nine chests are levelled,
// one stands at a time, and a press sends one spark to each chest, each gone half a second after
// it lands, paying nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/MagicTaco.h"
#include "field/TacoManager.h"
#include "flow/UIManager.h"
#include "platform/Animator.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Each test gets its own headless host, whose clock moves only as the test runs frames, so minutes
// of waiting need no real time. Start puts chest levels in the store and opens the main scene, and
// has to run before the other helpers. The tests then advance time, press the taco and compare
// what the manager, the taco and the scene's objects report.
struct TacoPlay : ::testing::Test {
    HeadlessHost host;

    // The first `chests` slots levelled, then the main scene.
    void Start(int chests) {
        // Written before the scene opens, so the game loads with these levels in place; Start(6)
        // fills Chest_Level0 to Chest_Level5.
        for (int i = 0; i < chests; ++i) host.store().SetInt("Chest_Level" + std::to_string(i), 1);
        ASSERT_TRUE(OpenMainScene(host));
    }
    TacoManager& manager() { return *host.Get<TacoManager>("TacoManager"); }
    int TacosOnField() {
        int n = 0;
        // Counted from the scene's active roots and not from the manager's pointer, so a second
        // taco the manager did not know of would still show.
        for (const auto& root : host.world().roots())
            if (root->activeInHierarchy() && root->GetComponent<MagicTaco>()) ++n;
        return n;
    }
    double Now() { return host.world().clock().TimeSeconds(); }
};

TEST_F(TacoPlay, FiveChestsNeverBringATacoAndTheTimerDoesNotMakeOneForThem) {
    Start(5);
    EXPECT_EQ(TacoManager::ChestCount(), 5);
    // More than four times the longest wait of 240 s.
    host.RunFor(1000);
    EXPECT_EQ(TacosOnField(), 0);
    EXPECT_EQ(manager().Taco(), nullptr);
}

TEST_F(TacoPlay, SixChestsBringOneTacoAfterThreeToFourMinutesAndNeverASecondBesideIt) {
    Start(6);
    const double start = Now();
    host.RunFor(179.5);
    EXPECT_EQ(TacosOnField(), 0) << "the timer waits at least its 180 s";
    // With the 179.5 s already run this reaches 240.5 s, just past the longest wait.
    ASSERT_TRUE(host.RunUntil([&] { return TacosOnField() == 1; }, 61));
    const double came = Now() - start;
    EXPECT_GE(came, 179.9);
    EXPECT_LT(came, 240.1);
    MagicTaco* taco = manager().Taco();
    ASSERT_NE(taco, nullptr);
    EXPECT_NE(taco->gameObject().name().find("Taco"), std::string::npos) << "the simulator finds it by name";
    EXPECT_EQ(taco->state, MagicTaco::kStateStanding);
    const Vector3 at = taco->transform().position();

    // Later timers find it standing and make no other; pressing it does not send it away.
    host.Tap(at);
    host.RunFor(1000);
    EXPECT_EQ(TacosOnField(), 1);
    // The count alone would also pass if the taco had been swapped for a new one; the same pointer
    // rules that out.
    EXPECT_EQ(manager().Taco(), taco);
    EXPECT_EQ(taco->transform().position(), at) << "it stands still";
}

TEST_F(TacoPlay, APressSendsOneSparkToEachChestThatIsGoneHalfASecondAfterItLandsAndPaysNothing) {
    Start(6);
    ASSERT_TRUE(host.RunUntil([&] { return manager().Taco() != nullptr; }, 241));
    host.Step(2);
    MagicTaco& taco = *manager().Taco();
    const std::vector<TreasureBox*>& chests = host.Get<ChestData>("ChestData")->_chests;
    // The checks below pair spark i with chest i, so the two lists must match in length.
    ASSERT_EQ(taco._transform_Chests.size(), chests.size());

    Click& click = *host.Get<Click>("Click");
    GameRecord& record = GameRecord::Instance();
    // Copied before the press, to compare once the sparks are gone.
    const BigInteger gold = click._bigInt_Gold;
    const int gems = click._gem;
    const int keys = record.MagicKey();
    const int taps = record.TotalTapCount();
    const int fever = chests[0]->_feverTapCount;

    const Vector3 p = taco.transform().position();
    // Down and up are split by one frame, so the clock can be read on the frame of the press, from
    // which flight times are measured.
    host.TouchDown(p);
    host.Step();
    const double pressed = Now();  // the frame of the press
    host.TouchUp(p);
    EXPECT_EQ(manager().TacosTapped(), 1);
    Animator& look = *taco.gameObject().GetComponent<Animator>();
    // The animator may or may not have consumed the trigger by now, so either sign of the burst
    // counts.
    EXPECT_TRUE(look.IsTriggerSet(MagicTaco::kBurstTrigger) || look.IsInState(MagicTaco::kBurstState));
    const std::vector<MagicTaco::Spark> shower = taco.lastShower();
    ASSERT_EQ(shower.size(), chests.size()) << "one spark per chest";
    for (const MagicTaco::Spark& s : shower) {
        ASSERT_TRUE(s.effect);
        EXPECT_GE(s.flightSeconds, MagicTaco::kFlightMinSeconds);
        EXPECT_LE(s.flightSeconds, MagicTaco::kFlightMaxSeconds);
        EXPECT_EQ(s.effect->gameObject().name().find("Taco"), std::string::npos)
            << "a spark is not pressed as a taco";
    }

    // Follow each spark: it ends on its own chest and is gone d + 0.5 s after the press.
    std::vector<bool> landed(shower.size(), false);
    // -1 means not yet seen gone; only the first frame that finds the effect missing writes a
    // time.
    std::vector<double> gone(shower.size(), -1);
    // Has to outlast the longest flight plus the linger; a spark still present at the end keeps -1
    // and fails the lower bound below.
    while (Now() - pressed < 2.0) {
        host.Step();
        const double t = Now() - pressed;
        for (size_t i = 0; i < shower.size(); ++i) {
            const MagicTaco::Spark& s = shower[i];
            if (s.effect) {
                // The millisecond keeps rounding from judging a spark on its landing frame: a 0.8
                // s flight is checked from 0.801 s until the effect goes at about 1.3 s.
                if (t >= s.flightSeconds + 1e-3) {
                    const Vector3 c = chests[i]->transform().position();
                    const Vector3 e = s.effect->transform().position();
                    EXPECT_NEAR(e.x, c.x, 1e-4) << "spark " << i;
                    EXPECT_NEAR(e.y, c.y, 1e-4) << "spark " << i;
                    landed[i] = true;
                }
            } else if (gone[i] < 0) {
                gone[i] = t;
            }
        }
    }
    const double frame = host.stepSeconds();
    for (size_t i = 0; i < shower.size(); ++i) {
        // Without this, a spark that vanished in flight would skip the position checks unnoticed.
        EXPECT_TRUE(landed[i]) << "spark " << i;
        EXPECT_GE(gone[i], shower[i].flightSeconds + MagicTaco::kLingerSeconds - 1e-6) << "spark " << i;
        // Removal is noticed only at frame steps, hence two frames of slack: at 60 frames a
        // second, about 0.033 s.
        EXPECT_LE(gone[i], shower[i].flightSeconds + MagicTaco::kLingerSeconds + 2 * frame) << "spark " << i;
    }

    EXPECT_EQ(click._bigInt_Gold, gold);
    EXPECT_EQ(click._gem, gems);
    EXPECT_EQ(record.MagicKey(), keys);
    EXPECT_EQ(record.TotalTapCount(), taps) << "a press on the taco is no tap of the field";
    EXPECT_EQ(chests[0]->_feverTapCount, fever);
    EXPECT_TRUE(look.IsInState(MagicTaco::kIdleState)) << "the burst ends in the idle wobble";
}

TEST_F(TacoPlay, APressThroughAnOpenWindowSendsNoSparks) {
    Start(6);
    ASSERT_TRUE(host.RunUntil([&] { return manager().Taco() != nullptr; }, 241));
    MagicTaco& taco = *manager().Taco();
    host.Get<UIManager>("UI Manager")->OnButton_Mission();
    host.RunFor(0.6);
    host.Tap(taco.transform().position());
    // No sparks and no counted tap together show that the press never reached the taco.
    EXPECT_TRUE(taco.lastShower().empty());
    EXPECT_EQ(manager().TacosTapped(), 0);
}

}  // namespace
}  // namespace nc
