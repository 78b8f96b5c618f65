// Opens the game as a player does, headless: the start scene settles the language and loads its
// texts, then the main scene opens. Tests that play through the real main scene start here.
#pragma once

#include <string>

#include "platform/CommandLine.h"
#include "platform/HeadlessHost.h"
#include "scenes/GameScenes.h"

namespace nc {

// False when the main scene did not open within two seconds of game time (or the command line's
// game flags are refused). Two frames more let every component of the main scene start.
inline bool OpenMainScene(HeadlessHost& host, const CommandLine* gameFlags = nullptr) {
    RegisterGameScenes(host.world());
    std::string error;
    if (gameFlags && !ApplyGameCommandLine(host.world(), *gameFlags, error)) return false;
    host.Load("start");
    if (!host.RunUntil([&] { return host.world().activeSceneName() == "main"; }, 2.0)) return false;
    host.Step(2);
    return true;
}

}  // namespace nc
