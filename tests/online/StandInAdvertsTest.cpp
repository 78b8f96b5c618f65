// The desktop's own advert networks, headless with no load delay: loads answer from a worker
// thread on the frame loop, a video is an overlay that pays only when it runs to its end, and
// closing it early reports a skip; through the gem button the reward follows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/GameRecord.h"
#include "flow/GameManager.h"
#include "online/AdMobManager.h"
#include "online/StandInAdverts.h"
#include "platform/HeadlessHost.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Steps frames until pred holds; a worker thread answers in wall time, not game time.
bool StepUntil(HeadlessHost& host, const std::function<bool()>& pred) {
    // The limit is five seconds of wall time, so a load that never answers ends in a false result
    // instead of a hang. The clock is a steady one, which changes to the system time cannot move.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        // A frame runs before each look at pred, so at least one is stepped even when pred already
        // holds.
        host.Step();
        if (pred()) return true;
        // The short sleep leaves the worker thread time to run, where a tight loop would race
        // through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The settings used for short tests: a load answers without delay and a video lasts two seconds. A
// fill rate of 1 brings a video and 0 brings none, so neither result is left to chance.
StandInAdverts::Settings Quick(float fillRate) {
    StandInAdverts::Settings s;
    s.fillRate = fillRate;
    s.loadDelaySeconds = 0;
    s.videoSeconds = 2.0f;
    return s;
}

TEST(StandInAdverts, ALoadAnswersOnTheFrameLoopWithAVideoOrNoFill) {
    HeadlessHost host;
    for (const float fillRate : {1.0f, 0.0f}) {
        // A new network for each pass keeps the ready video of the first pass from being seen in
        // the second.
        StandInAdverts network(host.world(), Quick(fillRate), 7);
        int loaded = 0, failed = 0;
        const std::thread::id frameLoop = std::this_thread::get_id();
        // A default-made id stands for no thread, so the comparison with the frame loop can only
        // hold after a callback has run.
        std::thread::id answeredOn;
        network.LoadRewarded("",
                             {[&](std::string_view) { ++loaded, answeredOn = std::this_thread::get_id(); },
                              [&](std::string_view e) {
                                  ++failed, answeredOn = std::this_thread::get_id();
                                  EXPECT_EQ(e, "No fill");
                              }});
        // No frame has been stepped yet, so a count here would mean that the callback ran inside
        // LoadRewarded and could surprise a caller still setting itself up.
        EXPECT_EQ(loaded + failed, 0) << "never inside the call";
        ASSERT_TRUE(StepUntil(host, [&] { return loaded + failed > 0; }));
        // The worker prepares the answer, but the callback has to arrive on the thread that steps
        // the frames, where game objects may be touched.
        EXPECT_EQ(answeredOn, frameLoop);
        EXPECT_EQ(loaded, fillRate > 0 ? 1 : 0);
        EXPECT_EQ(network.IsRewardedReady(), fillRate > 0);
    }
}

// The host is declared first because both networks are built on its world, and members are
// destroyed in reverse order. The primary network fills each load and the secondary none, so the
// video that pays comes from the primary.
struct StandInGame : ::testing::Test {
    HeadlessHost host;
    StandInAdverts primary{host.world(), Quick(1.0f), 1};
    StandInAdverts secondary{host.world(), Quick(0.0f), 2};
    AdMobManager* adMob = nullptr;

    void SetUp() override {
        // Both networks go in before the scene opens, so the first load of the scene already goes
        // to them.
        Adverts::Install(AdNetwork::AdMob, &primary);
        Adverts::Install(AdNetwork::VideoAds, &secondary);
        ASSERT_TRUE(OpenMainScene(host));
        // The load is answered in wall time, so the tests wait here until a video is ready to be
        // shown by a click.
        ASSERT_TRUE(StepUntil(host, [&] { return primary.IsRewardedReady(); }));
    }
    void TearDown() override {
        // Install was given the addresses of fixture members. TearDown runs before those members
        // are destroyed, so the host's own networks are put back while the old pointers are still
        // valid.
        Adverts::Install(AdNetwork::AdMob, &host.adverts(AdNetwork::AdMob));
        Adverts::Install(AdNetwork::VideoAds, &host.adverts(AdNetwork::VideoAds));
    }
    int Gems() const { return GameRecord::Instance().Gem(); }
};

TEST_F(StandInGame, AVideoRunToItsEndPaysAndAnotherLoads) {
    // Gems and reward are read before the click, so the test compares a difference and does not
    // depend on the starting amount.
    const int gems = Gems();
    const int reward = host.Get<GameManager>("Game Manager")->Get_Count_AdRewardGem();
    host.Get<Button>("Button_VideoAd")->Click();
    host.Step();
    GameObject* overlay = host.world().Find("StandInAdvert");
    ASSERT_NE(overlay, nullptr);
    auto* countdown = host.Get<TextLabel>("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->text, "2");
    // About 1.2 of the 2 seconds have gone and some 0.8 remain, which the label shows as 1: it
    // rounds up.
    host.RunFor(1.2);
    EXPECT_EQ(countdown->text, "1");
    EXPECT_EQ(Gems(), gems) << "nothing before the end";
    // This brings the total to about 2.2 s, just past the end of the video.
    host.RunFor(1.0);
    EXPECT_EQ(host.world().Find("StandInAdvert"), nullptr);
    EXPECT_EQ(Gems(), gems + reward);
    EXPECT_TRUE(StepUntil(host, [&] { return primary.IsRewardedReady(); })) << "a new video loads";
}

TEST_F(StandInGame, ClosingTheVideoEarlyPaysNothing) {
    const int gems = Gems(), watched = GameRecord::Instance().TotalRewardAdCount();
    host.Get<Button>("Button_VideoAd")->Click();
    host.RunFor(0.5);
    host.Get<Button>("Button_CloseAdvert")->Click();
    // Three more seconds go past the point where the video would have ended, so a timer still
    // running after the close would be caught paying.
    host.RunFor(3.0);
    EXPECT_EQ(host.world().Find("StandInAdvert"), nullptr);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(GameRecord::Instance().TotalRewardAdCount(), watched);
}

}  // namespace
}  // namespace nc

namespace nc {
namespace {

TEST(StandInBanner, TheStripStandsAtTheBottomAtTheScreensWidthAndTheMenuStaysAboveIt) {
    HeadlessHost host;
    // Only the delay and the banner are set here; the other settings keep their defaults.
    StandInAdverts::Settings s;
    s.loadDelaySeconds = 0;
    s.banner = true;
    StandInAdverts primary(host.world(), s, 1);
    Adverts::Install(AdNetwork::AdMob, &primary);
    ASSERT_TRUE(OpenMainScene(host));
    GameObject* menu = host.world().Find("Button_Shop");
    ASSERT_NE(menu, nullptr);
    Vector2 menuMin, menuMax;
    // The strip loads like a video does, in wall time, and its height stays at zero until it
    // stands.
    ASSERT_TRUE(StepUntil(host, [&] { return primary.bannerHeight() > 0; }));
    host.Step(2);  // the fitting follows the strip
    const Camera& c = host.world().camera();
    Vector2 bannerMin, bannerMax;
    host.world().Find("StandInBanner")->GetComponent<UIRect>()->GetWorldRect(bannerMin, bannerMax);
    EXPECT_NEAR(bannerMax.x - bannerMin.x, 2 * c.halfWidth(), 1e-3f) << "the screen's width";
    // The strip keeps the proportions 320 to 50, or 6.4 to 1: at a width of 12.8 units it would be
    // 2 units high.
    EXPECT_NEAR((bannerMax.x - bannerMin.x) / (bannerMax.y - bannerMin.y), 320.0f / 50.0f, 1e-3f);
    EXPECT_NEAR(bannerMin.y, c.position.y - c.halfHeight(), 1e-3f) << "at the bottom edge";
    // The menu's rectangle is read only now, after the fitting, since an earlier reading would
    // give its place without the strip.
    menu->GetComponent<UIRect>()->GetWorldRect(menuMin, menuMax);
    EXPECT_GE(menuMin.y, bannerMax.y - 1e-3f) << "the menu is not covered";

    primary.HideBanner();
    host.Step(2);
    EXPECT_EQ(host.world().camera().bottomInset, 0.0f) << "hidden: the whole screen is the game's";
    // The network is local to this test, so its pointer has to be replaced before it goes out of
    // scope.
    Adverts::Install(AdNetwork::AdMob, &host.adverts(AdNetwork::AdMob));
}

}  // namespace
}  // namespace nc
