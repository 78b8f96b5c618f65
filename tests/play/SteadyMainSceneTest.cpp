// Steady frames of the main scene allocate nothing: on the field at rest, while the player taps
// fast with the chests levelled up (with the blitz, enemies and visitors too), and with each
// window of the main screen open. What is left are events, not frames: an artifact collected
// for the first time, a visitor arriving, a new most of live routines or of coins in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "devtools/SimulatedPlayer.h"
#include "economy/CoolTimeState.h"
#include "flow/UIManager.h"
#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "support/AllocationCounter.h"
#include "support/MainGame.h"

namespace nc {
namespace {

constexpr int kFrames = 600;  // ten seconds at the host's 60 frames a second
// Under one frame in a hundred.
constexpr int OnePercentOf(int frames) {
    return frames / 100 - 1;
}

struct Counted {
    int frames = 0;   // frames that allocated
    size_t most = 0;  // allocations of the worst frame
};

// afterFrame runs after each frame, outside the count.
Counted CountAllocatingFrames(HeadlessHost& host, int frames = kFrames,
                              const std::function<void()>& afterFrame = {}) {
    Counted counted;
    for (int i = 0; i < frames; ++i) {
        const size_t before = test::AllocationCount();
        host.Step(1);
        const size_t made = test::AllocationCount() - before;
        if (afterFrame) afterFrame();
        if (made == 0) continue;
        ++counted.frames;
        counted.most = std::max(counted.most, made);
    }
    return counted;
}

// A late purse, so that the counters show many digit groups, and chests that pay by the tap.
void StoreLatePurse(IPrefStore& store) {
    store.SetString("Coin", "123456789012345678901234567890");
    for (int i = 0; i < 9; ++i) store.SetInt("Chest_Level" + std::to_string(i), 120);
}

class SteadyMainScene : public ::testing::TestWithParam<const char*> {
protected:
    void Open(const CommandLine* flags, int warmFrames) {
        HeadlessHost::Config config;
        config.systemLanguage = GetParam();
        config.store = &store;
        StoreLatePurse(store);
        host = std::make_unique<HeadlessHost>(config);
        ASSERT_TRUE(OpenMainScene(*host, flags));
        host->Step(warmFrames);  // the pools and caches have filled
    }
    MemoryPrefStore store;
    std::unique_ptr<HeadlessHost> host;
};

// The idle gold, the notification dots' price checks and the shop's refill clock run here.
TEST_P(SteadyMainScene, TheFieldAtRest) {
    Open(nullptr, kFrames);
    const Counted counted = CountAllocatingFrames(*host);
    EXPECT_LE(counted.frames, OnePercentOf(kFrames)) << "at most " << counted.most << " in a frame";
}

// Every tap refreshes the gold counter and shows a tap text; twenty-two taps a second here.
// Half a minute, as the events (chests opening, an autosave) come every few seconds. The player
// plays alone, then fires the blitz whenever it is ready, then also presses the enemies and the
// visitors as the simulator plays; the visitors come minutes apart, so that case counts five.
TEST_P(SteadyMainScene, BusyTappingWithAutoTap) {
    const struct {
        const char* name;
        bool blitz, enemiesAndVisitors;
        int frames;
    } players[] = {
        {"taps and auto tap", false, false, 3 * kFrames},
        {"with the blitz", true, false, 3 * kFrames},
        {"with the blitz, enemies and visitors", true, true, 30 * kFrames},
    };
    for (const auto& player : players) {
        SCOPED_TRACE(player.name);
        CommandLine flags;
        flags.extra["taps-per-second"] = "10";
        flags.extra["auto-tap"] = "";
        if (player.blitz) flags.extra["blitz"] = "";
        if (player.enemiesAndVisitors) {
            flags.extra["tap-enemies"] = "0.3";
            flags.extra["tap-visitors"] = "";
        }
        host.reset();
        store.DeleteAll();
        // A full gauge fires the blitz at once, so that its first run (pools growing) falls in
        // the warm-up; the gauge filled again fires it at the start of the count.
        if (player.blitz) store.SetInt("FeverTapCount", GameConstant::FEVER_TAP - 1);
        Open(&flags, 2 * kFrames);
        if (player.blitz) GameRecord::Instance().SetFeverTapCount(GameConstant::FEVER_TAP - 1);
        auto* simulated = host->Get<SimulatedPlayer>("SimulatedPlayer");
        UIManager* ui = host->Get<UIManager>("UI Manager");
        ASSERT_NE(simulated, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->BlitzButton(), nullptr);
        const uint64_t enemyTaps = simulated->enemyTaps();
        const uint64_t visitorTaps = simulated->visitorTaps();
        const int frames = player.frames;
        int blitzFrames = 0;
        const Counted counted =
            CountAllocatingFrames(*host, frames, [&] { blitzFrames += ui->BlitzButton()->IsCoolTime(); });
        EXPECT_LE(counted.frames, OnePercentOf(frames)) << "at most " << counted.most << " in a frame";
        // What the case is about did happen while it was counted.
        EXPECT_EQ(blitzFrames > 0, player.blitz);
        EXPECT_EQ(simulated->enemyTaps() > enemyTaps, player.enemiesAndVisitors);
        EXPECT_EQ(simulated->visitorTaps() > visitorTaps, player.enemiesAndVisitors);
    }
}

// Each window refreshes its labels while it is open (the chest and map entries ten times a second,
// the shop's stock once a second); a refresh rebuilds a text only when what it shows changed, so
// every window stays within the one allocating frame in a hundred.
TEST_P(SteadyMainScene, WithEachWindowOpen) {
    Open(nullptr, kFrames);
    UIManager* ui = host->Get<UIManager>("UI Manager");
    ASSERT_NE(ui, nullptr);
    const struct {
        const char* name;
        void (UIManager::*open)();
        void (UIManager::*close)();
    } windows[] = {
        {"upgrade", &UIManager::OnButton_Upgrade, &UIManager::OnButton_Upgrade_Close},
        {"map", &UIManager::OnButton_Map, &UIManager::OnButton_Map_Close},
        {"mission", &UIManager::OnButton_Mission, &UIManager::OnButton_Mission_Close},
        {"guardian", &UIManager::OnButton_Guardian, &UIManager::OnButton_Guardian_Close},
        {"shop", &UIManager::OnButton_Shop, &UIManager::OnButton_Shop_Close},
        {"collection", &UIManager::OnButton_CollectionBox, &UIManager::OnButton_CollectionBox_Close},
        {"settings", &UIManager::OnButton_Config, &UIManager::OnButton_Config_Close},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        (ui->*window.open)();
        host->Step(120);  // opened, and its entries laid out
        const Counted counted = CountAllocatingFrames(*host);
        EXPECT_LE(counted.frames, OnePercentOf(kFrames)) << "at most " << counted.most << " in a frame";
        (ui->*window.close)();
        host->Step(120);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SteadyMainScene, ::testing::Values("English", "Korean"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace nc
