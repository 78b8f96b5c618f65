// The main scene: the field with its nine chests, the counters, the boost buttons and the
// managers, with every scene value read from assets/data (main.json, pools.json,
// chest_items.json).
#pragma once

#include <string>

#include "platform/World.h"

namespace nc {

void BuildMain(World& world);

// Checks every data file the scenes read; false with the first problem (file and field).
bool CheckGameData(std::string& error);

}  // namespace nc
