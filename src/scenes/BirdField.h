// The birds of the main scene, from data/birds.json: "BirdManager" with its two timers, the gem
// and gold bird templates (picture, touch area, flapping and falling), and the reward window
// with its gem and gold parts and their four buttons. The UI manager counts the window and its
// back key takes the reward on offer; the game manager pays the video rewards from the offer.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"
#include "scenes/DataReader.h"

namespace nc {

class GameManager;
class UIManager;

struct BirdKindValues {
    std::vector<std::string> fly, fall;  // animation frames
};

struct BirdValues {
    float spawnDelayGem = 180, spawnDelayGold = 300;  // seconds
    float flyFramesPerSecond = 10, fallFramesPerSecond = 6;
    Vector2 size{1.0f, 0.8f};  // the picture, in world units
    BirdKindValues gem, gold;
    Vector3 windowCentre{0, 1.3f, 0};
    Vector2 windowSize{4.6f, 4.0f};
    std::string windowPanel;
};

constexpr const char* kBirdDataFile = "data/birds.json";
constexpr int kBirdFlyFrames = 4;
constexpr int kBirdFallFrames = 3;

BirdValues ReadBirdData(DataReader& data);
void CheckBirdData(DataReader& data);

// Call after the UI and game managers exist, before the screen services (which draw on top).
void BuildBirdField(World& world, GameObject* canvas, UIManager* ui, GameManager* gameManager);

}  // namespace nc
