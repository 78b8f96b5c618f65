// The taco of the main scene, from data/taco.json: the manager "TacoManager" with its timer, the
// taco's template (its picture, touch area, idle and burst looks) and the spark that flies from
// it to each of the chests.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "scenes/DataReader.h"

namespace nc {

struct TacoValues {
    float spawnDelay = 180;  // seconds, before the timer's 0 to 59 more
    Vector3 position;        // where every taco stands
    Vector2 size{1, 1};
    Vector2 touchSize{1, 1};
    int sortingOrder = 0;
    float idleFramesPerSecond = 3, burstFramesPerSecond = 10;
    std::vector<std::string> idle, burst;  // animation frames
    std::string spark;
    Vector2 sparkSize{0.4f, 0.4f};
    int sparkOrder = 0;
};

constexpr const char* kTacoDataFile = "data/taco.json";
constexpr int kTacoIdleFrames = 2;
constexpr int kTacoBurstFrames = 3;

TacoValues ReadTacoData(DataReader& data);
void CheckTacoData(DataReader& data);

// "TacoManager", the taco's template and its spark's; the sparks fly to the chests given.
void BuildTacoField(World& world, const std::vector<GameObject*>& chests);

}  // namespace nc
