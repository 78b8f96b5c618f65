// The screens of the upgrades and the shop: the upgrade window (the nine chests and the eight
// skills), the map window, the shop window with the magic-key button of the main screen, and the
// collection window. The main scene builder calls them once the wallet exists; each fills its
// window frame (built hidden by the main windows builder) with its entries.
#pragma once

#include <string>
#include <vector>

#include "platform/World.h"

namespace nc {

class Click;
class ChestData;
class ChestSpriteData;
class CollectionWindow;
class GameManager;
class SkillButton;
class UIManager;

// What the screens hook their entries to.
struct ProgressionRefs {
    GameObject* canvas = nullptr;
    Click* click = nullptr;
    ChestData* chestData = nullptr;
    ChestSpriteData* chestSprites = nullptr;
    CollectionWindow* collection = nullptr;
    UIManager* ui = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<GameObject*> fieldChests;  // the nine chests on the field, by chest id
};

// The upgrade window's entries; returns the eight skill entries by skill id (the idle income
// sums them).
std::vector<SkillButton*> BuildUpgradeWindow(World& world, GameObject* window, const ProgressionRefs& refs);

// The map window's entries; returns the folder whose children are the background entries.
GameObject* BuildMapWindow(World& world, GameObject* window, const ProgressionRefs& refs);

// The shop window's entries and the magic-key button of the main screen.
void BuildShopWindow(World& world, GameObject* window, const ProgressionRefs& refs);

// The collection window's grid, totals and artifact box.
void BuildCollectionScreen(World& world, GameObject* window, const ProgressionRefs& refs);

// Each checks the data its screen reads; false with the first problem in error.
bool CheckUpgradeData(std::string& error);
bool CheckMapData(std::string& error);
bool CheckShopData(std::string& error);
bool CheckCollectionData(std::string& error);

// All four checks.
bool CheckProgressionData(std::string& error);

}  // namespace nc
