// The birds on the real main scene: their timers on the scene's clock, a tap that brings one
// down and opens the reward window, the plain and the video rewards paid through the real
// wallet, UI manager, game manager and advert stand-ins, and the back key.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CurrencyConverter.h"
#include "core/GameRecord.h"
#include "economy/AutoGold.h"
#include "economy/Click.h"
#include "field/Bird.h"
#include "field/BirdManager.h"
#include "flow/RewardedVideoSource.h"
#include "flow/UIManager.h"
#include "platform/FakeOnlineServices.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/IAdverts.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// The tests write a save, open the main scene, bring a bird or an offer into play, and compare the
// wallet before and after. Start must come first, since it fills the pointers the other helpers
// use. Send and SendToMiddle clone the manager's bird templates and so skip the timers, while
// Offer skips the birds altogether and opens the reward window directly. From there an offer is
// taken by its plain button, its video button or the back key. Random draws are made repeatable by
// seeding just before them, and the tests of ranges run many seeds to reach all the outcomes.
class BirdPlay : public ::testing::Test {
protected:
    // The saved values the game starts from; chests levelled by their slot.
    void Start(std::initializer_list<int> levelledChests,
               std::vector<std::pair<std::string, int>> ints = {}) {
        // All nine chests are set to 0 first, so the number of levelled chests is exactly the list
        // given: {0, 1} leaves seven at 0. The store must be filled before the scene opens, as the
        // game starts from it.
        for (int i = 0; i < 9; ++i) host.store().SetInt("Chest_Level" + std::to_string(i), 0);
        for (int i : levelledChests) host.store().SetInt("Chest_Level" + std::to_string(i), 1);
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        // A failed ASSERT leaves Start but not the test that called it.
        ASSERT_TRUE(OpenMainScene(host));
        birds = host.Get<BirdManager>("BirdManager");
        click = host.Get<Click>("Click");
        ui = host.Get<UIManager>("UI Manager");
        ASSERT_NE(birds, nullptr);
        ASSERT_NE(click, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(birds->_window_RewardGem, nullptr);
        // The bird manager must pay into the same wallet the tests read, or the before and after
        // comparisons would say nothing.
        EXPECT_EQ(birds->_click, click);
        EXPECT_EQ(birds->_autoGold, host.Get<AutoGold>("AutoGold"));
    }
    // A bird of the kind, as its timer sends it; it takes its place at its first frame.
    Bird* Send(bool gem) {
        GameObject* o =
            host.world().Instantiate(gem ? *birds->_template_GemBird : *birds->_template_GoldBird);
        // Without this frame the bird has not yet taken its place, and a position set by a test
        // could be overwritten.
        host.Step(1);
        return o->GetComponent<Bird>();
    }
    // A bird flying in the middle of the field, where a finger reaches it.
    Bird* SendToMiddle(bool gem) {
        Bird* bird = Send(gem);
        const Vector3 p = bird->transform().position();
        // Only the sideways position changes; the bird keeps the height it took in its first
        // frame.
        bird->transform().SetPosition({0, p.y, 0});
        return bird;
    }
    void TapBird(const Bird& bird) {
        host.Tap(bird.transform().position());
        // One more frame lets the effects of the tap show before the caller checks them.
        host.Step(1);
    }
    // Opens the window on an offer of its own, as a downed bird does, and lets it scale in.
    void Offer(bool gem, int gems = 40, int gold = 5000) {
        // Only the amount of the chosen kind is used. No bird is downed on this way, so
        // birdsDowned() stays as it was.
        if (gem)
            birds->Show_GemWindow(gems);
        else
            birds->Show_GoldWindow(BigInteger(gold));
        host.RunFor(0.4);
    }
    bool WindowShown() const { return birds->_window_RewardGem->activeSelf(); }
    // The name must be a direct child of "Window" inside the reward window; the result of Find is
    // used without a check.
    GameObject& Part(const char* name) const {
        return birds->_window_RewardGem->transform().Find(std::string("Window/") + name)->gameObject();
    }
    // The path may go deeper than one level, as in "Gem/Button_Reward_Gem", and must end at an
    // object with a Button.
    Button& WindowButton(const char* path) const {
        return *birds->_window_RewardGem->transform()
                    .Find(std::string("Window/") + path)
                    ->gameObject()
                    .GetComponent<Button>();
    }
    bool VideoReady() {
        // The advert object is looked up again in each frame, because it may not exist yet or its
        // video may still be loading. The run stops as soon as a video is ready and gives up after
        // 5 s.
        return host.RunUntil(
            [&] {
                GameObject* o = host.world().Find("AdMobManager");
                return o && o->GetComponent<RewardedVideoSource>() &&
                       o->GetComponent<RewardedVideoSource>()->IsVideoReady();
            },
            5.0);
    }
    // The gem birds that came in `seconds`, by the second each appeared.
    std::vector<double> GemArrivals(double seconds) {
        std::vector<double> at;
        // A bird is noted on the frame it appears, not on each frame it flies, so one bird gives
        // one entry. Two gem birds in the air together would count as one, but a flight of at most
        // 9.3 s is far shorter than the 180 s between them.
        bool flying = false;
        const double end = host.world().clock().TimeSeconds() + seconds;
        while (host.world().clock().TimeSeconds() < end) {
            host.Step(1);
            const bool now = host.world().Find("Bird_Gem(Clone)") != nullptr;
            if (now && !flying) at.push_back(host.world().clock().TimeSeconds());
            flying = now;
        }
        return at;
    }

    HeadlessHost host;
    BirdManager* birds = nullptr;
    Click* click = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(BirdPlay, WithTwoChestsLevelledNoBirdComes) {
    Start({0, 1});
    // 1300 s is longer than five of the longest gem waits (5 * 239 = 1195), so a running timer
    // would have shown itself. The next check covers the gold birds too.
    EXPECT_TRUE(GemArrivals(1300).empty());
    EXPECT_EQ(birds->birdsSeen(), 0u);
}

TEST_F(BirdPlay, WithThreeChestsAGemBirdComesEvery180To239Seconds) {
    Start({0, 1, 2});
    const double opened = host.world().clock().TimeSeconds();
    const std::vector<double> at = GemArrivals(2000);
    // Even if every wait were the longest, 8 * 239 = 1912 s still fits in the 2000 s.
    ASSERT_GE(at.size(), 8u);
    double previous = opened - 2.0 / 60;  // the timers started two frames before the scene opened
    std::set<int> gaps;
    for (double t : at) {
        // The gaps run from one arrival to the next. The tolerance of 0.05 s is three frames at 60
        // per second.
        EXPECT_GE(t - previous, 180.0 - 0.05) << "at " << t;
        EXPECT_LE(t - previous, 239.0 + 0.05) << "at " << t;
        // The cast drops the fraction, so waits are told apart by whole seconds.
        gaps.insert(static_cast<int>(t - previous));
        previous = t;
    }
    EXPECT_GT(gaps.size(), 3u) << "each wait draws its own jitter";
    EXPECT_GE(birds->birdsSeen(), at.size()) << "gold birds come too";
}

TEST_F(BirdPlay, ABirdNotTappedFliesOffWithNoReward) {
    Start({0, 1, 2});
    const int gems = click->_gem;
    const BigInteger gold = click->_bigInt_Gold;
    Bird* bird = Send(true);
    // The handle turns false once the object is destroyed, so the wait below does not touch the
    // bird's pointer, which is dead by then.
    const ObjectHandle handle = bird->gameObject().handle();
    EXPECT_TRUE(host.RunUntil([&] { return !handle; }, 12.0)) << "gone within its flight of at most 9.3 s";
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(click->_gem, gems);
    EXPECT_EQ(click->_bigInt_Gold, gold);
    EXPECT_EQ(birds->birdsDowned(), 0u);
}

TEST_F(BirdPlay, ATapDownsTheBirdWhichFallsAndLeavesHalfASecondLater) {
    Start({0, 1, 2});
    Bird* bird = SendToMiddle(true);
    const ObjectHandle handle = bird->gameObject().handle();
    // The bird stays alive for half a second after the tap, which is why its state can still be
    // read through the pointer.
    TapBird(*bird);
    EXPECT_EQ(bird->state, Bird::kStateDone);
    EXPECT_EQ(birds->birdsDowned(), 1u);
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(Part("Gem").activeSelf());
    EXPECT_FALSE(Part("Gold").activeSelf());
    EXPECT_EQ(birds->_text_GemReward->text, "x " + std::to_string(birds->_gemCount));
    // The window scales in from a tenth.
    EXPECT_LT(birds->_window_RewardGem->transform().localScale().x, 1.0f);
    // 0.4 s keeps within the half second the bird has left; the 0.15 s further on goes past it.
    host.RunFor(0.4);
    EXPECT_FLOAT_EQ(birds->_window_RewardGem->transform().localScale().x, 1.0f);
    EXPECT_TRUE(handle) << "still falling";
    host.RunFor(0.15);
    EXPECT_FALSE(handle) << "destroyed 0.5 s after the tap";
}

TEST_F(BirdPlay, ASecondTapInTheBirdsLastHalfSecondIsIgnored) {
    Start({0, 1, 2});
    Bird* bird = SendToMiddle(true);
    const ObjectHandle handle = bird->gameObject().handle();
    TapBird(*bird);
    const int offer = birds->_gemCount;
    host.RunFor(0.2);
    ASSERT_TRUE(handle) << "still falling";
    for (uint64_t seed = 1; seed < 4; ++seed) {
        // A redraw could give the same one of the three possible amounts by chance, so the tap is
        // tried under three seeds.
        Random::InitState(seed);  // a second offer would draw again
        TapBird(*bird);
    }
    EXPECT_EQ(birds->birdsDowned(), 1u);
    EXPECT_EQ(birds->_gemCount, offer);
}

TEST_F(BirdPlay, ATapOnABirdThroughTheOpenWindowIsIgnored) {
    Start({0, 1, 2});
    Offer(true);
    // A gold bird against a gem offer, so a tap that got through would swap the part shown as well
    // as the amount.
    Bird* bird = Send(false);
    // Under the window's panel.
    bird->transform().SetPosition(birds->_window_RewardGem->transform().position());
    TapBird(*bird);
    EXPECT_EQ(bird->state, Bird::kStateFlying);
    EXPECT_EQ(birds->birdsDowned(), 0u);
    EXPECT_TRUE(Part("Gem").activeSelf());
    EXPECT_EQ(birds->_gemCount, 40);
}

TEST_F(BirdPlay, ABirdDownedWhileTheWindowShowsReplacesTheOffer) {
    Start({0, 1, 2});
    TapBird(*SendToMiddle(true));
    const int gemOffer = birds->_gemCount;
    ASSERT_TRUE(Part("Gem").activeSelf());
    host.RunFor(0.5);
    TapBird(*SendToMiddle(false));  // the birds fly below the window
    EXPECT_EQ(birds->birdsDowned(), 2u);
    EXPECT_TRUE(Part("Gold").activeSelf());
    EXPECT_FALSE(Part("Gem").activeSelf());
    ASSERT_GT(birds->_goldCount, BigInteger(0));
    // Both balances are read after the second bird, so the differences below come from the one
    // take.
    const int gems = click->_gem;
    const BigInteger gold = click->_bigInt_Gold;
    WindowButton("Gold/Button_Reward_Gold").Click();
    host.RunFor(0.1);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(click->_gem, gems) << "the gem offer of " << gemOffer << " was replaced";
    // The plain take pays the offer passed through Make_SimpleDigit with 4, not the raw offer, so
    // the expected value goes through the same call.
    EXPECT_EQ(click->_bigInt_Gold - gold, CurrencyConverter::Make_SimpleDigit(birds->_goldCount, 4));
}

TEST_F(BirdPlay, GemOffersByRebirths) {
    struct Case {
        int rebirths;
        std::set<int> offers;
    };
    Start({0, 1, 2});
    // Each rebirth adds ten to the three amounts: 3 rebirths give 30 + 3 * 10 = 60 as the lowest,
    // 8 give 110. With 25 the amounts are those of 8, so the rise has stopped by then.
    for (const Case& c : {Case{0, {30, 40, 50}}, Case{3, {60, 70, 80}}, Case{8, {110, 120, 130}},
                          Case{25, {110, 120, 130}}}) {
        SCOPED_TRACE(c.rebirths);
        // Changed while the scene runs: the count is read when an offer is made, not when the
        // scene opens.
        Prefs::SetInt("TotalRebirthCount", c.rebirths);
        std::set<int> seen;
        // Sixty draws are plenty for three amounts to turn up, and comparing whole sets then fails
        // on a missing amount as well as on a foreign one.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            Random::InitState(seed);
            TapBird(*SendToMiddle(true));
            seen.insert(birds->_gemCount);
            EXPECT_EQ(birds->_text_GemReward->text, "x " + std::to_string(birds->_gemCount));
        }
        EXPECT_EQ(seen, c.offers);
        // Lets the birds downed in this round fall and leave before the next.
        host.RunFor(1);
    }
}

TEST_F(BirdPlay, WithSevenRebirthsOrMoreTheGoldFactorRunsFrom720To1020) {
    // The skill level gives the player gold per second, without which that half of the formula
    // would be zero and go untested.
    Start({0, 1, 2}, {{"Skill_Level_01", 1}});
    const BigInteger perTap = click->GetGoldPerClick_Basic();
    const BigInteger perSec = host.Get<AutoGold>("AutoGold")->GetGoldPerSec_Basic();
    ASSERT_GT(perSec, BigInteger(0)) << "both shares count";
    // An offer is a whole factor times this unit. With 1 gold per tap and 2 per second the unit is
    // 1 * 8 + 2 * 10 = 28, and the factor 720 would offer 20160.
    const BigInteger unit = perTap * 8 + perSec * 10;
    for (int rebirths : {7, 20}) {
        SCOPED_TRACE(rebirths);
        Prefs::SetInt("TotalRebirthCount", rebirths);
        // Both start outside the expected range, on the wrong side, so the first draw replaces
        // them.
        BigInteger low(1000000), high(0);
        for (uint64_t seed = 1; seed <= 800; ++seed) {
            Random::InitState(seed);
            // Draws a new offer directly, with no bird or window needed.
            birds->Reward_Gold();
            const BigInteger a = birds->_goldCount / unit;
            // Division drops a remainder, so multiplying back proves that the offer is an exact
            // multiple of the unit.
            ASSERT_EQ(a * unit, birds->_goldCount);
            if (a < low) low = a;
            if (high < a) high = a;
        }
        // The ends must be reached exactly, so the number of seeds has to be large enough to draw
        // both. The seeds are fixed, so a given build repeats the same result.
        EXPECT_EQ(low, BigInteger(720));
        EXPECT_EQ(high, BigInteger(1020));
    }
}

TEST_F(BirdPlay, TheBackKeyTakesTheRewardOnOffer) {
    Start({0, 1, 2});
    TapBird(*SendToMiddle(true));
    EXPECT_FALSE(ui->IsNoWindow()) << "the window counts";
    const int gems = click->_gem;
    const int offer = birds->_gemCount;
    host.PressBack();
    host.RunFor(0.2);
    EXPECT_FALSE(WindowShown());
    // The key takes the plain reward, not the multiplied one of the video.
    EXPECT_EQ(click->_gem, gems + offer);
    EXPECT_TRUE(ui->IsNoWindow());
    host.RunFor(0.5);
    // A missing dialogue object counts as closed; the test is for one that exists and is active.
    EXPECT_FALSE(host.world().Find("Window_GameQuit") && host.world().Find("Window_GameQuit")->activeSelf())
        << "the press that closed the window opened no quit dialogue";

    // A gold offer goes the same way, and pays no gems.
    birds->Show_GoldWindow(BigInteger(5000));
    host.RunFor(0.4);
    const BigInteger gold = click->_bigInt_Gold;
    host.PressBack();
    host.RunFor(0.2);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(click->_bigInt_Gold - gold, BigInteger(5000));
    EXPECT_EQ(click->_gem, gems + offer);
}

TEST_F(BirdPlay, ATakePressedTwicePaysOnce) {
    Start({0, 1, 2});
    Offer(true);
    const int gems = click->_gem;
    WindowButton("Gem/Button_Reward_Gem").Click();
    // No frame runs between the two clicks, so the first must use up the offer at once and not
    // when the window closes.
    WindowButton("Gem/Button_Reward_Gem").Click();
    host.RunFor(0.2);
    EXPECT_EQ(click->_gem, gems + 40);
}

TEST_F(BirdPlay, AVideoPaysTheMultipliedRewardOnceAndThePlainOneNot) {
    struct Case {
        const char* name;
        bool gem;
        const char* button;
    };
    Start({0, 1, 2});
    for (const Case& c : {Case{"gems x 3", true, "Gem/Button_Reward_Ad_Gem"},
                          Case{"gold x 8, not cut", false, "Gold/Button_Reward_Ad_Gold"}}) {
        SCOPED_TRACE(c.name);
        // Asked again in each round, because a video button does nothing while no video is ready.
        ASSERT_TRUE(VideoReady());
        Offer(c.gem, 40, 123456);
        const int gems = click->_gem;
        const BigInteger gold = click->_bigInt_Gold;
        // The count of rewarded videos rises when a reward is paid, so it serves as the signal to
        // wait for.
        const int paid = GameRecord::Instance().TotalRewardAdCount();
        WindowButton(c.button).Click();
        EXPECT_FALSE(WindowShown());
        ASSERT_TRUE(host.RunUntil([&] { return GameRecord::Instance().TotalRewardAdCount() > paid; }, 10.0));
        // Waits on after the payment so that a second one arriving late would be seen.
        host.RunFor(5);
        EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), paid + 1);
        if (c.gem) {
            // 40 * 3 = 120.
            EXPECT_EQ(click->_gem, gems + 120);
            EXPECT_EQ(click->_bigInt_Gold, gold);
        } else {
            // 123456 * 8 = 987648 to the last digit, whereas the plain take would go through
            // Make_SimpleDigit.
            EXPECT_EQ(click->_bigInt_Gold - gold, BigInteger(987648));
            EXPECT_EQ(click->_gem, gems);
        }
        EXPECT_TRUE(ui->_msgBox_Present->activeSelf()) << "paid through the reward box";
        // The box must be closed here, or the gold round would find it still open from the gems
        // and pass without its own.
        ui->OnButton_Jam_20_Close();
        host.RunFor(1);
    }
}

TEST_F(BirdPlay, AVideoClosedBeforeItsEndPaysNothing) {
    Start({0, 1, 2});
    ASSERT_TRUE(VideoReady());
    // Both networks are set, so the result does not depend on which of them plays the video.
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::VideoAds})
        host.adverts(n).viewer = FakeAdverts::Viewer::ClosesEarly;
    for (const bool gem : {true, false}) {
        SCOPED_TRACE(gem ? "gems" : "gold");
        Offer(gem);
        const int gems = click->_gem;
        const BigInteger gold = click->_bigInt_Gold;
        const int paid = GameRecord::Instance().TotalRewardAdCount();
        WindowButton(gem ? "Gem/Button_Reward_Ad_Gem" : "Gold/Button_Reward_Ad_Gold").Click();
        // The counter runs on across the rounds: 1 after the gems, 2 after the gold. It shows that
        // a video really was started and that the missing reward is due to the early close.
        EXPECT_EQ(host.adverts(AdNetwork::AdMob).showRequests, gem ? 1 : 2);
        host.RunFor(3);
        EXPECT_EQ(click->_gem, gems);
        EXPECT_EQ(click->_bigInt_Gold, gold);
        EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), paid);
        EXPECT_FALSE(WindowShown()) << "the offer is gone with the video";
        EXPECT_FALSE(ui->_msgBox_Present->activeSelf());
    }
}

TEST_F(BirdPlay, WithNoVideoReadyTheVideoButtonsDoNotRespondAndTheOfferStays) {
    // Set before the scene opens, so that the very first loads come back empty.
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::VideoAds}) host.adverts(n).fill = false;
    Start({0, 1, 2});
    host.RunFor(3);  // the loads found nothing
    for (const bool gem : {true, false}) {
        SCOPED_TRACE(gem ? "gems" : "gold");
        Offer(gem);
        Button& video = WindowButton(gem ? "Gem/Button_Reward_Ad_Gem" : "Gold/Button_Reward_Ad_Gold");
        EXPECT_FALSE(video.IsInteractable());
        // Clicked even though it is not interactable: the click itself must be refused, without
        // using up the offer.
        video.Click();
        host.RunFor(0.2);
        EXPECT_TRUE(WindowShown()) << "the offer is still there to take";
        const int gems = click->_gem;
        const BigInteger gold = click->_bigInt_Gold;
        WindowButton(gem ? "Gem/Button_Reward_Gem" : "Gold/Button_Reward_Gold").Click();
        host.RunFor(0.2);
        EXPECT_FALSE(WindowShown());
        // The plain take still pays in full, and in the one currency of the offer.
        EXPECT_EQ(click->_gem - gems, gem ? 40 : 0);
        EXPECT_EQ(click->_bigInt_Gold - gold, BigInteger(gem ? 0 : 5000));
    }
}

}  // namespace
}  // namespace nc
