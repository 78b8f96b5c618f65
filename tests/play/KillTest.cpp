// The real game killed with SIGKILL at seeded moments of a long headless run, then reopened: the
// store opens clean and holds exactly a completed flush, never one older than the last flush
// that had completed when the game was stopped. The autosave puts completed flushes 30 s of
// play apart, so a kill loses at most that much.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/GameRecord.h"
#include "platform/GameClock.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/SqlitePrefStore.h"

namespace nc {
namespace {

namespace fs = std::filesystem;

pid_t Launch(const std::string& dataDir, int seed) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string seedText = std::to_string(seed);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(NC_EXECUTABLE, NC_EXECUTABLE, "--headless", "--seconds", "1000000", "--taps-per-second", "5",
              "--seed", seedText.c_str(), "--now", "2026-12-23T09:00:00", "--data-dir", dataDir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// PlayTime as another reader sees it now: the last committed flush (-1 when there is none).
double CommittedPlayTime(const std::string& path) {
    sqlite3* db = nullptr;
    double value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'PlayTime'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// The autosave's period in the headless run: the first whole frame at or past 30 s.
double AutosaveStepSeconds() {
    const int64_t frame = SecondsToMicros(HeadlessHost::Config{}.stepSeconds);
    const int64_t wanted = SecondsToMicros(GameRecord::AUTOSAVE_SECONDS);
    return static_cast<double>((wanted + frame - 1) / frame * frame) / 1e6;
}

TEST(KillTest, AKilledGameReopensOnItsLastCompletedFlush) {
    const fs::path dir = fs::temp_directory_path() / ("nc-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> delayMs(150, 600);
    double startPlay = 0;  // PlayTime the run starts from
    const int kills = 5;
    for (int run = 0; run < kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t pid = Launch(dir.string(), run);
        ASSERT_GT(pid, 0);
        // Killed at a seeded moment after the run's first flush: a slow build (the sanitizers)
        // takes longer to start, and a kill before any flush would test nothing.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (CommittedPlayTime(path) <= startPlay && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        // Stopped first, so what a reader sees is what had completed when the game stopped.
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
        const double seen = CommittedPlayTime(path);
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        Log::SetTerminalOutput(false);
        auto store = SqlitePrefStore::Open(path);
        Log::SetTerminalOutput(true);
        EXPECT_TRUE(store->Problems().empty());
        EXPECT_TRUE(store->MovedAsidePath().empty());
        const double play = store->GetFloat("PlayTime", -1.0f);
        ASSERT_GE(seen, startPlay) << "the run flushed at least once before the kill";
        // Nothing that had been flushed is lost; at most the flush under way then is added.
        EXPECT_GE(play, seen - 0.01);
        EXPECT_LE(play, seen + GameRecord::AUTOSAVE_SECONDS + 0.1);
        // Exactly a flush of the autosave: a whole number of its steps from the run's start. A
        // step is 30 s made of whole frames, so slightly longer; over the hundreds of steps a
        // fast run takes before the kill, the difference adds up to more than the tolerance.
        const double steps = (play - startPlay) / AutosaveStepSeconds();
        EXPECT_NEAR(steps, std::round(steps), 0.01) << play << " from " << startPlay;
        EXPECT_GE(std::round(steps), 1.0);
        startPlay = play;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nc
