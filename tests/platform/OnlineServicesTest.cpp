/*
 * Drives sign-in, scores, saved games, rewarded videos and banners through the interfaces the game
 * itself calls, with fakes that a HeadlessHost puts behind GameServices::Get and Adverts::Get. A
 * request returns before its answer, and the answer comes through a callback while the host steps
 * a frame. The tests therefore make the call, step, and only then look at what the callback wrote.
 * The callbacks capture locals by reference, so those locals have to live until the frame that
 * answers. Settings on the fakes, such as signInSucceeds, openStatus, fill and viewer, choose
 * which outcome a request gets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/FakeOnlineServices.h"
#include "platform/HeadlessHost.h"

namespace nc {
namespace {

// Copies the characters one for one without a terminating zero, so "short" becomes five bytes and
// sizes can be compared with the text's length.
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}
std::string Text(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

TEST(GameServices, SignInAnswersOnTheNextFrameAndMayBeRefused) {
    HeadlessHost host;
    IGameServices& services = GameServices::Get();
    // The facade hands out the host's own fake, which is why settings made through
    // host.gameServices() govern calls made through services.
    ASSERT_EQ(&services, &host.gameServices());
    services.Initialize({true, false});
    ASSERT_TRUE(host.gameServices().initializedWith);
    EXPECT_TRUE(host.gameServices().initializedWith->enableSavedGames);
    // Refusal comes first and success last, so the loop ends with the player signed in. The score
    // of 55 reported after it depends on that order.
    for (const bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds);
        host.gameServices().signInSucceeds = succeeds;
        // An empty optional means no answer yet, which a plain bool could not tell apart from a
        // refusal.
        std::optional<bool> answer;
        services.Authenticate([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "answered inside the call";
        host.Step();
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, succeeds);
        EXPECT_EQ(services.IsAuthenticated(), succeeds);
    }
    // Scores and progress count only for a signed-in player.
    services.ReportScore("items", 55);
    // Signing out takes effect at once: no frame passes before the next two reports, and both are
    // expected to be dropped.
    services.SignOut();
    services.ReportScore("items", 99);
    services.ReportProgress("achievement", 100);
    host.Step();
    EXPECT_EQ(host.gameServices().scores, (std::vector<std::pair<std::string, int64_t>>{{"items", 55}}));
    EXPECT_TRUE(host.gameServices().progress.empty());
}

TEST(GameServices, ConflictingSavedVersionsResolveByTheRuleAndACommitReplacesThem) {
    struct Case {
        SavedGameConflictStrategy strategy;
        const char* kept;
    };
    // The last two arguments of PutVersion are the played seconds and the time of saving. "long"
    // has 500 seconds but the oldest save (10), while "recent" has the newest save (30) with 200
    // seconds. Each rule thus picks a different winner, and "short" wins under neither.
    for (const Case& c : {Case{SavedGameConflictStrategy::UseLongestPlaytime, "long"},
                          Case{SavedGameConflictStrategy::UseMostRecentlySaved, "recent"}}) {
        SCOPED_TRACE(c.kept);
        HeadlessHost host;
        FakeGameServices& fake = host.gameServices();
        // Sets the signed-in state directly, which spares the test a sign-in request and the frame
        // that would answer it.
        fake.signedIn = true;
        fake.PutVersion("game_save_data", Bytes("short"), 100, 20);
        fake.PutVersion("game_save_data", Bytes("long"), 500, 10);
        fake.PutVersion("game_save_data", Bytes("recent"), 200, 30);

        SavedGame opened;
        std::string read;
        fake.OpenSavedGame("game_save_data", SavedGameDataSource::ReadCacheOrNetwork, c.strategy,
                           [&](SavedGameStatus status, const SavedGame& game) {
                               // An ASSERT inside a lambda leaves only the lambda. The test body
                               // runs on, and the check of `read` below then fails because nothing
                               // was read.
                               ASSERT_EQ(status, SavedGameStatus::Success);
                               opened = game;
                               // The read is asked for from inside the open's callback, so its
                               // answer takes one more frame than the open's.
                               fake.ReadSavedGame(game,
                                                  [&](SavedGameStatus s, const std::vector<uint8_t>& bytes) {
                                                      ASSERT_EQ(s, SavedGameStatus::Success);
                                                      read = Text(bytes);
                                                  });
                           });
        host.Step(2);  // open, then read
        EXPECT_EQ(read, c.kept);
        // Opening has already settled the conflict: of the three versions only the chosen one is
        // left, before anything is committed.
        ASSERT_EQ(fake.Versions("game_save_data").size(), 1u);

        std::optional<SavedGameStatus> committed;
        fake.CommitSavedGame(opened, {}, Bytes("new record"),
                             [&](SavedGameStatus s, const SavedGame&) { committed = s; });
        host.Step();
        EXPECT_EQ(committed, SavedGameStatus::Success);
        ASSERT_EQ(fake.Versions("game_save_data").size(), 1u);
        EXPECT_EQ(Text(fake.Bytes("game_save_data")), "new record");
        // An empty update keeps the play time of the version it replaced.
        EXPECT_EQ(fake.Versions("game_save_data")[0].playedTimeSeconds,
                  c.kept == std::string("long") ? 500 : 200);

        // The commit closed the game: committing again through the old handle is refused.
        fake.CommitSavedGame(opened, {}, Bytes("again"),
                             [&](SavedGameStatus s, const SavedGame&) { committed = s; });
        host.Step();
        // `committed` still held Success from the first commit, so this value also proves that the
        // second callback ran.
        EXPECT_EQ(committed, SavedGameStatus::BadInputError);
        EXPECT_EQ(Text(fake.Bytes("game_save_data")), "new record");
    }
}

TEST(GameServices, SavedGameFailuresComeBackAsTheirStatus) {
    HeadlessHost host;
    FakeGameServices& fake = host.gameServices();
    std::vector<std::string> statuses;
    // Opens the game and, if that works, reads it, noting each status in order. Two frames cover
    // the open and the read nested in it; a failed open adds one entry and asks for no read.
    auto open = [&] {
        fake.OpenSavedGame(
            "game_save_data", SavedGameDataSource::ReadCacheOrNetwork,
            SavedGameConflictStrategy::UseLongestPlaytime, [&](SavedGameStatus s, const SavedGame& game) {
                statuses.push_back(SavedGameStatusName(s));
                if (s != SavedGameStatus::Success) return;
                fake.ReadSavedGame(game, [&](SavedGameStatus r, const std::vector<uint8_t>& bytes) {
                    statuses.push_back(std::string("read ") + SavedGameStatusName(r) + " " +
                                       std::to_string(bytes.size()));
                });
            });
        host.Step(2);
    };
    open();  // signed out
    fake.signedIn = true;
    // The status set here stays in force for later opens, so it has to go back to Success before
    // the next case.
    fake.openStatus = SavedGameStatus::TimeoutError;
    open();
    fake.openStatus = SavedGameStatus::Success;
    open();  // never saved: opens empty
    fake.readStatus = SavedGameStatus::InternalError;
    open();
    // Four opens give six entries: the two failed ones leave one each, the two that succeed leave
    // an open and a read. A failed read still calls back, with zero bytes.
    EXPECT_EQ(statuses, (std::vector<std::string>{"AuthenticationError", "TimeoutError", "Success",
                                                  "read Success 0", "Success", "read InternalError 0"}));
}

TEST(Adverts, AVideoPaysOnlyWhenWatchedToTheEndAndEachShowUsesUpTheLoadedOne) {
    struct Case {
        FakeAdverts::Viewer viewer;
        // The exact order of events. For a video watched to the end, the reward comes before the
        // close.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {FakeAdverts::Viewer::WatchesToTheEnd, {"loaded", "earned 1 Reward", "closed completed"}},
        {FakeAdverts::Viewer::ClosesEarly, {"loaded", "closed skipped"}},
        {FakeAdverts::Viewer::ShowFails, {"loaded", "failed to show"}},
    };
    for (const Case& c : cases) {
        // A new host for each case, so no loaded video or viewer setting carries over from the one
        // before.
        HeadlessHost host;
        IAdverts& ads = Adverts::Get(AdNetwork::AdMob);
        FakeAdverts& fake = host.adverts(AdNetwork::AdMob);
        ASSERT_EQ(&ads, &fake);
        fake.viewer = c.viewer;
        std::vector<std::string> events;
        ads.LoadRewarded("unit", {[&](std::string_view) { events.push_back("loaded"); },
                                  [&](std::string_view) { events.push_back("failed to load"); }});
        EXPECT_FALSE(ads.IsRewardedReady()) << "ready inside the call";
        host.Step();
        EXPECT_TRUE(ads.IsRewardedReady());
        IAdverts::ShowEvents show{
            [&](int amount, std::string_view kind) {
                events.push_back("earned " + std::to_string(amount) + " " + std::string(kind));
            },
            [&](AdShowResult r) {
                events.push_back(r == AdShowResult::Completed ? "closed completed" : "closed skipped");
            },
            [&](std::string_view) { events.push_back("failed to show"); }};
        ads.ShowRewarded(show);
        // Showing uses up the video inside the call itself, one frame before the viewer's events
        // arrive.
        EXPECT_FALSE(ads.IsRewardedReady());
        host.Step();
        EXPECT_EQ(events, c.events);
        // Emptied so that the second show is judged by its own events alone. With nothing loaded
        // it reports through the same failure handler as a video that would not play.
        events.clear();
        ads.ShowRewarded(show);  // nothing loaded any more
        host.Step();
        EXPECT_EQ(events, std::vector<std::string>{"failed to show"});
    }
}

TEST(Adverts, NoFillLeavesNothingToShowAndTheOtherNetworkIsSeparate) {
    HeadlessHost host;
    // Only this network is left without adverts. The other keeps its default, and the video loaded
    // from it below shows that the setting is not shared.
    host.adverts(AdNetwork::AdMob).fill = false;
    std::vector<std::string> events;
    Adverts::Get(AdNetwork::AdMob)
        .LoadRewarded("unit", {[&](std::string_view) { events.push_back("admob loaded"); },
                               [&](std::string_view e) { events.push_back("admob " + std::string(e)); }});
    Adverts::Get(AdNetwork::VideoAds)
        .LoadRewarded("rewardedVideo", {[&](std::string_view) { events.push_back("video loaded"); }, {}});
    host.Step();
    // Both answers arrive in the same frame, in the order the loads were asked for.
    EXPECT_EQ(events, (std::vector<std::string>{"admob No fill", "video loaded"}));
    EXPECT_FALSE(Adverts::Get(AdNetwork::AdMob).IsRewardedReady());
    EXPECT_TRUE(Adverts::Get(AdNetwork::VideoAds).IsRewardedReady());
    EXPECT_EQ(host.adverts(AdNetwork::VideoAds).lastUnitId, "rewardedVideo");
}

TEST(Adverts, TheBannerShowsOnlyOnceLoaded) {
    HeadlessHost host;
    FakeAdverts& fake = host.adverts(AdNetwork::AdMob);
    IAdverts& ads = Adverts::Get(AdNetwork::AdMob);
    ads.ShowBanner();
    EXPECT_FALSE(fake.bannerVisible) << "shown before any banner exists";
    bool loaded = false;
    ads.LoadBanner("banner", {[&](std::string_view) { loaded = true; }, {}});
    host.Step();
    ASSERT_TRUE(loaded);
    // The banner is asked for again after loading; the test does not count on the earlier, ignored
    // request being remembered.
    ads.ShowBanner();
    EXPECT_TRUE(fake.bannerVisible);
    ads.HideBanner();
    EXPECT_FALSE(fake.bannerVisible);
}

TEST(Adverts, HeldAnswersWaitUntilReleased) {
    HeadlessHost host;
    FakeAdverts& fake = host.adverts(AdNetwork::AdMob);
    fake.Hold();
    std::optional<bool> initialised;
    fake.Initialize([&](bool ok) { initialised = ok; });
    // Other answers here arrive after a single frame, so five frames without one show that it is
    // held back and not just slow.
    host.Step(5);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(fake.heldCount(), 1u);
    fake.Release();
    host.Step();
    // An empty optional equals neither true nor false, so this checks both that the answer came
    // and that it was yes.
    EXPECT_EQ(initialised, true);
}

TEST(OnlineServices, WithoutAHostNobodySignsInAndNoVideoFills) {
    // A plain World with no HeadlessHost leaves the built-in services in place. They still answer,
    // with a refusal or an error, so callers are not left waiting.
    World world;
    std::optional<bool> signedIn;
    std::optional<std::string> loadError;
    GameServices::Get().Authenticate([&](bool ok) { signedIn = ok; });
    Adverts::Get(AdNetwork::VideoAds).LoadRewarded("x", {{}, [&](std::string_view e) {
                                                             loadError = std::string(e);
                                                         }});
    world.Tick(0.1f);
    EXPECT_EQ(signedIn, false);
    EXPECT_TRUE(loadError);
    EXPECT_FALSE(GameServices::Get().IsAuthenticated());
}

TEST(GameServices, TopScoresComeOnTheNextFrameAndOnlyToASignedInPlayer) {
    HeadlessHost host;
    FakeGameServices& fake = host.gameServices();
    // Three rows with 10 - rank in them, so 9, 8 and 7 for ranks 1 to 3.
    for (int rank = 1; rank <= 3; ++rank)
        fake.leaderboardRows["items"].push_back({rank, "p", "items", "", 10 - rank, "P"});
    struct Case {
        bool signedIn;
        int rowCount;
        size_t rows;
    };
    // Signed out, the callback still runs but gets no rows. Asking for 10 gives the 3 that exist,
    // and asking for 2 cuts the list to 2.
    for (const Case c : {Case{false, 10, 0}, Case{true, 10, 3}, Case{true, 2, 2}}) {
        SCOPED_TRACE(c.rowCount);
        fake.signedIn = c.signedIn;
        std::optional<size_t> answered;
        GameServices::Get().LoadScores(
            "items", LeaderboardStart::TopScores, c.rowCount, LeaderboardCollection::Public,
            LeaderboardTimeSpan::AllTime,
            [&](const std::vector<LeaderboardScore>& rows) { answered = rows.size(); });
        EXPECT_FALSE(answered) << "never inside the call";
        host.Step();
        EXPECT_EQ(answered, c.rows);
    }
    // A provider without leaderboards of its own answers with none, also on the next frame.
    std::optional<size_t> answered;
    // The qualified name skips virtual dispatch and runs the interface's own default version. The
    // fake is still signed in with three rows, so a result of none can only come from that
    // default.
    fake.IGameServices::LoadScores(
        "items", LeaderboardStart::TopScores, 10, LeaderboardCollection::Public, LeaderboardTimeSpan::AllTime,
        [&](const std::vector<LeaderboardScore>& rows) { answered = rows.size(); });
    EXPECT_FALSE(answered);
    host.Step();
    EXPECT_EQ(answered, 0u);
}

}  // namespace
}  // namespace nc
