// Opens the game's main scene on a headless host for a benchmark, with the simulated player the
// flags ask for. False, with the benchmark marked as skipped, when the scene does not open.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "platform/World.h"
#include "scenes/GameScenes.h"

namespace nc::bench {

inline bool OpenMainScene(HeadlessHost& host, const CommandLine& flags, benchmark::State& state) {
    RegisterGameScenes(host.world());
    std::string error;
    ApplyGameCommandLine(host.world(), flags, error);
    host.Load("start");
    if (!host.RunUntil([&] { return host.world().activeSceneName() == "main"; }, 2.0)) {
        state.SkipWithError("the main scene did not open");
        return false;
    }
    return true;
}

}  // namespace nc::bench
