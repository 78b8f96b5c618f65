// The main scene: the field with its nine chests, the counters, the boost buttons and the
// managers, with every scene value read from assets/data (main.json, pools.json,
// chest_items.json).
#pragma once

#include <string>
#include <vector>

#include "platform/World.h"

namespace nc {

void BuildMain(World& world);

// Checks every data file the game loads under the asset root (assets/data, audio/sounds.json and
// the fourteen language files) through the builders' own readers; false with the first problem,
// naming the file and the field. With textProblem, a problem of the language files goes there
// instead and does not fail the check: the game falls back to English for a broken language.
bool CheckGameData(std::string& error, std::string* textProblem = nullptr);

// The language files: each valid, with a non-empty "items" of key and value texts, no key twice,
// the same keys in every language, and every one of requiredKeys.
bool CheckTextTables(const std::vector<std::string>& requiredKeys, std::string& error);

}  // namespace nc
