// The enemies of the main scene, from data/enemies.json: the wave manager "NPC Manager" and the
// eighteen enemy kinds, each dressed onto the template of its pool (declared in data/pools.json
// with the kind "npc"): picture, touch area, health bar, walking and dying animation, level,
// hit points, tap damage and the two artifacts it drops.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "scenes/DataReader.h"

namespace nc {

class CollectionWindow;
class ProgressBar;

struct EnemyKindValues {
    std::string pool;
    int level = 1;
    float hp = 3;
    float touchDamage = 1;
    int itemID1 = -1, itemID2 = -1;
    float size = 1;                      // the picture's side
    float barHeight = 1;                 // the health bar's middle above the feet
    std::vector<std::string> walk, die;  // animation frames
};

struct EnemyValues {
    float spawnDelay = 3;  // seconds
    float walkFramesPerSecond = 8, dieFramesPerSecond = 6;
    std::string barBack, barFill;
    Vector2 barSize{0.8f, 0.1f};
    float groundLine = 0;  // where the feet stand in a picture, as a share of its side from the bottom
    std::vector<EnemyKindValues> kinds;
};

constexpr const char* kEnemyDataFile = "data/enemies.json";
constexpr int kEnemyWalkFrames = 4;
constexpr int kEnemyDieFrames = 3;
// At most this many kinds may drop one artifact (the artifact box shows three).
constexpr int kKindsPerArtifact = 3;

// Every kind; npcPools are the pools of kind "npc" (each kind names one, each is named once),
// artifactPictures the artifact pictures by id (an artifact a kind drops needs one).
EnemyValues ReadEnemyData(DataReader& data, const std::vector<std::string>& npcPools,
                          const std::vector<std::string>& artifactPictures);
// The data check's reading: the pools and the artifact pictures come from their own files.
void CheckEnemyData(DataReader& data);

// "NPC Manager" and the enemy templates; the collection window shows the kinds' pictures. Call
// after the pools are declared and before the scene wakes.
void BuildEnemyField(World& world, CollectionWindow* collection,
                     const std::vector<std::string>& artifactPictures);

// A bar that fills from its left end: the bar object (named name, under parent) stands there,
// and its fill sprite, a child half a length to the right, shrinks towards it as the bar scales.
ProgressBar* BuildLeftEndBar(World& world, GameObject* parent, std::string_view name, Vector3 centre,
                             std::string_view fill, Vector2 size, int order);

}  // namespace nc
