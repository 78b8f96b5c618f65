// The screens of the upgrades and the shop: the upgrade window (the nine chests and the eight
// skills), the map window, the shop window with the magic-key button of the main screen, and the
// collection window. The main scene builder calls them once the wallet exists; each fills its
// window frame (built hidden by the main windows builder) with its entries.
#pragma once

#include <string>
#include <vector>

#include "platform/World.h"
#include "scenes/DataReader.h"
#include "scenes/MainData.h"

namespace nc {

class Click;
class ChestData;
class ChestSpriteData;
class CollectionWindow;
class DotCheck;
class GameManager;
class MissionButton;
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
    std::vector<GameObject*> fieldChests;       // the nine chests on the field, by chest id
    std::vector<ChestSlotValues> chestSlots;    // their types, unlock prices and first levels
    std::vector<std::string> artifactPictures;  // by artifact id; empty: no artifact of that id
    bool artifactPicturesOk = false;            // false: the tables are broken, the grid stays empty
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

// The mission window's ladders, in the window's order.
std::vector<MissionButton*> BuildMissionWindow(World& world, GameObject* window, const ProgressionRefs& refs);

// The red dots of the menu buttons and "DotCheck", which polls the entries behind them: the
// chest entries of the upgrade window, the skill entries, the map folder's entries and the
// missions.
DotCheck* BuildNotificationDots(World& world, UIManager* ui, const std::vector<SkillButton*>& skills,
                                GameObject* mapFolder, const std::vector<MissionButton*>& missions);

// data/chest_items.json: the drop tables go into the chest data; returns the artifact pictures by
// id (one collection slot for every id that has one).
constexpr const char* kChestItemDataFile = "data/chest_items.json";
std::vector<std::string> ReadChestItemData(DataReader& tables, ChestData& into);

// Each reads its screen's file as the builder does (the values are dropped); problems stay in
// data.
constexpr const char* kUpgradeDataFile = "data/upgrades.json";
constexpr const char* kMapDataFile = "data/maps.json";
constexpr const char* kShopDataFile = "data/shop.json";
constexpr const char* kCollectionDataFile = "data/collection.json";
constexpr const char* kMissionDataFile = "data/missions.json";
void CheckUpgradeData(DataReader& data);
void CheckMapData(DataReader& data);
void CheckShopData(DataReader& data);
void CheckCollectionData(DataReader& data);
void CheckMissionData(DataReader& data);

}  // namespace nc
