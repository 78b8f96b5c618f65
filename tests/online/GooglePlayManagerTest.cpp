// The game-services manager in the main scene over the fake services: the platform set up at
// start, the achievement's threshold, the two scores, and sign-in on demand with its notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "flow/ConfigWindow.h"
#include "flow/MessageBox.h"
#include "flow/UIManager.h"
#include "online/GooglePlayManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "support/LogCapture.h"
#include "support/MainGame.h"

namespace nc {
namespace {

using Scores = std::vector<std::pair<std::string, int64_t>>;

// Each test gets a newly built fixture, so its scene and its fake services start afresh. The host
// is declared first because the reference below it binds to a service inside it. The two pointers
// are borrowed from the scene and stay null until SetUp has run.
struct GooglePlayManagerTest : ::testing::Test {
    HeadlessHost host;
    FakeGameServices& services = host.gameServices();
    GooglePlayManager* gpm = nullptr;
    MessageBox* notice = nullptr;

    // A failed ASSERT here makes the framework skip the test body, which is why the tests use both
    // pointers without checking them again.
    void SetUp() override {
        ASSERT_TRUE(OpenMainScene(host));
        gpm = host.Get<GooglePlayManager>("GooglePlayManager");
        ASSERT_NE(gpm, nullptr);
        notice = gpm->_msgBox_Google_Login;
        ASSERT_NE(notice, nullptr);
    }

    // The collection holds one artifact paying `perTap` % per tap and one paying `perSecond` %
    // per second, and nothing else.
    void SetCollection(int perTap, int perSecond) {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void,
        // and a failure ends the helper rather than the test that called it.
        auto* data = host.Get<ChestData>("ChestData");
        auto* collection = host.Get<CollectionWindow>("CollectionWindow");
        ASSERT_TRUE(data && collection);
        // Clearing the counts first keeps anything the scene already held, or an earlier call in
        // the same test, out of the sum.
        std::fill(collection->_collectionCounts.begin(), collection->_collectionCounts.end(), 0);
        // In both entries the fourth value is the percent per tap and the fifth the percent per
        // second. With one copy of each artifact the score is simply their sum.
        data->_itemParam[0] = {true, 0, 0, perTap, 0};
        data->_itemParam[1] = {true, 0, 0, 0, perSecond};
        collection->_collectionCounts[0] = 1;
        collection->_collectionCounts[1] = 1;
    }
};

TEST_F(GooglePlayManagerTest, StartSetsThePlatformUpWithSavedGamesAndItsDebugLogAndIsTheInstance) {
    // The options are held in an optional, so this has to be fatal: the next two lines dereference
    // it.
    ASSERT_TRUE(services.initializedWith.has_value());
    EXPECT_TRUE(services.initializedWith->enableSavedGames);
    EXPECT_TRUE(services.initializedWith->debugLog);
    EXPECT_EQ(GooglePlayManager::instance, gpm);
    EXPECT_EQ(gpm->_leaderboardId_Items, "items") << "the ids come from data/settings.json";
    EXPECT_EQ(gpm->_leaderboardId_Rebirth, "rebirth");
    EXPECT_EQ(gpm->_achievementId, "collector");
}

TEST_F(GooglePlayManagerTest, ASecondManagerRemovesItsOwnObjectAndLeavesTheFirstInPlace) {
    GameObject* second = host.world().CreateObject("GooglePlayManager_2");
    second->AddComponent<GooglePlayManager>();
    // The frames give the second manager time to start and its object time to leave the world
    // before the lookup.
    host.Step(2);
    EXPECT_EQ(host.world().Find("GooglePlayManager_2"), nullptr);
    EXPECT_EQ(GooglePlayManager::instance, gpm);
    EXPECT_NE(host.world().Find("GooglePlayManager"), nullptr);
}

TEST_F(GooglePlayManagerTest, TheAchievementIsReportedCompleteFromAScoreOfAHundred) {
    services.signedIn = true;
    // The cases sit on both sides of the threshold: 99 reports nothing and 100 does. The value
    // reported is a completion percentage and not the score, so 250 also gives 100.0.
    const struct {
        int score;
        bool reported;
    } cases[] = {{99, false}, {100, true}, {250, true}, {0, false}, {-5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // One fixture serves all five cases, so an earlier report has to be removed or it would
        // count for the next score.
        services.progress.clear();
        gpm->UnlockAchievement(c.score);
        host.Step();
        if (c.reported)
            EXPECT_EQ(services.progress, (std::vector<std::pair<std::string, double>>{{"collector", 100.0}}));
        else
            EXPECT_TRUE(services.progress.empty());
    }
}

TEST_F(GooglePlayManagerTest, TheItemScoreAddsTheCollectionsPercentsPerTapAndPerSecond) {
    SetCollection(35, 20);
    EXPECT_EQ(gpm->ItemScore(), 55);
    // A plain int addition of INT_MAX and 20 would overflow, which is undefined behaviour; the
    // expected result is the limit itself.
    SetCollection(INT_MAX, 20);
    EXPECT_EQ(gpm->ItemScore(), INT_MAX) << "the sum stops at the largest int";
    GameRecord::Instance().SetTotalRebirthCount(7);
    // This score is called on the class and follows the count in the game record, so it needs no
    // manager object.
    EXPECT_EQ(GooglePlayManager::RebirthScore(), 7);
}

TEST_F(GooglePlayManagerTest, SendScorePostsBothScoresAtOnceForASignedInPlayer) {
    // The capture has to exist before the call whose line it is to hear.
    LogCapture log;
    services.signedIn = true;
    SetCollection(35, 20);
    GameRecord::Instance().SetTotalRebirthCount(3);
    gpm->Send_Score();
    EXPECT_TRUE(log.HasInfo("<color=blue>Send_Score()</color>"));
    // No frame is stepped between the call and this check, so a signed-in player's scores are
    // posted inside the call. The vector comparison also fixes the order, items before rebirth.
    EXPECT_EQ(services.scores, (Scores{{"items", 55}, {"rebirth", 3}}));
    EXPECT_EQ(services.authenticateCalls, 0);
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(GooglePlayManagerTest, SendScoreSignsInFirstAndPostsTheScoresAsTheyStoodWhenAsked) {
    SetCollection(35, 20);
    GameRecord::Instance().SetTotalRebirthCount(3);
    // Hold keeps the sign-in from being answered until Release, which opens a gap in which the
    // test can change the game. It has to come before the call that signs in.
    services.Hold();
    gpm->Send_Score();
    EXPECT_TRUE(notice->IsShown()) << "the notice shows while the sign-in runs";
    EXPECT_EQ(services.authenticateCalls, 1);
    // The game moves on while the player signs in.
    SetCollection(80, 40);
    GameRecord::Instance().SetTotalRebirthCount(9);
    host.Step(30);
    EXPECT_TRUE(services.scores.empty());
    // Releasing the answer is followed by one frame, in which it reaches the manager.
    services.Release();
    host.Step();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(services.scores, (Scores{{"items", 55}, {"rebirth", 3}}));
}

TEST_F(GooglePlayManagerTest, TheNoticeShowsTheSignInTextStillAndHeld) {
    // This shows the notice by itself, with no sign-in behind it, so no answer can hide it during
    // the wait below.
    gpm->Show_GoogleLogin();
    ASSERT_TRUE(notice->IsShown());
    EXPECT_EQ(notice->_text_Msg->text, "Signing in…");
    // The position is taken once the notice is up and compared exactly after five seconds, so even
    // a slight drift would fail.
    const Vector3 at = notice->transform().position();
    host.RunFor(5.0);
    EXPECT_TRUE(notice->IsShown()) << "it neither pops away nor times out on its own";
    EXPECT_EQ(notice->transform().position(), at);
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.0f);
    gpm->Close_GoogleLogin();
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(GooglePlayManagerTest, TheRankingsButtonSignedOutShowsTheNoticeAndARefusedSignInOpensNothing) {
    auto* config = host.Get<UIManager>("UI Manager")->_configWindow->GetComponent<ConfigWindow>();
    ASSERT_NE(config, nullptr);
    // Both settings come before the press, since the press is what begins the sign-in that they
    // shape.
    services.signInSucceeds = false;
    services.Hold();
    config->OnButton_Rank();
    EXPECT_TRUE(notice->IsShown());
    services.Release();
    host.Step();
    EXPECT_FALSE(notice->IsShown()) << "a refused sign-in hides the notice";
    EXPECT_EQ(services.leaderboardScreens, 0);
    EXPECT_TRUE(services.scores.empty()) << "a signed-out player's scores go nowhere";
}

TEST_F(GooglePlayManagerTest, TheRankingsButtonPostsBothScoresOffersTheAchievementAndOpensTheBoards) {
    auto* config = host.Get<UIManager>("UI Manager")->_configWindow->GetComponent<ConfigWindow>();
    services.signedIn = true;
    // 70 and 30 make exactly 100, the lowest score that earns the achievement, so a single press
    // is expected to post, report and open the boards.
    SetCollection(70, 30);
    GameRecord::Instance().SetTotalRebirthCount(2);
    config->OnButton_Rank();
    host.Step();
    EXPECT_EQ(services.scores, (Scores{{"items", 100}, {"rebirth", 2}}));
    EXPECT_EQ(services.progress, (std::vector<std::pair<std::string, double>>{{"collector", 100.0}}));
    EXPECT_EQ(services.leaderboardScreens, 1);
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(GooglePlayManagerTest, TheSettingsWindowsAchievementButtonOpensTheAchievementScreen) {
    auto* ui = host.Get<UIManager>("UI Manager");
    ui->OnButton_Config();
    // The window gets a second of game time to open before its button is checked for being active
    // and then clicked.
    host.RunFor(1.0);
    Transform* button = ui->_configWindow->transform().Find("Content/Button_Achievement");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->gameObject().activeInHierarchy());
    services.signedIn = true;
    button->gameObject().GetComponent<Button>()->Click();
    EXPECT_EQ(services.achievementScreens, 1);
    EXPECT_TRUE(services.progress.empty()) << "a collection short of the mark unlocks nothing";

    // A collection that reached the mark since shows the achievement unlocked when it is opened.
    SetCollection(60, 40);
    button->gameObject().GetComponent<Button>()->Click();
    EXPECT_EQ(services.progress, (std::vector<std::pair<std::string, double>>{{"collector", 100.0}}));
    EXPECT_EQ(services.achievementScreens, 2);
}

TEST_F(GooglePlayManagerTest, TheLeaderboardOpensAfterASuccessfulSignIn) {
    gpm->ShowLeaderboardUI();
    // Even without Hold the answer does not arrive inside the call: the notice is up and no board
    // is open until the next frame.
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(services.leaderboardScreens, 0);
    host.Step();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(services.leaderboardScreens, 1);
    EXPECT_TRUE(gpm->isAuthenticated());
}

TEST_F(GooglePlayManagerTest, TheLeaderboardsNoticeHidesAfterTenSecondsWhileTheSignInStillRuns) {
    services.Hold();
    gpm->ShowLeaderboardUI();
    // 9.9 s and then 0.2 s put the two checks on either side of the ten-second limit, at about 9.9
    // and 10.1 s.
    host.RunFor(9.9);
    EXPECT_TRUE(notice->IsShown());
    host.RunFor(0.2);
    EXPECT_FALSE(notice->IsShown());
    // The limit hides the notice but does not cancel the request, so the answer released here
    // still opens the board.
    services.Release();
    host.Step();
    EXPECT_EQ(services.leaderboardScreens, 1) << "the sign-in answered late, and the screen still opens";
}

TEST_F(GooglePlayManagerTest, TheAchievementScreenSignsInOnDemandWithoutATimeout) {
    services.Hold();
    gpm->ShowAchievementUI();
    // Twelve seconds is well past the limit of the leaderboard flow, so a shared timeout would
    // show up here.
    host.RunFor(12.0);
    EXPECT_TRUE(notice->IsShown()) << "only the leaderboard flow hides the notice after 10 s";
    services.Release();
    host.Step();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(services.achievementScreens, 1);

    gpm->ShowAchievementUI();
    // No frame runs between the call and this check, and the sign-in count below stays at 1: the
    // first sign-in is reused.
    EXPECT_EQ(services.achievementScreens, 2) << "signed in: at once";
    EXPECT_EQ(services.authenticateCalls, 1);
}

TEST_F(GooglePlayManagerTest, AnAnswerAfterTheManagerIsGoneStillActsAndTouchesNothingOfIt) {
    services.Hold();
    gpm->Send_Score();
    // The manager goes while its sign-in is still held, so the late answer has to do its work
    // without reaching into the destroyed object.
    host.world().Destroy(&gpm->gameObject());
    host.Step();
    EXPECT_EQ(GooglePlayManager::instance, nullptr);
    services.Release();
    host.Step();
    // The two entries are the item score and the rebirth score of the one Send_Score call.
    EXPECT_EQ(services.scores.size(), 2u) << "the scores were the player's; they are still posted";
}

TEST_F(GooglePlayManagerTest, SignInAndSignOutReachThePlatform) {
    gpm->SignIn();
    EXPECT_FALSE(notice->IsShown()) << "a plain sign-in shows no notice";
    // The sign-in needs a frame to be answered, whereas the sign-out below shows at once.
    host.Step();
    EXPECT_TRUE(gpm->isAuthenticated());
    gpm->SignOut();
    EXPECT_FALSE(gpm->isAuthenticated());
}

}  // namespace
}  // namespace nc
