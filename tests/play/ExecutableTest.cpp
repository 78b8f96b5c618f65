// The executable's command line, run as a player or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/DataFolderLock.h"
#include "platform/DeviceLanguage.h"
#include "platform/Log.h"
#include "platform/SqlitePrefStore.h"

namespace {

// Runs the built executable through the shell and judges it from outside, by its exit code, its
// output and the files it leaves. Execute and ExecuteForErrors build the command line and choose
// which output stream survives, and Run starts it and collects that stream into a ProcessResult.
// Tests that need saved progress give several runs the same data folder, so the order of those
// runs is part of the test. Many read the JSON that --report prints, and some open the store
// directly with SqlitePrefStore. Folder names carry the process id, which keeps test processes
// running side by side apart.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command line; `out` is what it writes to standard output.
ProcessResult Run(const std::string& cmd) {
    ProcessResult r;
    // The pipe carries standard output only. A caller that wants standard error must redirect it
    // inside the command line.
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    // The exit code stays -1 both for a run that could not be started and for one ended by a
    // signal, so it cannot be mistaken for a code the game returned itself.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

ProcessResult Execute(const std::string& args) {
    // Dropping standard error keeps log lines out of the test's own output. What remains in `out`
    // is standard output alone, which the report tests parse as JSON.
    return Run(std::string(NC_EXECUTABLE) + " " + args + " 2>/dev/null");
}

// Standard error only (standard output is dropped), with the environment changed first.
ProcessResult ExecuteForErrors(const std::string& env, const std::string& args) {
    // The text in `env` stands before the executable, so besides assignments and -u options it can
    // end in a wrapping command such as timeout 20. An empty text leaves the environment as it is.
    // Standard error is joined to the pipe before standard output is dropped, and the order cannot
    // be swapped.
    return Run("env " + env + " " + NC_EXECUTABLE + " " + args + " 2>&1 >/dev/null");
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("nc-exe-" + name + "-" + std::to_string(::getpid()));
    // Only removes what an earlier run left and does not create the folder. A test that writes a
    // file there before the game has run must create it first.
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(Executable, BadCommandLinesExitWithTwo) {
    // Each line is wrong in its own way: an unknown flag, a value that is not a number, a day the
    // calendar does not have, a flag without its value, and names outside the accepted lists.
    for (const char* args : {"--bogus", "--headless --seconds x", "--headless --now 2026-02-30T00:00:00",
                             "--seed", "--headless --buy lazy", "--headless --lang Klingon"}) {
        EXPECT_EQ(Execute(args).exitCode, 2) << args;
    }
    ProcessResult help = Execute("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    for (std::string_view name : nc::kGameLanguages)
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
    // A value is named in the flag as its text names it.
    EXPECT_NE(help.out.find("--taps-per-second R "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("R times a second"), std::string::npos) << help.out;
}

TEST(Executable, ASecondGameOnTheSameDataFolderStopsWithoutTouchingTheStore) {
    const auto dir = TempDir("locked");
    std::string why;
    std::unique_ptr<nc::DataFolderLock> running;  // the first game
    // Locked is the successful result here: this test process now holds the folder and plays the
    // part of the first game for as long as `running` lives.
    ASSERT_EQ(nc::DataFolderLock::Acquire(dir.string(), running, why), nc::DataFolderLock::Result::Locked);
    // Both the headless and the windowed start are tried, and both must stop at the lock.
    for (const char* mode : {"--headless --seconds 1", "--seconds 1"}) {
        SCOPED_TRACE(mode);
        ProcessResult r = ExecuteForErrors("", std::string(mode) + " --data-dir " + dir.string());
        EXPECT_EQ(r.exitCode, 3) << r.out;
        EXPECT_NE(r.out.find("the game is already running with the data folder \"" + dir.string() + "\""),
                  std::string::npos)
            << r.out;
        // The refused game must stop before it opens the store, which would have created this
        // file.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));
    }
    // Giving up the lock is all that is needed for the next run on the folder to start normally.
    running.reset();
    EXPECT_EQ(Execute("--headless --seconds 1 --data-dir " + dir.string()).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    std::filesystem::remove_all(dir);
}

TEST(Executable, ADamagedStoreIsReplacedByItsNewestGoodBackup) {
    const auto dir = TempDir("restore");
    const std::string args = "--headless --seconds 40 --report --data-dir " + dir.string();
    ASSERT_EQ(Execute(args).exitCode, 0);
    ASSERT_EQ(Execute(args).exitCode, 0);  // opens a store with progress: its first backup
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.db.backup-1"));
    const std::string path = (dir / "prefs.db").string();
    // Overwrites the whole store with plain text, so the file exists but is no database. It is
    // called twice, because the restore after the first call leaves a good store again.
    auto damage = [&] {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("not a database, not at all, and long enough to be read as a header by anyone", f);
        std::fclose(f);
    };
    // Headless, the game restores it by itself and says so.
    damage();
    const std::string errors = (dir / "stderr.txt").string();
    // Both streams are needed this time, so Run is called directly: standard output brings the
    // report, and standard error goes to a file that is read afterwards.
    ProcessResult r = ::Run(std::string(NC_EXECUTABLE) + " " + args + " 2>" + errors);
    EXPECT_EQ(r.exitCode, 0);
    std::string said;
    {
        std::ifstream in(errors);
        said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(said.find("the saved game was damaged: restored"), std::string::npos) << said;
    const auto report = nlohmann::json::parse(r.out);
    // The first run stored 1, and the second run made its backup of that store on opening. The
    // restored run adds itself, 1 + 1 = 2. Starting from nothing would give 1, and carrying on
    // from the end of the second run would give 3.
    EXPECT_EQ(report["TotalGamePlay"], 2) << "the backup's starts, and this one";
    // From the command line, without starting the game.
    damage();
    ProcessResult cli = Execute("--restore-backup --data-dir " + dir.string());
    EXPECT_EQ(cli.exitCode, 0);
    EXPECT_NE(cli.out.find("restored"), std::string::npos) << cli.out;
    // Opened directly, without the game, to show that the command left a store that reads without
    // problems and still holds progress.
    auto store = nc::SqlitePrefStore::Open(path);
    EXPECT_TRUE(store->Problems().empty());
    EXPECT_GT(store->GetInt("TotalGamePlay"), 0);
    std::filesystem::remove_all(dir);
}

TEST(Executable, AStoreThatCannotBeOpenedIsSaidAtStartAndAgainAtQuitAndReported) {
    const auto dir = TempDir("unopenable");
    std::filesystem::create_directories(dir / "prefs.db");  // a folder where the file should be
    // This file lies beside the data folder and not in it, so it needs its own removal at the end.
    const std::string errors = (dir.parent_path() / ("nc-unopenable-" + std::to_string(::getpid()))).string();
    ProcessResult r = ::Run(std::string(NC_EXECUTABLE) + " --headless --seconds 40 --report --data-dir " +
                            dir.string() + " 2>" + errors);
    EXPECT_EQ(r.exitCode, 0);
    std::string said;
    {
        std::ifstream in(errors);
        said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t first = said.find("cannot_open");
    EXPECT_NE(first, std::string::npos) << said;
    // The search starts at the first message, so the line about lost progress has to come after
    // it.
    EXPECT_NE(said.find("this run's progress was not saved", first), std::string::npos) << said;
    const auto report = nlohmann::json::parse(r.out);
    ASSERT_EQ(report["store"]["problems"].size(), 1u) << r.out;
    EXPECT_EQ(report["store"]["problems"][0]["kind"], "cannot_open");
    // Nothing may count as written when the store could not be opened, although the run itself
    // ends with 0.
    EXPECT_EQ(report["store"]["flushes"], 0);
    // The folder in the way must be left as it was, not deleted or replaced by a new store.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.db"));
    std::filesystem::remove(errors);
    std::filesystem::remove_all(dir);
}

TEST(Executable, WithoutADisplayTheWindowSaysSoAndExits) {
    const auto dir = TempDir("nodisplay");
    // The time limit catches a window that opens on nothing and runs for ever.
    ProcessResult r = ExecuteForErrors("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20",
                                       "--seconds 5 --data-dir " + dir.string());
    // The timeout command exits with 124 when its limit runs out, so a 1 shows that the game ended
    // by itself.
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(Executable, StandardErrorHasWarningsAlwaysAndDebugLinesInDebugBuildsOnly) {
    ProcessResult r = ExecuteForErrors("", "--headless --seconds 3 --press Button_Nowhere,back");
    EXPECT_NE(r.out.find("warning: [SimulatedPlayer] no button named 'Button_Nowhere' on screen to press"),
              std::string::npos)
        << r.out;
    // The comparison works both ways: a debug build must print the line and any other build must
    // not.
    EXPECT_EQ(r.out.find("[GameManager] LoadData()") != std::string::npos, nc::Log::IsDebugBuild()) << r.out;
}

TEST(Executable, ADesktopInALanguageWithoutTextsStoresItsName) {
    const auto dir = TempDir("arabic");
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are unset to let LANG decide.
    ProcessResult r = ExecuteForErrors("-u LC_ALL -u LC_MESSAGES LANG=ar_EG.UTF-8",
                                       "--headless --seconds 1 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    {
        // The inner block closes the store before its folder is deleted.
        auto store = nc::SqlitePrefStore::Open((dir / "prefs.db").string());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("System_Language", ""), "Arabic");
    }
    std::filesystem::remove_all(dir);
}

TEST(Executable, HeadlessReportIsReproducibleAndTheSaveCarriesOver) {
    auto dir = std::filesystem::temp_directory_path() / ("nc-exe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Seed, start time and length are all fixed, so two runs have nothing left to differ in but
    // the real time they take.
    const std::string common = "--headless --seconds 20 --seed 5 --now 2026-12-23T08:00:00 --report";

    ProcessResult a = Execute(common);
    ProcessResult b = Execute(common);
    ASSERT_EQ(a.exitCode, 0);
    auto ja = nlohmann::json::parse(a.out);
    auto jb = nlohmann::json::parse(b.out);
    // The real duration changes from run to run and has to go before the reports can be compared
    // whole.
    ja.erase("wall_seconds");
    jb.erase("wall_seconds");
    EXPECT_EQ(ja, jb);
    // 20 seconds at 60 frames a second make 1200 frames.
    EXPECT_EQ(ja["frames"], 1200);
    // The second run's report equals this one, so it also counted a single start: without a data
    // folder nothing carries over between runs.
    EXPECT_EQ(ja["TotalGamePlay"], 1);

    ProcessResult first = Execute(common + " --data-dir " + dir.string());
    ProcessResult second = Execute(common + " --data-dir " + dir.string());
    ASSERT_EQ(second.exitCode, 0);
    auto j2 = nlohmann::json::parse(second.out);
    EXPECT_EQ(j2["TotalGamePlay"], 2);
    // The time comes from the game's clock, not the machine's: a start at 08:00:00 plus 20
    // simulated seconds.
    EXPECT_EQ(j2["LastConnectTime"], "2026-12-23T08:00:20");
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    std::filesystem::remove_all(dir);
}

TEST(Executable, SimulatorRunsAreReproducibleForASeed) {
    // At the rates given below, (10 + 12.5) * 60 makes 1350 taps. The limit of 1000 leaves room
    // for taps that do not count.
    const std::string args =
        "--headless --seconds 60 --seed 3 --now 2026-12-23T08:00:00 --taps-per-second 10 --auto-tap --report";
    ProcessResult a = Execute(args);
    ProcessResult b = Execute(args);
    ASSERT_EQ(a.exitCode, 0);
    auto ja = nlohmann::json::parse(a.out);
    auto jb = nlohmann::json::parse(b.out);
    ja.erase("wall_seconds");
    jb.erase("wall_seconds");
    EXPECT_EQ(ja, jb);
    // Ten taps a second by hand and 12.5 by auto tap for a minute.
    EXPECT_GT(ja["TotalTapCount"].get<int>(), 1000);
    EXPECT_GT(ja["Total_Chest_Open"].get<int>(), 0);
    // The report gives gold as text, so it is compared with the text "0".
    EXPECT_NE(ja["gold"].get<std::string>(), "0");
    EXPECT_EQ(ja["tutorial_step"], 3) << "the first opening ended the guide";
    EXPECT_EQ(ja["tacos_tapped"], 0);
    EXPECT_EQ(Execute("--headless --taps-per-second many").exitCode, 2);
}

TEST(Executable, CheckDataPassesOnTheShippedFiles) {
    ProcessResult r = Execute("--check-data");
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(Executable, AGreedyShopperReportsItsPurchasesAndWhenEachChestCame) {
    ProcessResult r =
        Execute("--headless --seconds 600 --seed 4 --taps-per-second 5 --buy greedy --ads none --report");
    ASSERT_EQ(r.exitCode, 0);
    auto j = nlohmann::json::parse(r.out);
    EXPECT_GT(j["purchases"].get<int>(), 0);
    ASSERT_EQ(j["chest_unlock_seconds"].size(), 9u);
    ASSERT_EQ(j["chest_tenth_level_seconds"].size(), 9u);
    // Starts at 1 because the first chest is there from the beginning and does not have to be
    // unlocked by the shopper.
    for (size_t i = 1; i < 9; ++i) {
        SCOPED_TRACE(i);
        const int level = j["chests"][i]["level"].get<int>();
        // A chest has an unlock time exactly when the shopper unlocked it.
        EXPECT_EQ(j["chest_unlock_seconds"][i].is_null(), level == 0);
        // One time is noted for each full ten levels, by whole division: a chest at level 27 has 2
        // entries and one at level 9 has none.
        EXPECT_EQ(j["chest_tenth_level_seconds"][i].size(), static_cast<size_t>(level / 10));
    }
    EXPECT_FALSE(j["chest_unlock_seconds"][1].is_null()) << "the second chest comes within ten minutes";
    // Missions by type: each claimed ladder has its first claim's time, and only those.
    ASSERT_EQ(j["mission_levels"].size(), 7u);
    ASSERT_EQ(j["mission_first_claim_seconds"].size(), 7u);
    // Adds up the levels of the seven mission types. The sum must equal the total number of
    // claims, so each claim raises one type by one level.
    int claims = 0;
    for (size_t t = 0; t < 7; ++t) {
        SCOPED_TRACE(t);
        const int level = j["mission_levels"][t].get<int>();
        claims += level;
        EXPECT_EQ(j["mission_first_claim_seconds"][t].is_null(), level == 0);
    }
    EXPECT_EQ(j["mission_claims"].get<int>(), claims);
    // Taps that land on the enemies of the lower lane fight them instead of counting as taps.
    EXPECT_LT(j["mission_first_claim_seconds"][0].get<double>(), 150.0)
        << "the first tap claim within two and a half minutes";
}

TEST(Executable, AdsPicksWhichNetworksHaveVideosAndTheShopperWatchesThem) {
    // One network with videos is enough for the shopper to watch some. With none, the count must
    // stay at 0, and so must the rewards.
    const std::pair<const char*, bool> cases[] = {
        {"none", false}, {"primary", true}, {"secondary", true}, {"both", true}};
    for (auto [ads, watches] : cases) {
        SCOPED_TRACE(ads);
        ProcessResult r = Execute(std::string("--headless --seconds 60 --buy greedy --report --ads ") + ads);
        ASSERT_EQ(r.exitCode, 0);
        const auto j = nlohmann::json::parse(r.out);
        const int watched = j["videos_watched"].get<int>();
        EXPECT_EQ(watched > 0, watches);
        EXPECT_EQ(j["ad_rewards_paid"].get<int>(), watched) << "every video it watched paid once";
    }
    EXPECT_EQ(Execute("--headless --ads some").exitCode, 2);
}

TEST(Executable, TheSimulatedPlayerTakesTheOfflineRewardAndTapsOn) {
    auto dir = std::filesystem::temp_directory_path() / ("nc-exe-away-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string common =
        "--headless --seconds 60 --seed 2 --taps-per-second 5 --report --data-dir " + dir.string();
    ProcessResult first = Execute(common + " --now 2026-12-23T08:00:00");
    ASSERT_EQ(first.exitCode, 0);
    // Four hours away: the offline reward box shows at the start of the second run.
    ProcessResult second = Execute(common + " --now 2026-12-23T12:00:00");
    ASSERT_EQ(second.exitCode, 0);
    auto j1 = nlohmann::json::parse(first.out);
    auto j2 = nlohmann::json::parse(second.out);
    const int tapsFirst = j1["TotalTapCount"].get<int>();
    // The tap count is saved and goes on in the second run, so the first run's share is
    // subtracted. With totals of 250 and 480, for example, the second run made 230 taps, well over
    // half of 250.
    const int tapsSecond = j2["TotalTapCount"].get<int>() - tapsFirst;
    EXPECT_GT(tapsSecond, tapsFirst / 2) << "the box was taken and the finger went back to the field";
    EXPECT_GT(j2["gems"].get<int>(), j1["gems"].get<int>()) << "the reward's gems were paid";
    std::filesystem::remove_all(dir);
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps each byte as it is, which the comparisons of whole files rely on. A file
    // that cannot be opened reads as an empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record without its first piece, the save time.
std::string WithoutSaveTime(const std::string& record) {
    // The save time depends on when a record was made, so records are compared without it. The
    // separator stays: "STRING#Cloud_Save_Time#x;INT#Gem#5" becomes ";INT#Gem#5". A text without
    // any separator gives an empty one.
    const size_t first = record.find(';');
    return first == std::string::npos ? "" : record.substr(first);
}

TEST(Executable, ServicesPickTheProviderAndALocalOneNeedsADataFolderHeadless) {
    // No data folder is named, so the local provider has nowhere to keep the player, and the run
    // is refused like any other bad command line.
    ProcessResult refused = ExecuteForErrors("", "--headless --seconds 1 --services local");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.out.find("--services local keeps the player in the data folder: a headless run needs "
                               "--data-dir DIR for it"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(Execute("--headless --seconds 1 --services offline").exitCode, 0);

    // A returning player's profile and saved game come through a run untouched.
    const auto dir = TempDir("services");
    std::filesystem::create_directories(dir / "services");
    const std::string profile = "{\"name\":\"Ada\"}";
    // A line of JSON describes the save, and the saved bytes follow after the line break. The
    // count of 3 matches "abc".
    const std::string save =
        "{\"bytes\":3,\"description\":\"\",\"lastModifiedMicros\":5,\"playedTimeSeconds\":9}\nabc";
    {
        std::ofstream(dir / "services/profile.json", std::ios::binary) << profile;
        std::ofstream(dir / "services/game_save_data.save", std::ios::binary) << save;
    }
    EXPECT_EQ(Execute("--headless --seconds 2 --services local --data-dir " + dir.string()).exitCode, 0);
    // Compared byte for byte, so even rewriting the same values in another layout would fail.
    EXPECT_EQ(ReadAll(dir / "services/profile.json"), profile);
    EXPECT_EQ(ReadAll(dir / "services/game_save_data.save"), save);
    std::filesystem::remove_all(dir);
}

TEST(Executable, ASaveExportedAndImportedComesBackAsItWasAndTheGameBeforeIsKept) {
    const auto played = TempDir("export"), fresh = TempDir("import");
    ASSERT_EQ(Execute("--headless --seconds 30 --taps-per-second 5 --data-dir " + played.string()).exitCode,
              0);
    {
        // A guardian on the field with 500 s left: opening the scene to export it must not take
        // a second off.
        std::ofstream out(played / "guardian.txt", std::ios::binary);
        // A record is a row of pieces joined by semicolons, each made of type, key and value with
        // # between them. This one names only the save time and guardian values. The checks on the
        // export find the play count and the taps of the first run still there, so importing
        // leaves keys that a record does not mention alone.
        out << "STRING#Cloud_Save_Time#;INT#Guardian_Unlock0#1;INT#Guardian_ShowTime0#500;"
               "FLOAT#Guardian_PosX0#1.5;FLOAT#Guardian_PosY0#-1.2";
    }
    ASSERT_EQ(
        Execute("--data-dir " + played.string() + " --import-save " + (played / "guardian.txt").string())
            .exitCode,
        0);
    // A dash in place of a file name sends the record to standard output.
    ProcessResult exported = Execute("--data-dir " + played.string() + " --export-save -");
    ASSERT_EQ(exported.exitCode, 0);
    const std::string record = exported.out;
    EXPECT_NE(record.find(";INT#Guardian_ShowTime0#500;"), std::string::npos) << record;
    // WithoutSaveTime cuts off whatever piece comes first, so the save time has to be in that
    // place.
    EXPECT_EQ(record.rfind("STRING#Cloud_Save_Time#", 0), 0u) << record;
    // The count is still the 1 of the 30-second run. Neither the import nor the export may add a
    // start.
    EXPECT_NE(record.find(";INT#TotalGamePlay#1;"), std::string::npos)
        << "exporting opens no game of the save";
    EXPECT_EQ(record.find(";INT#TotalTapCount#0;"), std::string::npos) << "the taps are in it";
    // No game has run on this folder yet and TempDir does not create it, so it has to be made
    // before a file can be written there.
    std::filesystem::create_directories(fresh);
    const auto file = fresh / "save.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << record << "\n";  // as an editor leaves it
    }

    ProcessResult imported = Execute("--data-dir " + fresh.string() + " --import-save " + file.string());
    ASSERT_EQ(imported.exitCode, 0);
    // The line break added at the end of the file must not be counted as a broken piece.
    EXPECT_NE(imported.out.find("(0 broken pieces skipped)"), std::string::npos) << imported.out;
    // Before the import changed anything, the game in the folder was kept in this file. It had not
    // been played, so its count of starts is 0.
    const std::string freshGame = ReadAll(fresh / "cloud-backup-1.txt");
    EXPECT_NE(freshGame.find(";INT#TotalGamePlay#0;"), std::string::npos) << "the game before: " << freshGame;
    const auto again = fresh / "again.txt";
    ASSERT_EQ(Execute("--data-dir " + fresh.string() + " --export-save " + again.string()).exitCode, 0);
    // The whole round trip, from export through import to export again, may change nothing but the
    // save time.
    EXPECT_EQ(WithoutSaveTime(ReadAll(again)), WithoutSaveTime(record));

    // A record that is not text is refused before anything is kept or written.
    const auto bad = fresh / "bad.txt";
    {
        std::ofstream out(bad, std::ios::binary);
        // The byte 0xff cannot occur in UTF-8 text. The piece in front of it is well formed, so
        // this also shows that a bad record is refused whole and not taken in up to the bad byte.
        out << "INT#Gem#5;STRING#Name#\xff";
    }
    ProcessResult refused =
        ExecuteForErrors("", "--data-dir " + fresh.string() + " --import-save " + bad.string());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.out.find("the save was not imported: the record is not UTF-8 text"), std::string::npos)
        << refused.out;
    // The first import made backup 1. A second file would mean that the refused import had already
    // begun to keep the current game.
    EXPECT_FALSE(std::filesystem::exists(fresh / "cloud-backup-2.txt"));
    ASSERT_EQ(Execute("--data-dir " + fresh.string() + " --export-save " + again.string()).exitCode, 0);
    EXPECT_EQ(WithoutSaveTime(ReadAll(again)), WithoutSaveTime(record));

    // The last three games before an import are kept.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Execute("--data-dir " + fresh.string() + " --import-save " + file.string()).exitCode, 0);
    // The newest backup has number 1, and older ones move up. Before the three imports, backup 1
    // was the fresh game. Each import then keeps the game it finds, which is already the imported
    // one, so files 1 to 3 all hold that record and the fresh game would be number 4.
    EXPECT_EQ(WithoutSaveTime(ReadAll(fresh / "cloud-backup-1.txt")), WithoutSaveTime(record));
    EXPECT_EQ(WithoutSaveTime(ReadAll(fresh / "cloud-backup-3.txt")), WithoutSaveTime(record))
        << "the fresh game kept first is the one dropped";
    EXPECT_FALSE(std::filesystem::exists(fresh / "cloud-backup-4.txt"));

    // Leaving out the file name and giving an empty one both count as bad command lines, so they
    // exit with 2 and not with the 1 of a refused record.
    EXPECT_EQ(Execute("--export-save").exitCode, 2);
    EXPECT_EQ(Execute("--import-save \"\"").exitCode, 2);
    std::filesystem::remove_all(played);
    std::filesystem::remove_all(fresh);
}

}  // namespace
