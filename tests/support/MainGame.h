// Opens the game as a player does, headless: the start scene settles the language and loads its
// texts, then the main scene opens. Tests that play through the real main scene start here.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/CommandLine.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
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

// The player's finger on a shown object, found by name (a path under a root works too): down,
// a frame, up, a frame.
inline void TapShown(HeadlessHost& host, std::string_view name) {
    GameObject* o = host.world().Find(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    const Vector3 at = o->transform().position();
    host.TouchDown(at);
    host.Step();
    host.TouchUp(at);
    host.Step();
}

// A test of the main scene over a store that outlives the host, so that a test can quit the
// game (it saves) and start it again on the same saved game.
struct RestartableMainGame : ::testing::Test {
    MemoryPrefStore store;
    std::unique_ptr<HeadlessHost> host;

    void Open() {
        HeadlessHost::Config config;
        config.store = &store;
        host = std::make_unique<HeadlessHost>(config);
        ASSERT_TRUE(OpenMainScene(*host));
    }
    // The player closes the game and starts it again.
    void Restart() {
        host->Quit();
        host.reset();
        Open();
    }
};

}  // namespace nc
