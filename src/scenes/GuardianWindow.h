// The guardians: "GuardianManager" with one template per guardian type, and the guardian window's
// eight entries (icon, attack, time left, the video, gem and unlock buttons), from
// data/guardians.json. The game manager's video reward for guardian time goes to the entry that
// asked for the video.
#pragma once

#include "platform/World.h"
#include "scenes/DataReader.h"
#include "scenes/ProgressionScreens.h"

namespace nc {

constexpr const char* kGuardianDataFile = "data/guardians.json";

// The manager and its templates, the window's entries in `window`, and the developer panel's
// guardian reset.
void BuildGuardianWindow(World& world, GameObject* window, const ProgressionRefs& refs);

// The folder whose children are the window's entries, or null.
GameObject* GuardianFolder(GameObject* window);

// Reads the file as the builder does (the values are dropped); problems stay in data.
void CheckGuardianData(DataReader& data);

}  // namespace nc
