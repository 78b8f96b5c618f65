// The screens the game draws for a game-services provider without its own, driven in the main
// scene the way a provider drives them: through the installed IServiceScreens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/EscapeGame.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/LocalTime.h"
#include "platform/ServiceScreens.h"
#include "platform/Widgets.h"
#include "scenes/ServiceScreens.h"
#include "support/AllocationCounter.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// Opens the main scene for each test and collects what the name dialogue answers. One entry is one
// answer, so the size of the list shows whether an asker was answered twice or not at all, and
// nullopt means that no name was given.
struct ServiceScreensTest : ::testing::Test {
    // Before the host: a dialogue still open when the scene goes answers into it.
    std::vector<std::optional<std::string>> answers;
    HeadlessHost host;
    // Bound to the host's fake services, so it has to stay below the host: members are initialised
    // in the order they are declared.
    FakeGameServices& services = host.gameServices();
    GameServiceScreens* screens = nullptr;
    UIManager* ui = nullptr;
    EscapeGame* escape = nullptr;

    void SetUp() override {
        ASSERT_TRUE(OpenMainScene(host));
        // Cast to the concrete class to reach the widgets for checking. A fatal failure in SetUp
        // keeps the test body from running, so the tests may use these pointers without further
        // checks.
        screens = dynamic_cast<GameServiceScreens*>(ServiceScreens::Get());
        ASSERT_NE(screens, nullptr) << "the main scene installs its screens";
        ui = host.Get<UIManager>("UI Manager");
        escape = host.Get<EscapeGame>("Game Manager");
        ASSERT_TRUE(ui && escape);
    }

    Input& input() { return host.world().input(); }
    // Input is only queued here and takes effect in the following step, so the result can be
    // checked as soon as the helper returns. Press works the same way for single keys.
    void Type(std::string_view text) {
        input().QueueText(text);
        host.Step();
    }
    void Press(KeyCode key) {
        input().QueueKey(key);
        host.Step();
    }
    void Ask() {
        ServiceScreens::Get()->AskDisplayName(
            [this](std::optional<std::string> name) { answers.push_back(name); });
        host.Step();
    }
    SignInDialogue& dialogue() { return *screens->_signIn; }
    bool Shown(const Component* screen) const { return screen->gameObject().activeInHierarchy(); }
    // The visible text without its mark-up, which includes the caret: an empty field reads as a
    // single bar.
    std::string Field() { return dialogue()._text_Name->plainText(); }
    // True as soon as either the flag or the window is set, so a quit dialogue that has started
    // but is not yet visible counts too.
    bool QuitOpen() const { return escape->_IsActive || escape->_window_GameQuit->activeSelf(); }
    // The back key, and a second for a quit dialogue to start showing if it was going to.
    void BackAndWatch() {
        host.PressBack();
        host.RunFor(1.0);
    }
};

TEST_F(ServiceScreensTest, TheScreensAreInstalledWhileTheirObjectLivesAndUninstallOnlyThemselves) {
    // Another set that woke later took over; the scene's own going leaves it installed.
    auto* later = host.world().CreateObject("OtherScreens")->AddComponent<GameServiceScreens>();
    host.Step();
    ASSERT_EQ(ServiceScreens::Get(), later);
    host.world().Destroy(&screens->gameObject());
    host.Step();
    EXPECT_EQ(ServiceScreens::Get(), later);
    host.world().Destroy(&later->gameObject());
    host.Step();
    EXPECT_EQ(ServiceScreens::Get(), nullptr);
}

TEST_F(ServiceScreensTest, TypedTextShowsInTheFieldAndBackspaceTakesBackOneWholeCharacter) {
    Ask();
    ASSERT_TRUE(Shown(&dialogue()));
    EXPECT_EQ(Field(), "|");
    Type("Zo");
    Type("é日");  // two and three bytes
    EXPECT_EQ(dialogue().typedName(), "Zoé日");
    EXPECT_EQ(Field(), "Zoé日|");
    // UTF-8 stores 日 in three bytes and é in two, so removing a single byte would leave a broken
    // character behind.
    Press(KeyCode::Backspace);
    EXPECT_EQ(dialogue().typedName(), "Zoé");
    Press(KeyCode::Backspace);
    EXPECT_EQ(dialogue().typedName(), "Zo") << "the two bytes of é go together";
    // Three presses for the two letters left, so the last one meets an empty field.
    Press(KeyCode::Backspace);
    Press(KeyCode::Backspace);
    Press(KeyCode::Backspace);
    EXPECT_EQ(dialogue().typedName(), "") << "backspace on an empty field does nothing";
    EXPECT_TRUE(answers.empty());
}

TEST_F(ServiceScreensTest, TheNameStopsAtSixteenCharactersAndTakesNoControlCharacters) {
    Ask();
    // Tab and escape arrive as text here, not as keys, and must not enter the name.
    Type("\t\x1b");
    EXPECT_EQ(dialogue().typedName(), "");
    std::string fifteen;
    for (int i = 0; i < 15; ++i) fifteen += "é";
    Type(fifteen);
    // Fifteen é are already 30 bytes, so a limit counted in bytes would have cut in earlier. Of
    // the two characters typed now only the first fits as the sixteenth, and the second is
    // dropped.
    Type("日本");
    EXPECT_EQ(dialogue().typedName(), fifteen + "日") << "sixteen characters, not sixteen bytes";
}

TEST_F(ServiceScreensTest, ReturnAnswersTheNameOnceAndOkIsIgnoredWhileTheFieldIsEmpty) {
    Ask();
    EXPECT_FALSE(dialogue()._button_OK->IsInteractable());
    Press(KeyCode::Return);
    // Calling the handler directly goes past the disabled button, so the handler itself has to
    // refuse an empty name.
    dialogue().OnButton_OK();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Shown(&dialogue()));

    Type("Mia");
    EXPECT_TRUE(dialogue()._button_OK->IsInteractable());
    Press(KeyCode::Return);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::optional<std::string>("Mia"));
    EXPECT_FALSE(Shown(&dialogue()));
    // Late calls on the closed dialogue must find nobody left to answer; the list stays at one
    // entry.
    dialogue().OnButton_OK();
    dialogue().OnButton_Cancel();
    EXPECT_EQ(answers.size(), 1u) << "answered once";
}

TEST_F(ServiceScreensTest, CancelAndTheBackKeyAnswerNoNameAndTheQuitDialogueStaysShut) {
    Ask();
    Type("Mia");
    // Cancel gives nullopt although a name had been typed, so the asker never receives the
    // unfinished text.
    dialogue().OnButton_Cancel();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::nullopt);

    // Over the settings window, as when the rankings button starts a sign-in.
    ui->OnButton_Config();
    host.RunFor(1.0);
    Ask();
    BackAndWatch();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_FALSE(Shown(&dialogue()));
    EXPECT_TRUE(ui->_configWindow->activeSelf()) << "the key closed the dialogue, not the window under it";
    EXPECT_FALSE(QuitOpen());

    // With the settings closed, nothing lies under the dialogue any more. This is the case in
    // which a back key that is handled twice would go on to open the quit dialogue.
    ui->OnButton_Config_Close();
    host.RunFor(1.0);
    Ask();
    BackAndWatch();
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_FALSE(QuitOpen()) << "the press that closed the dialogue does not also ask to quit";
}

TEST_F(ServiceScreensTest, ASecondAskAnswersTheFirstAskerNoNameAndStartsEmpty) {
    Ask();
    Type("Old");
    std::optional<std::string> second;
    // The second asker gets its own callback, so the list receives only the first one's answer. No
    // step follows before the check: the first asker must be answered inside this very call, and
    // the text Old must be gone as well.
    ServiceScreens::Get()->AskDisplayName([&](std::optional<std::string> name) { second = name; });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::nullopt);
    EXPECT_EQ(dialogue().typedName(), "");
    Type("New");
    Press(KeyCode::Return);
    EXPECT_EQ(second, std::optional<std::string>("New"));
}

TEST_F(ServiceScreensTest, ADialogueGoneWithItsSceneAnswersNoName) {
    Ask();
    Type("Mia");
    // The dialogue disappears without any button or key, and its asker must still hear back, since
    // otherwise it would wait for an answer that cannot come.
    host.world().Destroy(&screens->gameObject());
    host.Step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::nullopt);
    EXPECT_EQ(ServiceScreens::Get(), nullptr);
}

TEST_F(ServiceScreensTest, TheCaretBlinksWithoutMovingTheTextAndMarkUpIsShownAsTyped) {
    Ask();
    // A typed < could open a tag in the label's rich text, so the field shows the similar
    // character U+2039 in its place while the name keeps the real one.
    Type("<b");
    const std::string on = dialogue()._text_Name->text;
    // Slightly more than one blink interval, which lands in the hidden phase; one more interval
    // later the text must equal the first again. Raw texts differ but plain texts match, because
    // the caret stays in the line and only its colour changes.
    host.RunFor(SignInDialogue::kCaretBlinkSeconds + 0.05);
    const std::string off = dialogue()._text_Name->text;
    EXPECT_NE(on, off);
    EXPECT_EQ(TextLabel::PlainText(on), TextLabel::PlainText(off)) << "the caret only turns transparent";
    EXPECT_EQ(TextLabel::PlainText(on), "\u2039b|");
    EXPECT_EQ(dialogue().typedName(), "<b") << "the name itself is what was typed";
    host.RunFor(SignInDialogue::kCaretBlinkSeconds);
    EXPECT_EQ(dialogue()._text_Name->text, on);
}

TEST_F(ServiceScreensTest, AnOpenDialogueBlinkingItsCaretAllocatesNothing) {
    Ask();
    Type("Mia");
    host.RunFor(10.0);  // the field's pools and caches have filled
    // Ten seconds at 60 frames each. What is counted is the number of frames that allocate, not
    // the allocations. The limit is 10 + 1 + 20 + 1 = 32 frames, so twenty allocating blinks on
    // top of the regular refreshes would go over it.
    constexpr int kFrames = 600;
    int allocating = 0;
    for (int i = 0; i < kFrames; ++i) {
        const size_t before = test::AllocationCount();
        host.Step(1);
        if (test::AllocationCount() != before) ++allocating;
    }
    // The field's own timed refreshes: the idle gold once a second, the dots twice; twenty
    // blinks come on top of those if a blink allocates.
    EXPECT_LE(allocating, kFrames / 60 + 1 + kFrames / 30 + 1);
    // Had the dialogue closed along the way, the count would say nothing about the caret.
    EXPECT_TRUE(Shown(&dialogue()));
}

TEST_F(ServiceScreensTest, TheLeaderboardsShowEachBoardsTopTenAndSayWhenOneIsEmpty) {
    services.signedIn = true;
    std::vector<LeaderboardScore> rows;
    // Twelve rows for ten places, with scores running from 999 down to 988. Only the items board
    // gets any, so the rebirth board shows the empty case in the same test.
    for (int i = 1; i <= 12; ++i)
        rows.push_back({i, "id" + std::to_string(i), "items", "", 1000 - i, "Player " + std::to_string(i)});
    rows[1].userName = "";  // no display name: the id stands in
    // A formatted value takes the place of the plain number: this row shows 1.2K and not 997,
    // while the first row, which has none, shows 999.
    rows[2].formattedValue = "1.2K";
    services.leaderboardRows["items"] = rows;
    ServiceScreens::Get()->ShowLeaderboards();
    LeaderboardScreen& boards = *screens->_leaderboards;
    EXPECT_TRUE(Shown(&boards));
    // Read before the first step, as the fake delivers its answers only then.
    EXPECT_EQ(boards._boards[0]._text_Empty->text, "Connecting…") << "while the answer is on its way";
    host.Step();

    // One request for each board, sent in the order in which the boards are stored.
    ASSERT_EQ(services.scoreRequests.size(), 2u);
    for (const auto& r : services.scoreRequests) {
        EXPECT_EQ(r.start, LeaderboardStart::TopScores);
        EXPECT_EQ(r.rowCount, 10);
        EXPECT_EQ(r.collection, LeaderboardCollection::Public);
        EXPECT_EQ(r.timeSpan, LeaderboardTimeSpan::AllTime);
    }
    EXPECT_EQ(services.scoreRequests[0].leaderboardId, "items");
    EXPECT_EQ(services.scoreRequests[1].leaderboardId, "rebirth");

    const LeaderboardScreen::Board& items = boards._boards[0];
    EXPECT_FALSE(items._text_Empty->gameObject().activeSelf());
    ASSERT_EQ(items._rows.size(), 10u);
    for (const auto& row : items._rows) EXPECT_TRUE(row.row->activeSelf()) << "ten of the twelve";
    EXPECT_EQ(items._rows[0].rank->text, "1");
    EXPECT_EQ(items._rows[0].name->text, "Player 1");
    EXPECT_EQ(items._rows[0].score->text, "999");
    EXPECT_EQ(items._rows[1].name->text, "id2");
    EXPECT_EQ(items._rows[2].score->text, "1.2K");
    EXPECT_EQ(items._rows[9].rank->text, "10");

    const LeaderboardScreen::Board& rebirth = boards._boards[1];
    EXPECT_TRUE(rebirth._text_Empty->gameObject().activeSelf());
    EXPECT_EQ(rebirth._text_Empty->text, "No scores yet");
    for (const auto& row : rebirth._rows) EXPECT_FALSE(row.row->activeSelf());

    BackAndWatch();
    EXPECT_FALSE(Shown(&boards));
    EXPECT_FALSE(QuitOpen());
}

TEST_F(ServiceScreensTest, AShowingOfTheBoardsDropsTheAnswerOfAnEarlierOne) {
    services.signedIn = true;
    services.leaderboardRows["items"] = {{1, "a", "items", "", 5, "Ann"}};
    // Answers are held back until Release, so the requests of both showings are open together. The
    // first was made while Ann had a row and the second after the list was emptied; only the
    // second may fill the board.
    services.Hold();
    ServiceScreens::Get()->ShowLeaderboards();
    screens->_leaderboards->OnButton_Close();
    services.leaderboardRows["items"] = {};
    ServiceScreens::Get()->ShowLeaderboards();
    services.Release();
    host.Step();
    const LeaderboardScreen::Board& items = screens->_leaderboards->_boards[0];
    EXPECT_FALSE(items._rows[0].row->activeSelf()) << "the first showing's rows never arrive";
    EXPECT_EQ(items._text_Empty->text, "No scores yet");
}

// Answers the achievement request with one unlocked at a known time.
struct UnlockedAt : FakeGameServices {
    int64_t micros = 0;
    void LoadAchievements(Achievements done) override {
        Answer([this, done = std::move(done)] { done({{"collector", 100, true, micros}}); });
    }
};

TEST_F(ServiceScreensTest, TheAchievementShowsItsProgressWhileLockedAndTheDateOnceUnlocked) {
    AchievementScreen& screen = *screens->_achievement;
    ServiceScreens::Get()->ShowAchievements();
    host.Step();
    EXPECT_TRUE(Shown(&screen));
    EXPECT_EQ(screen._text_State->text, "Locked") << "no progress at all";
    EXPECT_EQ(screen._text_Detail->text, "0%");
    EXPECT_TRUE(screen._lock->activeSelf());

    services.signedIn = true;
    // 55.9 is shown as 55%, so the fraction is cut off and not rounded up.
    services.ReportProgress("collector", 55.9, {});
    host.Step();
    ServiceScreens::Get()->ShowAchievements();
    host.Step();
    EXPECT_EQ(screen._text_Detail->text, "55%");

    UnlockedAt unlocked;
    // An afternoon time shows the twelve-hour form: 13:36:07 becomes 1:36:07 PM, with the month
    // first and the seconds padded to two digits.
    unlocked.micros = LocalDateTime{2026, 12, 23, 13, 36, 7, 0}.ToMicros();
    GameServices::Install(&unlocked);
    ServiceScreens::Get()->ShowAchievements();
    host.Step();
    // The fixture's services go back in before the local object is destroyed at the end of the
    // test, so the installed pointer does not outlive it.
    GameServices::Install(&services);
    EXPECT_EQ(screen._text_State->text, "Unlocked");
    EXPECT_EQ(screen._text_Detail->text, "12/23/2026 1:36:07 PM");
    EXPECT_FALSE(screen._lock->activeSelf());

    BackAndWatch();
    EXPECT_FALSE(Shown(&screen));
    EXPECT_FALSE(QuitOpen());
}

}  // namespace
}  // namespace nc
