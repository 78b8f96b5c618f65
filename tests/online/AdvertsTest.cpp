// Rewarded videos through the real main scene and the in-memory networks: which network plays,
// what a video watched to the end or closed early pays, the reload after it, the greyed button
// with nothing ready, and an earned notification from another thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/GameRecord.h"
#include "flow/GameManager.h"
#include "flow/VideoAdButton.h"
#include "online/AdMobManager.h"
#include "online/VideoAdsHelper.h"
#include "platform/FakeOnlineServices.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

using Viewer = FakeAdverts::Viewer;

// How the player treats the video, and whether that pays.
struct Case {
    Viewer viewer;
    bool pays;
};
constexpr Case kViewers[] = {{Viewer::WatchesToTheEnd, true}, {Viewer::ClosesEarly, false}};

// The raw pointers lead into the scene of the current device, so after NewDevice they are stale
// until Open fetches them again. Settings on a network that should affect the first load have to
// be made between the two.
struct AdvertsScene : ::testing::Test {
    std::unique_ptr<HeadlessHost> device = std::make_unique<HeadlessHost>();
    LogCapture log;
    AdMobManager* adMob = nullptr;
    VideoAdsHelper* second = nullptr;
    Button* button = nullptr;
    int gemReward = 0;

    FakeAdverts& Net(AdNetwork n) { return device->adverts(n); }
    // A fresh install for each case of a table (the old host goes first).
    void NewDevice() {
        // Assigning the new host alone would build it while the old one still lived; the reset
        // makes sure that only one exists at a time. The log is emptied so that a message from the
        // previous case cannot satisfy a check in the next.
        device.reset();
        device = std::make_unique<HeadlessHost>();
        log.lines.clear();
    }

    // A failed ASSERT here returns from Open only, and the calling test carries on, possibly with
    // null pointers.
    void Open() {
        ASSERT_TRUE(OpenMainScene(*device));
        adMob = device->Get<AdMobManager>("AdMobManager");
        second = device->Get<VideoAdsHelper>("VideoAd");
        button = device->Get<Button>("Button_VideoAd");
        ASSERT_TRUE(adMob && second && button);
        gemReward = device->Get<GameManager>("Game Manager")->Get_Count_AdRewardGem();
        // The flag is static and survives a change of host, so a reward left over from an earlier
        // case would otherwise be paid in this one.
        AdMobManager::IsReward_Callback = false;
    }
    int Gems() const { return GameRecord::Instance().Gem(); }
    int Watched() { return device->store().GetInt("TotalRewardAdCount"); }
};

TEST_F(AdvertsScene, TheMainNetworkPaysAVideoWatchedToTheEndOnTheNextFrameAndLoadsAnother) {
    for (const Case c : kViewers) {
        SCOPED_TRACE(c.pays ? "watched" : "closed early");
        NewDevice();
        Open();
        ASSERT_TRUE(adMob->initialized());
        ASSERT_TRUE(adMob->IsReadyRewardAd());
        device->RunFor(AdMobManager::BANNER_REFRESH_SECONDS);
        EXPECT_TRUE(Net(AdNetwork::AdMob).bannerVisible) << "the refresh shows the banner once it loaded";
        Net(AdNetwork::AdMob).viewer = c.viewer;
        // The counts are taken just before the press and later checks compare differences, so they
        // hold whatever the scene did while opening.
        const int gems = Gems(), watched = Watched();
        const int loads = Net(AdNetwork::AdMob).loadRequests;

        button->Click();
        EXPECT_EQ(Net(AdNetwork::AdMob).showRequests, 1);
        EXPECT_EQ(Net(AdNetwork::VideoAds).showRequests, 0) << "the main network comes first";
        EXPECT_EQ(Gems(), gems) << "nothing is paid inside the press";
        // One frame settles the video: one watched to the end adds gemReward and one to the count,
        // one closed early adds nothing, and both lead to exactly one new load request.
        device->Step();
        EXPECT_EQ(Gems(), gems + (c.pays ? gemReward : 0));
        EXPECT_EQ(Watched(), watched + (c.pays ? 1 : 0));
        EXPECT_EQ(Net(AdNetwork::AdMob).loadRequests, loads + 1) << "a new advert is requested";
        // Further frames would show a second payment if the reward flag stayed set after the
        // first.
        device->Step(3);
        EXPECT_EQ(Gems(), gems + (c.pays ? gemReward : 0)) << "paid once";
        EXPECT_TRUE(adMob->IsReadyRewardAd());
        EXPECT_TRUE(log.HasInfo("Rewarded ad full screen content closed."));
    }
}

TEST_F(AdvertsScene, WithTheMainNetworkEmptyTheSecondPaysOnlyACompletedVideoAndReloads) {
    for (const Case c : kViewers) {
        SCOPED_TRACE(c.pays ? "watched" : "skipped");
        NewDevice();
        // This has to come before Open, because the scene requests its first advert while opening,
        // and that failed load is what sends the press to the second network.
        Net(AdNetwork::AdMob).fill = false;
        Open();
        ASSERT_FALSE(adMob->IsReadyRewardAd());
        EXPECT_TRUE(log.HasError("Rewarded ad failed to load an ad with error : No fill"));
        ASSERT_TRUE(second->_IsLoaded);
        EXPECT_TRUE(log.HasInfo("Ad Loaded: rewardedVideo"));
        Net(AdNetwork::VideoAds).viewer = c.viewer;
        const int gems = Gems(), watched = Watched();
        const int loads = Net(AdNetwork::VideoAds).loadRequests;
        const int mainLoads = Net(AdNetwork::AdMob).loadRequests;

        button->Click();
        EXPECT_EQ(Net(AdNetwork::VideoAds).showRequests, 1);
        device->Step(3);
        EXPECT_EQ(Gems(), gems + (c.pays ? gemReward : 0));
        EXPECT_EQ(Watched(), watched + (c.pays ? 1 : 0));
        // Unlike the main network, which requests again after either outcome, this one does so
        // only after a completed video: a skipped one leaves the count at loads.
        EXPECT_EQ(Net(AdNetwork::VideoAds).loadRequests, loads + (c.pays ? 1 : 0));
        EXPECT_EQ(Net(AdNetwork::AdMob).loadRequests, mainLoads) << "a failed load is not retried";
        if (c.pays) {
            EXPECT_TRUE(second->_IsLoaded) << "reloaded";
        }
    }
}

TEST_F(AdvertsScene, WithBothNetworksEmptyTheButtonIsGreyAndAPressChangesNothing) {
    Net(AdNetwork::AdMob).fill = false;
    Net(AdNetwork::VideoAds).fill = false;
    Open();
    // The button's colour follows a periodic readiness check, so one full interval has to pass
    // before the image can be compared.
    device->RunFor(VideoAdButton::READY_CHECK_SECONDS);
    auto* video = device->Get<VideoAdButton>("Button_VideoAd");
    EXPECT_EQ(device->Get<Image>("Button_VideoAd")->color, video->_inactiveColor);
    EXPECT_TRUE(button->IsInteractable()) << "greyed, yet it still responds";
    const int gems = Gems(), watched = Watched();

    button->Click();
    device->RunFor(1.0);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(Watched(), watched);
    EXPECT_EQ(Net(AdNetwork::AdMob).showRequests + Net(AdNetwork::VideoAds).showRequests, 0);
    // A press that showed no video must not start the waiting time either, or the player would be
    // held up for nothing.
    EXPECT_FALSE(device->Get<GameManager>("Game Manager")->IsAdCoolTime());
}

// A network whose SDK reports the reward twice, from its own thread, before the frame loop runs.
struct TwiceEarningNetwork : FakeAdverts {
    // Both notifications arrive during the show call itself, before any frame can act on the
    // first, and the closing answer follows them.
    void ShowRewarded(ShowEvents events) override {
        ++showRequests;
        std::thread sdk([&events] {
            events.earned(1, "Reward");
            events.earned(1, "Reward");
        });
        // The thread holds events by reference, so it has to finish before the next line moves
        // them away.
        sdk.join();
        Answer([events = std::move(events)] { events.closed(AdShowResult::Completed); });
    }
};

TEST_F(AdvertsScene, TwoEarnedNotificationsBeforeAFramePayOnce) {
    Open();
    TwiceEarningNetwork network;
    // The replacement needs an advert of its own before the press; its load gets empty events, so
    // the manager hears nothing of it, and the frame after it lets the answer arrive.
    network.LoadRewarded("", {});
    device->Step();
    ASSERT_TRUE(network.IsRewardedReady());
    Adverts::Install(AdNetwork::AdMob, &network);
    // The manager keeps its own pointer to the rewarded advert, so it is changed together with the
    // installed network.
    adMob->rewardedAd = &network;
    const int gems = Gems(), watched = Watched();

    button->Click();
    // Two notifications set the same boolean, so they merge into one: the frames below add
    // gemReward once, not twice.
    EXPECT_TRUE(AdMobManager::IsReward_Callback) << "the notification only sets the flag";
    EXPECT_EQ(Gems(), gems);
    device->Step(3);
    EXPECT_EQ(Gems(), gems + gemReward);
    EXPECT_EQ(Watched(), watched + 1);
    EXPECT_FALSE(AdMobManager::IsReward_Callback);
    EXPECT_TRUE(log.HasInfo("Rewarded ad granted a reward: 1 Reward"));
    // Nothing of it may run after the scene: the main network goes back to the host's.
    adMob->gameObject().SetActive(false);
    // The replacement is a local and is destroyed before the fixture's host, so the installed
    // pointer must not be left on it.
    Adverts::Install(AdNetwork::AdMob, &Net(AdNetwork::AdMob));
}

TEST_F(AdvertsScene, AnInitialisationFailureLeavesNoBannerAndTheSecondNetworkServing) {
    // Set before Open, since the manager initialises the network while the scene starts.
    Net(AdNetwork::AdMob).initializeSucceeds = false;
    Open();
    EXPECT_TRUE(log.HasError("Google Mobile Ads initialization failed."));
    EXPECT_FALSE(adMob->initialized());
    EXPECT_EQ(adMob->bannerView, nullptr);
    // After a failed initialisation no advert is even requested, so the press below finds nothing
    // on the main network and is served by the second.
    EXPECT_EQ(Net(AdNetwork::AdMob).loadRequests, 0);
    EXPECT_FALSE(Net(AdNetwork::AdMob).bannerVisible);
    adMob->HideBannerAd();  // without a banner: nothing to hide, nothing logged
    EXPECT_FALSE(log.HasInfo("<color=red>HideBannerAd()</color>"));
    const int gems = Gems();

    button->Click();
    device->Step(3);
    EXPECT_EQ(Net(AdNetwork::VideoAds).showRequests, 1);
    EXPECT_EQ(Gems(), gems + gemReward);
}

}  // namespace
}  // namespace nc
