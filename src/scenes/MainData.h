// The values of data/main.json, by the area of the main screen that uses them, with one reader
// per area and one for the file (the areas together, then no key left unread). The main scene
// builder and the data check both read the file through ReadMainData.
#pragma once

#include <vector>

#include "platform/Math.h"
#include "scenes/DataReader.h"

namespace nc {

// The gold and gem counters.
struct HudValues {
    Vector3 goldCounter, gemCounter;
    float counterTextHeight = 0.34f;
};

// One chest on the field and in the upgrade window.
struct ChestSlotValues {
    int type = 0;
    int level = 0;
    int unlockPrice = 0;  // gold; held as an int by the upgrade entry
    Vector3 position;
};

// The camera's background and the nine chests with their fever gauges.
struct FieldValues {
    Color background = Color::White();
    int feverTapsBase = 1;
    Color gaugeColorA = Color::White(), gaugeColorB = Color::White();
    Vector3 size, gaugeOffset;
    float gaugeWidth = 1;
    // The fever look: one bounce of this height and one pulse of the glow (this many chest sizes
    // across) every feverBeatSeconds.
    float feverBeatSeconds = 1, feverHop = 0, feverGlowSize = 1;
    std::vector<ChestSlotValues> slots;  // always CHEST_COUNT entries
};

// The potion and blitz buttons along one row.
struct BoostValues {
    float row = 0;
    float click10X = 0, auto10X = 0, autoTapX = 0, blitzX = 0;
    Vector2 buttonSize{1, 1};
    int priceGems = 10;
};

struct WalletValues {
    int startingGems = 0;
};

struct MainValues {
    HudValues hud;
    FieldValues field;
    BoostValues boosts;
    WalletValues wallet;
};

constexpr const char* kMainDataFile = "data/main.json";

void ReadHudData(DataReader& data, HudValues& out);
void ReadFieldData(DataReader& data, FieldValues& out);
void ReadBoostData(DataReader& data, BoostValues& out);
void ReadWalletData(DataReader& data, WalletValues& out);
// All four areas, then any key nothing read is the problem.
void ReadMainData(DataReader& data, MainValues& out);

}  // namespace nc
