// The simulated player's presses on visitors (--tap-visitors): birds and tacos on screen are
// pressed through the input as a finger would, a bird's offer is taken (with a video when the
// shopper has one), the report counts the birds, and looking for visitors allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "devtools/SimulatedPlayer.h"
#include "economy/Click.h"
#include "field/Bird.h"
#include "field/BirdManager.h"
#include "field/MagicTaco.h"
#include "flow/UIManager.h"
#include "platform/FakeOnlineServices.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/IAdverts.h"
#include "platform/Physics2D.h"
#include "platform/Widgets.h"
#include "scenes/GameScenes.h"
#include "support/AllocationCounter.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Stands in for a taco: counts the presses that reach it.
class PressProbe : public ComponentOf<PressProbe> {
public:
    int presses = 0;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { ++presses; }
};

class TapVisitors : public ::testing::Test {
protected:
    void Start(CommandLine flags) {
        for (int i = 0; i < 3; ++i) host.store().SetInt("Chest_Level" + std::to_string(i), 1);
        flags.extra["tap-visitors"] = "";
        ASSERT_TRUE(OpenMainScene(host, &flags));
        player = host.Get<SimulatedPlayer>("SimulatedPlayer");
        birds = host.Get<BirdManager>("BirdManager");
        click = host.Get<Click>("Click");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(birds, nullptr);
        ASSERT_TRUE(player->_tapVisitors);
    }
    Bird* Send(bool gem, float x) {
        GameObject* o =
            host.world().Instantiate(gem ? *birds->_template_GemBird : *birds->_template_GoldBird);
        host.Step(1);
        const Vector3 p = o->transform().position();
        o->transform().SetPosition({x, p.y, 0});
        auto* bird = o->GetComponent<Bird>();
        bird->targetPosX = 4.51f;  // flying right, across the whole field
        return bird;
    }

    int ShowRequests() {
        return host.adverts(AdNetwork::AdMob).showRequests + host.adverts(AdNetwork::VideoAds).showRequests;
    }
    // Downs a gem bird and follows the shopper's choice to the frame its window closes: whether
    // that frame asked for a video, and the gems it paid.
    struct Choice {
        bool video = false;
        int gems = 0;
    };
    Choice ShopperChoice() {
        Send(true, 0);
        EXPECT_TRUE(host.RunUntil([&] { return birds->birdsDowned() == 1; }, 3.0));
        Choice choice;
        for (int frame = 0; frame < 300 && birds->_window_RewardGem->activeSelf(); ++frame) {
            const int videos = ShowRequests(), gems = click->_gem;
            host.Step(1);
            choice = {ShowRequests() > videos, click->_gem - gems};
        }
        EXPECT_FALSE(birds->_window_RewardGem->activeSelf()) << "the shopper answered the offer";
        return choice;
    }

    HeadlessHost host;
    SimulatedPlayer* player = nullptr;
    BirdManager* birds = nullptr;
    Click* click = nullptr;
};

TEST_F(TapVisitors, ABirdOnScreenIsPressedDownAndItsPlainRewardTaken) {
    Start({});
    Bird* offScreen = Send(true, -4.7f);  // still coming in from the edge
    host.RunFor(0.3);
    EXPECT_EQ(offScreen->state, Bird::kStateFlying) << "not reachable yet";
    ASSERT_TRUE(host.RunUntil([&] { return birds->birdsDowned() == 1; }, 3.0));
    EXPECT_GE(player->visitorTaps(), 1u);
    const int gems = click->_gem, offer = birds->_gemCount;
    ASSERT_TRUE(host.RunUntil([&] { return !birds->_window_RewardGem->activeSelf(); }, 3.0));
    host.RunFor(0.1);
    EXPECT_EQ(click->_gem, gems + offer);

    nlohmann::json report;
    FillReport(host.world(), report);
    EXPECT_EQ(report["birds_seen"], 0) << "the timers sent none; the test did";
    EXPECT_EQ(report["birds_downed"], 1);
}

TEST_F(TapVisitors, ATacoOnScreenIsPressedEveryHalfMinuteAndOnlyATaco) {
    Start({});
    auto place = [&](const char* name, float x) {
        GameObject* o = host.world().CreateObject(name);
        o->transform().SetPosition({x, -1.5f, 0});
        o->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
        return o->AddComponent<PressProbe>();
    };
    PressProbe* taco = place("MagicTaco(Clone)", -1.0f);
    taco->gameObject().AddComponent<MagicTaco>();  // no shower template: a press only logs
    PressProbe* other = place("Rock", 1.0f);
    PressProbe* named = place("TacoStand", 0.0f);  // named like one, as the taco manager is
    host.RunFor(3);
    EXPECT_EQ(taco->presses, 1);
    EXPECT_EQ(other->presses, 0);
    EXPECT_EQ(named->presses, 0);
    EXPECT_EQ(player->visitorTaps(), 1u);
    // The taco stays: the player comes back to it half a minute later.
    host.RunFor(25);
    EXPECT_EQ(taco->presses, 1);
    host.RunFor(6);
    EXPECT_EQ(taco->presses, 2);
}

TEST_F(TapVisitors, TheShopperTakesTheVideoWhenOneIsReady) {
    CommandLine flags;
    flags.extra["buy"] = "greedy";
    Start(flags);
    ASSERT_TRUE(host.RunUntil([&] { return host.adverts(AdNetwork::AdMob).IsRewardedReady(); }, 3.0));
    const Choice choice = ShopperChoice();
    EXPECT_TRUE(choice.video);
    EXPECT_EQ(choice.gems, 0) << "nothing before the video ends";
    const std::string paid = "+" + std::to_string(3 * birds->_gemCount);
    UIManager* ui = host.Get<UIManager>("UI Manager");
    EXPECT_TRUE(host.RunUntil([&] { return ui->_text_GemReward->text == paid; }, 10.0))
        << "the reward box shows " << ui->_text_GemReward->text;
}

TEST_F(TapVisitors, WithNoVideoTheShopperTakesThePlainReward) {
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::VideoAds}) host.adverts(n).fill = false;
    CommandLine flags;
    flags.extra["buy"] = "greedy";
    Start(flags);
    host.RunFor(3);
    const Choice choice = ShopperChoice();
    EXPECT_FALSE(choice.video);
    EXPECT_EQ(choice.gems, birds->_gemCount);
}

TEST_F(TapVisitors, LookingForVisitorsWhileABirdFliesAllocatesNothing) {
    Start({});
    host.RunFor(10);  // the pools and caches have filled
    Bird* bird = Send(true, 0);
    bird->transform().SetPosition({-4, -20, 0});  // flying, below the screen
    bird->moveSpeed = 0.5f;
    host.Step(10);
    int allocating = 0;
    for (int i = 0; i < 600; ++i) {
        const size_t before = test::AllocationCount();
        host.Step(1);
        if (test::AllocationCount() != before) ++allocating;
    }
    EXPECT_LE(allocating, 600 / 60 + 1 + 600 / 30 + 1) << "only the idle-gold ticks and the dot polls";
    EXPECT_EQ(bird->state, Bird::kStateFlying);
}

}  // namespace
}  // namespace nc
