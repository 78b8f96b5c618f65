// The game driven headless through its own scenes: start opens main, a start is counted,
// pausing and quitting save the record, and the saved game carries over to the next run.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameRecord.h"
#include "core/PlayTimeManager.h"
#include "platform/HeadlessHost.h"
#include "platform/SqlitePrefStore.h"
#include "scenes/GameScenes.h"

namespace nc {
namespace {

HeadlessHost::Config At(LocalDateTime now, IPrefStore* store = nullptr) {
    HeadlessHost::Config c;
    c.now = now;
    c.store = store;
    return c;
}

TEST(Session, StartOpensMainAndCountsOneGameStart) {
    HeadlessHost host(At({2026, 12, 23, 9, 0, 0}));
    RegisterGameScenes(host.world());
    host.Load("start");
    EXPECT_EQ(host.world().activeSceneName(), "start");
    host.Step();
    EXPECT_EQ(host.world().activeSceneName(), "main");
    EXPECT_EQ(GameRecord::Instance().TotalGamePlay(), 1);
    // The play-time counter came from the start scene and survived the load.
    EXPECT_NE(host.world().Find("PlayTimeManager"), nullptr);
}

TEST(Session, PauseAndQuitSaveTheRecordWithTheDeviceTime) {
    HeadlessHost host(At({2026, 12, 23, 9, 0, 0}));
    RegisterGameScenes(host.world());
    host.Load("start");
    host.RunFor(10);
    host.Pause();
    EXPECT_EQ(host.store().GetString("LastConnectTime"), "2026-12-23T09:00:10");
    EXPECT_NEAR(host.store().GetFloat("PlayTime"), 10.0f, 0.05f);
    host.Resume();
    host.RunFor(5);
    host.Quit();
    EXPECT_EQ(host.store().GetString("LastConnectTime"), "2026-12-23T09:00:15");
    EXPECT_NEAR(host.store().GetFloat("PlayTime"), 15.0f, 0.05f);
}

TEST(Session, ProgressCarriesOverToTheNextRunThroughTheStoreFile) {
    auto dir = std::filesystem::temp_directory_path() / ("nc-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    for (int run = 1; run <= 2; ++run) {
        auto store = SqlitePrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        HeadlessHost host(At({2026, 12, 23, 9, 0, 0}, store.get()));
        RegisterGameScenes(host.world());
        host.Load("start");
        host.RunFor(30);
        EXPECT_EQ(GameRecord::Instance().TotalGamePlay(), run);
        ASSERT_NE(PlayTimeManager::Instance, nullptr);
        EXPECT_EQ(PlayTimeManager::Instance->GetPlayTime_StringFormat(), run == 1 ? "0:00:30" : "0:01:00");
        host.Quit();
    }
    // Two runs of 30 s each.
    auto store = SqlitePrefStore::Open(path);
    EXPECT_NEAR(store->GetFloat("PlayTime"), 60.0f, 0.1f);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nc
