// The game's scenes and what the command line adds for them.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/CommandLine.h"
#include "platform/World.h"

namespace nc {

// Registers "start" and "main" (and the developer scenes) with the world.
void RegisterGameScenes(World& world);

// Flags the scenes understand beyond the host's own.
std::vector<CommandLine::ExtraFlag> GameCommandLineFlags();
// Applies those flags once the world exists (before the first scene loads); false with a
// one-line error for a malformed value.
// Which advert networks have videos (--ads); both unless told.
struct AdsFill {
    bool primary = true;
    bool secondary = true;
};
bool ReadAdsFill(const CommandLine& commandLine, AdsFill& fill, std::string& error);

bool ApplyGameCommandLine(World& world, const CommandLine& commandLine, std::string& error);

// The game state printed by --report.
void FillReport(World& world, nlohmann::json& report);

}  // namespace nc
