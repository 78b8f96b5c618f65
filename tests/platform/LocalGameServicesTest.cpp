/*
 * Runs LocalGameServices on a temporary folder and checks sign-in, saved games, leaderboards and
 * achievements, then checks that OfflineGameServices fails the same kinds of request. Requests
 * answer through a callback on the frame loop, so the helpers send one, step the host once and
 * hand back what came. The folder is the state that lasts: destroying one provider and building
 * another on the same folder plays the part of a restart. A test gets a signed-in player either by
 * answering the name dialogue of ScriptedScreens or by writing a profile before the provider is
 * built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/HeadlessHost.h"
#include "platform/LocalGameServices.h"
#include "platform/ServiceScreens.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace nc {
namespace {

constexpr auto kLongest = SavedGameConflictStrategy::UseLongestPlaytime;
constexpr auto kRecent = SavedGameConflictStrategy::UseMostRecentlySaved;

std::vector<uint8_t> Bytes(std::string_view s) {
    // Copies by the view's length, so a zero byte inside the text does not end it.
    return {s.begin(), s.end()};
}
std::string Text(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

// The game's own screens as a test plays them: a name dialogue the test answers.
class ScriptedScreens : public IServiceScreens {
public:
    // The installed screens are shared by the whole process, so one instance should live at a
    // time. The destructor takes it out again, or later tests would ask through a dead object.
    ScriptedScreens() { ServiceScreens::Install(this); }
    ~ScriptedScreens() override { ServiceScreens::Install(nullptr); }
    void AskDisplayName(std::function<void(std::optional<std::string>)> answer) override {
        ++asked;
        // Only kept, not answered, so a test can act while the dialogue is open. A second question
        // would replace the first one's callback.
        _answer = std::move(answer);
    }
    void ShowLeaderboards() override { ++leaderboards; }
    void ShowAchievements() override { ++achievements; }
    // The player types a name and confirms it, or cancels (nullopt).
    void Answer(std::optional<std::string> name) {
        ASSERT_TRUE(_answer) << "no name was asked for";
        // Moved out and cleared before the call: the callback may ask for a name again, and
        // clearing afterwards would wipe the new question. The move alone does not promise an
        // empty std::function.
        auto answer = std::move(_answer);
        _answer = nullptr;
        answer(std::move(name));
    }
    int asked = 0, leaderboards = 0, achievements = 0;

private:
    // Empty when no dialogue is open, which is what Answer checks first.
    std::function<void(std::optional<std::string>)> _answer;
};

// Runs a request and the frame that answers it; the answer must not come inside the call.
template <class T>
T Await(HeadlessHost& host, const std::function<void(std::function<void(T)>)>& request) {
    std::optional<T> answer;
    request([&](T value) { answer = std::move(value); });
    EXPECT_FALSE(answer) << "answered inside the call";
    host.Step();
    EXPECT_TRUE(answer) << "no answer on the next frame";
    // Without an answer the caller gets a default T, so the test can go on and report its other
    // checks instead of throwing on an empty optional.
    return answer.value_or(T{});
}

bool SignIn(HeadlessHost& host, IGameServices& services) {
    // The result type is written out because it cannot be deduced from a lambda. done is the
    // std::function that Await passes in to take the answer.
    return Await<bool>(host, [&](auto done) { services.Authenticate(done); });
}

struct Opened {
    // Starts as a failure, so an answer that never came cannot pass for a success. ReadBack does
    // the same.
    SavedGameStatus status = SavedGameStatus::InternalError;
    SavedGame game;
};
Opened Open(HeadlessHost& host, IGameServices& services, std::string_view name,
            SavedGameConflictStrategy strategy = kLongest) {
    return Await<Opened>(host, [&](auto done) {
        services.OpenSavedGame(name, SavedGameDataSource::ReadCacheOrNetwork, strategy,
                               [done](SavedGameStatus s, const SavedGame& g) {
                                   // The game arrives by reference and is copied into Opened, so
                                   // the test can use it after the callback has returned.
                                   done({s, g});
                               });
    });
}

struct ReadBack {
    SavedGameStatus status = SavedGameStatus::InternalError;
    std::string text;
};
ReadBack ReadGame(HeadlessHost& host, IGameServices& services, const SavedGame& game) {
    return Await<ReadBack>(host, [&](auto done) {
        services.ReadSavedGame(game, [done](SavedGameStatus s, const std::vector<uint8_t>& b) {
            done({s, Text(b)});
        });
    });
}

// The default update sets neither play time nor description, so the commit keeps what the opened
// game had.
Opened Commit(HeadlessHost& host, IGameServices& services, const SavedGame& game, std::string_view text,
              SavedGameUpdate update = {}) {
    return Await<Opened>(host, [&](auto done) {
        services.CommitSavedGame(game, update, Bytes(text), [done](SavedGameStatus s, const SavedGame& g) {
            done({s, g});
        });
    });
}

// A profile as an earlier run left it.
void WriteProfile(const TempFolder& folder, const std::string& name) {
    // Call this before building the provider, which then starts signed in under this name without
    // a dialogue.
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder / "profile.json", nlohmann::json{{"name", name}}.dump(), error));
}

// A saved game's file as this machine or another one wrote it.
void PutVersion(const TempFolder& folder, const std::string& file, std::string_view bytes,
                double playedSeconds, int64_t modifiedMicros) {
    // The file is one line of JSON, a newline and then the raw bytes. dump() without an indent
    // writes no line break, so the first newline ends the header, and the byte count lets a reader
    // notice a file that was cut short.
    const nlohmann::json header = {{"playedTimeSeconds", playedSeconds},
                                   {"lastModifiedMicros", modifiedMicros},
                                   {"description", ""},
                                   {"bytes", bytes.size()}};
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder / file, header.dump() + "\n" + std::string(bytes), error))
        << error;
}

std::vector<std::string> FilesIn(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        names.push_back(e.path().filename());
    // Sorted because directory_iterator promises no order. Every entry is listed, so a test that
    // compares the whole list also notices leftover temporary or damaged files.
    std::sort(names.begin(), names.end());
    return names;
}

// --- the player ---------------------------------------------------------------------------------

TEST(LocalGameServices, AFreshPlayerIsAskedForANameOnceAndAReturningOneIsSignedInSilently) {
    TempFolder folder;
    HeadlessHost host;
    {
        // This subfolder does not exist yet, and the check after the cancelled dialogue relies on
        // the provider not making it before it has something to write.
        LocalGameServices services(folder / "services");
        EXPECT_FALSE(services.IsAuthenticated()) << "a fresh player is not signed in";
        {
            LogCapture log;
            // The request still gets its answer on the next frame, so a caller is not left waiting
            // when no screens are installed.
            EXPECT_FALSE(SignIn(host, services)) << "no screens to ask with";
            EXPECT_EQ(
                log.Count(LogLevel::Warning, {"[LocalGameServices] Authenticate()", "no sign-in screen"}), 1);
        }
        ScriptedScreens screens;
        std::optional<bool> cancelled;
        // SignIn would not do here, because it steps the frame right after the call, before the
        // test could answer the dialogue.
        services.Authenticate([&](bool ok) { cancelled = ok; });
        screens.Answer(std::nullopt);
        host.Step();
        EXPECT_EQ(cancelled, false);
        EXPECT_FALSE(services.IsAuthenticated());
        EXPECT_FALSE(std::filesystem::exists(folder / "services")) << "nothing is written for a cancel";

        // Two sign-ins while the dialogue is open share the one answer.
        std::vector<bool> answers;
        services.Authenticate([&](bool ok) { answers.push_back(ok); });
        services.Authenticate([&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(screens.asked, 2) << "the cancelled dialogue and this one";
        // The spaces at both ends are typed on purpose: the stored name must come back without
        // them but with the one in the middle.
        screens.Answer("  Ada Lovelace ");
        EXPECT_FALSE(services.IsAuthenticated()) << "the answer comes on the frame loop";
        host.Step();
        EXPECT_EQ(answers, (std::vector<bool>{true, true}));
        EXPECT_TRUE(services.IsAuthenticated());
        EXPECT_EQ(services.LocalPlayerName(), "Ada Lovelace");

        services.SignOut();
        EXPECT_FALSE(services.IsAuthenticated());
        EXPECT_EQ(services.LocalPlayerName(), "");
        // ScriptedScreens answers nothing by itself, so this can only succeed if the name comes
        // from the stored profile.
        EXPECT_TRUE(SignIn(host, services));
        EXPECT_EQ(screens.asked, 2) << "the profile stays: signing in again does not ask";
    }
    LocalGameServices again(folder / "services");
    EXPECT_TRUE(again.IsAuthenticated()) << "the next run remembers the player";
    EXPECT_EQ(again.LocalPlayerName(), "Ada Lovelace");
}

TEST(LocalGameServices, ADisplayNameIsTrimmedShortTextWithoutControlCharacters) {
    struct Case {
        std::string typed;
        std::optional<std::string> stored;
    };
    // The limit is 16 characters, not bytes: both sixteen and the 48 bytes of hangul16 pass, and
    // one more x makes either too long.
    const std::string sixteen(16, 'x');
    const std::string hangul16 = [] {
        std::string s;
        for (int i = 0; i < 16; ++i) s += "\xed\x95\x9c";  // 16 characters, 48 bytes
        return s;
    }();
    // Trimming comes before the other checks: the tab and newline around Ada are dropped, but the
    // tab inside a\tb gets the name refused. Spaces inside a name stay as typed. The last rows are
    // bytes that are not valid UTF-8 and are refused whole, not repaired.
    const Case cases[] = {
        {"Ada", "Ada"},
        {" \tAda  \n", "Ada"},
        {"Ada  Byron", "Ada  Byron"},
        {sixteen, sixteen},
        {sixteen + "x", std::nullopt},
        {hangul16, hangul16},
        {hangul16 + "x", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"a\tb", std::nullopt},
        {"a\x01", std::nullopt},
        {"a\x7f", std::nullopt},
        {"a\xc2\x85", std::nullopt},  // a C1 control
        {"a\xff", std::nullopt},
        {"\xc0\xaf", std::nullopt},      // an overlong '/'
        {"\xed\xa0\x80", std::nullopt},  // a surrogate
        {"\xed\x95", std::nullopt},      // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LocalGameServices::CleanDisplayName(c.typed), c.stored);
    }

    // A name refused in the dialogue is a failed sign-in that stores nothing.
    TempFolder folder;
    HeadlessHost host;
    ScriptedScreens screens;
    LocalGameServices services(folder.path().string());
    std::optional<bool> answer;
    services.Authenticate([&](bool ok) { answer = ok; });
    screens.Answer(sixteen + "x");
    host.Step();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(std::filesystem::exists(folder / "profile.json"));
}

TEST(LocalGameServices, ADamagedProfileIsKeptAsideAndThePlayerSignsInAfresh) {
    // The first text is cut short. The other three are valid JSON but no profile: an array, an
    // empty name, and a number where the name should be.
    for (const char* damaged : {"{\"name\":", "[1,2]", "{\"name\":\"\"}", "{\"name\":7}"}) {
        SCOPED_TRACE(damaged);
        TempFolder folder;
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(folder / "profile.json", damaged, error));
        HeadlessHost host;
        LogCapture log;
        LocalGameServices services(folder.path().string());
        EXPECT_FALSE(services.IsAuthenticated());
        EXPECT_EQ(log.Count(LogLevel::Warning, {"profile.json", "skipped"}), 1);
        std::string kept;
        EXPECT_EQ(ReadWholeFile(folder / "profile.json.damaged", 100, kept, error), FileRead::Read);
        EXPECT_EQ(kept, damaged) << "the bytes are kept";
        ScriptedScreens screens;
        std::optional<bool> answer;
        services.Authenticate([&](bool ok) { answer = ok; });
        // Answer fails if no dialogue is open, so this line also shows that the damaged file
        // counts as no profile at all.
        screens.Answer("Ada");
        host.Step();
        EXPECT_EQ(answer, true);
    }
}

// --- saved games --------------------------------------------------------------------------------

TEST(LocalGameServices, ACommittedGameReadsBackTheSameInTheNextRun) {
    TempFolder folder;
    WriteProfile(folder, "Ada");
    HeadlessHost host;
    // The length is given because a plain literal would end at the zero byte. The 34 characters of
    // text, the zero and the 0xff make 36, and all of them must survive the round trip.
    const std::string bytes("STRING#Cloud_Save_Time#x;INT#Gem#5\0\xff", 36);
    {
        LocalGameServices services(folder.path().string());
        Opened fresh = Open(host, services, "game_save_data");
        ASSERT_EQ(fresh.status, SavedGameStatus::Success);
        // An open game carries an id other than 0, which reads and commits need. The commit below
        // hands back 0, and the old id is refused from then on.
        EXPECT_NE(fresh.game.openId, 0u);
        ReadBack none = ReadGame(host, services, fresh.game);
        EXPECT_EQ(none.status, SavedGameStatus::Success);
        EXPECT_EQ(none.text, "") << "a game never written reads as no bytes";

        SavedGameUpdate update;
        update.setPlayedTime = true;
        update.playedTimeSeconds = 3600;
        update.setDescription = true;
        update.description = "chests at 40";
        // Moves the clock on after the open, so a commit stamped with the time of opening would
        // fail the check below.
        host.AdvanceDeviceClock(60);
        const int64_t committedAt = host.wallClock().Now().ToMicros();
        Opened committed = Commit(host, services, fresh.game, bytes, update);
        ASSERT_EQ(committed.status, SavedGameStatus::Success);
        EXPECT_EQ(committed.game.openId, 0u) << "a commit closes the game";
        EXPECT_EQ(committed.game.lastModifiedMicros, committedAt) << "the wall clock's time";
        EXPECT_EQ(Commit(host, services, fresh.game, "again").status, SavedGameStatus::BadInputError)
            << "a closed game takes no second commit";
    }
    LocalGameServices next(folder.path().string());
    // There is one version on the disk, so the other strategy must open the same game.
    Opened reopened = Open(host, next, "game_save_data", kRecent);
    ASSERT_EQ(reopened.status, SavedGameStatus::Success);
    EXPECT_EQ(reopened.game.playedTimeSeconds, 3600);
    EXPECT_EQ(reopened.game.description, "chests at 40");
    EXPECT_EQ(ReadGame(host, next, reopened.game).text, bytes);

    // A commit without an update keeps the play time and the description.
    ASSERT_EQ(Commit(host, next, reopened.game, "newer").status, SavedGameStatus::Success);
    // Opened again because the commit closed the game, and to read what is on the disk and not the
    // handle used before.
    Opened last = Open(host, next, "game_save_data");
    EXPECT_EQ(last.game.playedTimeSeconds, 3600);
    EXPECT_EQ(last.game.description, "chests at 40");
    EXPECT_EQ(ReadGame(host, next, last.game).text, "newer");
    // Two commits leave one file under the game's name, with no temporary or damaged file beside
    // it.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"game_save_data.save", "profile.json"}));
}

TEST(LocalGameServices, TwoVersionsOnTheDiskResolveByTheRuleAndTheNextCommitReplacesThem) {
    struct Case {
        SavedGameConflictStrategy strategy;
        const char* kept;
    };
    // By play time the two long versions tie at 500 seconds, and the one saved later wins, 15
    // against 10. By time of saving, recent wins with 30, although its 200 seconds are fewer.
    for (const Case& c : {Case{kLongest, "long, later"}, Case{kRecent, "recent"}}) {
        SCOPED_TRACE(c.kept);
        TempFolder folder;
        WriteProfile(folder, "Ada");
        // This machine's game, and three copied in from others (or left by a crash).
        PutVersion(folder, "game_save_data.save", "short", 100, 20);
        // The word between the game's name and .save sets this file apart as another version of
        // the same game. An open weighs it against the plain file.
        PutVersion(folder, "game_save_data.laptop.save", "long", 500, 10);
        PutVersion(folder, "game_save_data.phone.save", "long, later", 500, 15);
        PutVersion(folder, "game_save_data.tablet.save", "recent", 200, 30);
        // This has the longest play time and the latest save of all, so it would win under either
        // rule if it were mistaken for a version of game_save_data.
        PutVersion(folder, "other_game.save", "another game", 900, 40);
        HeadlessHost host;
        LocalGameServices services(folder.path().string());
        Opened opened = Open(host, services, "game_save_data", c.strategy);
        ASSERT_EQ(opened.status, SavedGameStatus::Success);
        EXPECT_EQ(ReadGame(host, services, opened.game).text, c.kept);
        EXPECT_EQ(FilesIn(folder).size(), 6u) << "an open loses no version";

        ASSERT_EQ(Commit(host, services, opened.game, "merged").status, SavedGameStatus::Success);
        // The commit takes the three tagged files away along with the old bytes. If they stayed,
        // the next open would weigh them against the merged game again. The other game is not
        // touched.
        EXPECT_EQ(FilesIn(folder),
                  (std::vector<std::string>{"game_save_data.save", "other_game.save", "profile.json"}));
        Opened after = Open(host, services, "game_save_data", c.strategy);
        EXPECT_EQ(ReadGame(host, services, after.game).text, "merged");
    }
}

TEST(LocalGameServices, ADamagedVersionIsLoggedKeptAsideAndSkipped) {
    TempFolder folder;
    WriteProfile(folder, "Ada");
    // The whole version has 100 seconds of play, less than the 900 the torn one claims, so picking
    // by header before checking the bytes would choose the torn file.
    PutVersion(folder, "game_save_data.save", "good", 100, 10);
    std::string error;
    // The header promises 100 bytes and only 15 follow.
    ASSERT_TRUE(
        WriteFileAtomically(folder / "game_save_data.torn.save",
                            "{\"playedTimeSeconds\":900,\"lastModifiedMicros\":90,\"description\":\"\","
                            "\"bytes\":100}\nonly part of it",
                            error));
    ASSERT_TRUE(WriteFileAtomically(folder / "game_save_data.noise.save", "\x01\x02 no header", error));
    // The header is valid JSON, but its play time is a string. It must be refused as a bad file
    // and not throw out of the open.
    ASSERT_TRUE(
        WriteFileAtomically(folder / "game_save_data.typed.save",
                            "{\"playedTimeSeconds\":\"long\",\"lastModifiedMicros\":90,\"description\":"
                            "\"\",\"bytes\":0}\n",
                            error));
    // 1e30 is a valid JSON number but far above the largest signed 64-bit integer, about 9.2e18,
    // so it cannot be taken as a time in microseconds.
    ASSERT_TRUE(
        WriteFileAtomically(folder / "game_save_data.huge.save",
                            "{\"playedTimeSeconds\":1,\"lastModifiedMicros\":1e30,\"description\":\"\","
                            "\"bytes\":0}\n",
                            error));
    HeadlessHost host;
    LogCapture log;
    LocalGameServices services(folder.path().string());
    Opened opened = Open(host, services, "game_save_data");
    ASSERT_EQ(opened.status, SavedGameStatus::Success);
    EXPECT_EQ(ReadGame(host, services, opened.game).text, "good");
    // One warning for each damaged file, and none for the good one.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"is not a whole saved game", "kept as"}), 4);
    for (const char* tag : {"torn", "noise", "typed", "huge"})
        EXPECT_TRUE(
            std::filesystem::exists(folder / ("game_save_data." + std::string(tag) + ".save.damaged")))
            << tag;

    // With every version damaged the game reads as never written, and its bytes stay aside.
    std::filesystem::remove(folder / "game_save_data.save");
    // The four earlier files already end in .damaged and no longer count as versions, so this one
    // is all that the next open finds.
    ASSERT_TRUE(WriteFileAtomically(folder / "game_save_data.save", "garbage", error));
    Opened broken = Open(host, services, "game_save_data");
    ASSERT_EQ(broken.status, SavedGameStatus::Success);
    EXPECT_EQ(ReadGame(host, services, broken.game).text, "");
    EXPECT_TRUE(std::filesystem::exists(folder / "game_save_data.save.damaged"));
}

TEST(LocalGameServices, RequestsNeedASignedInPlayerAndAPlainGameName) {
    TempFolder folder;
    WriteProfile(folder, "Ada");
    HeadlessHost host;
    LocalGameServices services(folder.path().string());
    // The name becomes part of a file name, so anything that could lead out of the folder is
    // refused. A dot is refused as well: it separates the name from a version's tag, as in
    // game_save_data.laptop.save.
    for (const char* name : {"", "../prefs", "a/b", "a.b", "with space", "/tmp/x", "caf\xc3\xa9"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Open(host, services, name).status, SavedGameStatus::BadInputError);
    }
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"profile.json"}) << "nothing is written";
    // Capitals, digits, underscore and hyphen are allowed. Opening alone writes no file, as the
    // listing after the sign-out shows.
    Opened opened = Open(host, services, "Game_Save-2");
    ASSERT_EQ(opened.status, SavedGameStatus::Success);

    services.SignOut();
    EXPECT_EQ(Open(host, services, "Game_Save-2").status, SavedGameStatus::AuthenticationError);
    // The handle was valid when the player signed out. The missing sign-in is what gets reported,
    // not a bad handle.
    EXPECT_EQ(ReadGame(host, services, opened.game).status, SavedGameStatus::AuthenticationError);
    EXPECT_EQ(Commit(host, services, opened.game, "x").status, SavedGameStatus::AuthenticationError);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"profile.json"}) << "nothing is written";

    // A handle this provider never opened.
    ASSERT_TRUE(SignIn(host, services));
    // A copy of a real handle with only the id changed, so the refusal must come from the id and
    // not from the name or another field.
    SavedGame forged = opened.game;
    forged.openId += 100;
    EXPECT_EQ(ReadGame(host, services, forged).status, SavedGameStatus::BadInputError);
    EXPECT_EQ(Commit(host, services, forged, "x").status, SavedGameStatus::BadInputError);
}

TEST(LocalGameServices, ThePickerChoosesTheNewestSavedGameOrFails) {
    TempFolder folder;
    WriteProfile(folder, "Ada");
    HeadlessHost host;
    LocalGameServices services(folder.path().string());
    auto pick = [&] {
        return Await<Opened>(host, [&](auto done) {
            services.ShowSelectSavedGameUI("Select saved game", 5, false, true,
                                           [done](SavedGameStatus s, const SavedGame& g) {
                                               done({s, g});
                                           });
        });
    };
    {
        LogCapture log;
        // Only the failure is fixed here, not which status it carries.
        EXPECT_NE(pick().status, SavedGameStatus::Success);
        EXPECT_EQ(log.Count(LogLevel::Info, {"ShowSelectSavedGameUI()", "no saved game"}), 1);
    }
    // The files appear after the provider was built, so it must look in the folder when asked. The
    // older game has far more play time, 900 against 5, so the pick has to go by time of saving,
    // 20 against 10.
    PutVersion(folder, "older.save", "old", 900, 10);
    PutVersion(folder, "newer.save", "new", 5, 20);
    Opened picked = pick();
    ASSERT_EQ(picked.status, SavedGameStatus::Success);
    EXPECT_EQ(picked.game.filename, "newer");
    EXPECT_EQ(ReadGame(host, services, picked.game).text, "new") << "the choice comes open";
}

// --- leaderboards and achievements ----------------------------------------------------------------

std::vector<LeaderboardScore> Rows(HeadlessHost& host, IGameServices& services, const std::string& board,
                                   int rowCount = 10) {
    // An empty list is also what a failed or signed-out load gives, so the tests read it as "no
    // rows" and not as an error.
    return Await<std::vector<LeaderboardScore>>(host, [&](auto done) {
        services.LoadScores(board, LeaderboardStart::TopScores, rowCount, LeaderboardCollection::Public,
                            LeaderboardTimeSpan::AllTime, done);
    });
}

TEST(LocalGameServices, ABoardKeepsThePlayersBestScore) {
    TempFolder folder;
    WriteProfile(folder, "Ada");
    HeadlessHost host;
    {
        LocalGameServices services(folder.path().string());
        EXPECT_TRUE(Rows(host, services, "items").empty()) << "nothing reported yet";
        // 8,000,000,000 is beyond 32 bits, whose signed limit is 2,147,483,647, so it shows that
        // scores stay 64 bits wide. 30 and 70 each follow a higher score: they are accepted with
        // true but must not lower the best.
        for (int64_t score : std::initializer_list<int64_t>{50, 30, 8'000'000'000, 70})
            EXPECT_TRUE(Await<bool>(host, [&](auto done) { services.ReportScore("items", score, done); }));
        EXPECT_TRUE(Await<bool>(host, [&](auto done) { services.ReportScore("rebirth", 3, done); }));
    }
    // A new provider on the same folder, so the scores below come from the disk. The player is the
    // only one on the board and gets one row, at rank 1.
    LocalGameServices services(folder.path().string());
    const auto rows = Rows(host, services, "items");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].value, 8'000'000'000);
    EXPECT_EQ(rows[0].formattedValue, "8000000000");
    EXPECT_EQ(rows[0].leaderboardId, "items");
    EXPECT_EQ(rows[0].userName, "Ada");
    EXPECT_EQ(rows[0].userId, LocalGameServices::kUserId);
    EXPECT_EQ(Rows(host, services, "rebirth").at(0).value, 3);
    // Asking for no rows gives none, even on a board that has a score.
    EXPECT_TRUE(Rows(host, services, "items", 0).empty());

    services.SignOut();
    EXPECT_TRUE(Rows(host, services, "items").empty()) << "none when signed out";
    // This is higher than the stored best, so if a signed-out report were kept, the last check
    // would find it.
    EXPECT_FALSE(Await<bool>(host, [&](auto done) { services.ReportScore("items", 9'000'000'000, done); }));
    ASSERT_TRUE(SignIn(host, services));
    EXPECT_EQ(Rows(host, services, "items").at(0).value, 8'000'000'000);
}

TEST(LocalGameServices, AnAchievementKeepsItsHighestProgressAndWhenItReachedAHundred) {
    TempFolder folder;
    WriteProfile(folder, "Ada");
    HeadlessHost host;
    auto report = [&](IGameServices& s, const char* id, double percent) {
        return Await<bool>(host, [&](auto done) { s.ReportProgress(id, percent, done); });
    };
    int64_t unlockedAt = 0;
    {
        LocalGameServices services(folder.path().string());
        EXPECT_TRUE(report(services, "items_100", 40));
        // An hour passes on each side of the unlock, so the time kept can be told from the first
        // report and from the later ones.
        host.AdvanceDeviceClock(3600);
        unlockedAt = host.wallClock().Now().ToMicros();
        EXPECT_TRUE(report(services, "items_100", 100));
        host.AdvanceDeviceClock(3600);
        // Progress is capped at 100, and the 60 that follows does not take it back. Both reports
        // are still answered with true.
        EXPECT_TRUE(report(services, "items_100", 250)) << "a second unlock keeps the first time";
        EXPECT_TRUE(report(services, "items_100", 60));
        EXPECT_TRUE(report(services, "half", 30));
        // NaN is refused, and half must still read 30 afterwards.
        EXPECT_FALSE(report(services, "half", std::nan("")));
    }
    LocalGameServices services(folder.path().string());
    const auto states =
        Await<std::vector<AchievementState>>(host, [&](auto done) { services.LoadAchievements(done); });
    ASSERT_EQ(states.size(), 2u);
    // The order of the list is not relied on, so the two entries are told apart by id.
    const AchievementState& half = states[0].id == "half" ? states[0] : states[1];
    const AchievementState& items = states[0].id == "half" ? states[1] : states[0];
    EXPECT_EQ(items.id, "items_100");
    EXPECT_EQ(items.percent, 100);
    EXPECT_TRUE(items.unlocked);
    EXPECT_EQ(items.unlockedMicros, unlockedAt);
    EXPECT_EQ(half.percent, 30);
    EXPECT_FALSE(half.unlocked);
    // 0 stands for an achievement that has not been unlocked.
    EXPECT_EQ(half.unlockedMicros, 0);

    services.SignOut();
    EXPECT_FALSE(report(services, "half", 90));
    EXPECT_TRUE(Await<std::vector<AchievementState>>(host, [&](auto done) {
                    services.LoadAchievements(done);
                }).empty());
}

TEST(LocalGameServices, TheScreensAreTheGamesOwnOrAWarning) {
    TempFolder folder;
    HeadlessHost host;
    LocalGameServices services(folder.path().string());
    {
        LogCapture log;
        // These two calls have no callback, so without screens the warning is the only sign that
        // nothing was shown.
        services.ShowLeaderboardUI();
        services.ShowAchievementsUI();
        EXPECT_EQ(log.Count(LogLevel::Warning, {"ShowLeaderboardUI()", "no leaderboard screen"}), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"ShowAchievementsUI()", "no achievement screen"}), 1);
    }
    // Installed after the provider was built, which therefore has to look up the screens on each
    // call and not keep what it found at the start.
    ScriptedScreens screens;
    services.ShowLeaderboardUI();
    services.ShowAchievementsUI();
    EXPECT_EQ(screens.leaderboards, 1);
    EXPECT_EQ(screens.achievements, 1);
}

TEST(LocalGameServices, AnAnswerForAProviderThatWentIsDroppedSafely) {
    TempFolder folder;
    HeadlessHost host;
    ScriptedScreens screens;
    std::vector<bool> answers;
    {
        LocalGameServices services(folder.path().string());
        // The provider is destroyed at the brace below while the dialogue is open, and the screens
        // still hold its callback.
        services.Authenticate([&](bool ok) { answers.push_back(ok); });
    }
    screens.Answer("Ada");  // the dialogue outlived the provider
    host.Step();
    // The late callback must notice that its provider has gone. It neither tells the caller nor
    // writes a profile.
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "profile.json"));

    WriteProfile(folder, "Ada");
    {
        LocalGameServices services(folder.path().string());
        // Signed out but with a profile on the disk, so Authenticate needs no dialogue and its
        // answer waits only for the next frame.
        services.SignOut();
        services.Authenticate([&](bool ok) { answers.push_back(ok); });
    }
    // Unlike the dialogue's answer above, this one was already settled when the provider went, so
    // it is still delivered, once.
    host.Step();
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "the caller still hears the answer";
}

// --- offline --------------------------------------------------------------------------------------

TEST(OfflineGameServices, EveryRequestFails) {
    HeadlessHost host;
    OfflineGameServices services;
    services.Initialize({});
    // Failing still means answering: Await checks that each callback comes on the next frame and
    // not inside the call, as with the local provider.
    EXPECT_FALSE(SignIn(host, services));
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_EQ(services.LocalPlayerName(), "");
    Opened opened = Open(host, services, "game_save_data");
    EXPECT_EQ(opened.status, SavedGameStatus::TimeoutError);
    // The game comes from an open that failed, yet the status is the timeout and not
    // BadInputError, so callers see the same reason for every saved-game step.
    EXPECT_EQ(ReadGame(host, services, opened.game).status, SavedGameStatus::TimeoutError);
    EXPECT_EQ(Commit(host, services, opened.game, "x").status, SavedGameStatus::TimeoutError);
    EXPECT_NE(Await<Opened>(host,
                            [&](auto done) {
                                services.ShowSelectSavedGameUI("Select saved game", 5, false, true,
                                                               [done](SavedGameStatus s, const SavedGame& g) {
                                                                   done({s, g});
                                                               });
                            })
                  .status,
              SavedGameStatus::Success);
    EXPECT_FALSE(Await<bool>(host, [&](auto done) { services.ReportScore("items", 5, done); }));
    EXPECT_FALSE(Await<bool>(host, [&](auto done) { services.ReportProgress("items_100", 100, done); }));
    EXPECT_TRUE(Rows(host, services, "items").empty());
    EXPECT_TRUE(Await<std::vector<AchievementState>>(host, [&](auto done) {
                    services.LoadAchievements(done);
                }).empty());
    // Begins here so that only the two screen calls are counted. They warn even where no screens
    // are installed.
    LogCapture log;
    services.ShowLeaderboardUI();
    services.ShowAchievementsUI();
    EXPECT_EQ(log.Count(LogLevel::Warning, {"[OfflineGameServices]", "out of reach"}), 2);
}

}  // namespace
}  // namespace nc
