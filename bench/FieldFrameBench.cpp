// A frame of the main scene while a late wave walks the field under the fire of four guardians,
// with the simulated player tapping the field and the enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "platform/CommandLine.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

// Every chest at level 250 (a wave level of 30: the tough kinds, up to 16 a wave) and guardians
// 0 to 3 spread over the lower field with an hour each.
void StoreLateField(nc::IPrefStore& store) {
    for (int i = 0; i < 9; ++i) store.SetInt("Chest_Level" + std::to_string(i), 250);
    const float places[4][2] = {{-2.0f, -1.1f}, {-0.7f, -2.3f}, {0.7f, -1.1f}, {2.0f, -2.3f}};
    for (int id = 0; id < 4; ++id) {
        const std::string n = std::to_string(id);
        store.SetInt("Guardian_Unlock" + n, 1);
        store.SetInt("Guardian_ShowTime" + n, 3600);
        store.SetFloat("Guardian_PosX" + n, places[id][0]);
        store.SetFloat("Guardian_PosY" + n, places[id][1]);
    }
}

int LiveEnemies(nc::World& world, std::vector<nc::GameObject*>& scratch) {
    world.FindGameObjectsWithTag("NPC", scratch);
    return static_cast<int>(scratch.size());
}

void BM_MainSceneFrame_WaveUnderGuardianFire(benchmark::State& state) {
    const bool logWasOn = nc::Log::IsEnabled();
    nc::Log::SetEnabled(false);
    {
        nc::HeadlessHost host;
        StoreLateField(host.store());
        nc::CommandLine flags;
        flags.extra["taps-per-second"] = "10";
        flags.extra["tap-enemies"] = "0.3";
        if (!nc::bench::OpenMainScene(host, flags, state)) return;
        std::vector<nc::GameObject*> enemies;
        if (!host.RunUntil([&] { return LiveEnemies(host.world(), enemies) >= 6; }, 120.0)) {
            state.SkipWithError("no wave of six came out");
            return;
        }
        int most = 0;
        for (auto _ : state) {
            host.Step();
            state.PauseTiming();
            most = std::max(most, LiveEnemies(host.world(), enemies));
            state.ResumeTiming();
        }
        state.counters["most_enemies"] = most;
        host.world().SendApplicationQuit();
    }
    nc::Log::SetEnabled(logWasOn);
}
BENCHMARK(BM_MainSceneFrame_WaveUnderGuardianFire)->Unit(benchmark::kMicrosecond);

}  // namespace
