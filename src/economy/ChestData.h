// The chest and item tables: artifact drops of every grade of the three chest types, every
// artifact's bonus as derived from where it first stands, chest and artifact names and the
// search for the chests that drop an artifact.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "field/FieldLinks.h"
#include "platform/Component.h"

namespace nc {

struct ChestItem {
    int itemID1 = -1;
    int itemID2 = -1;
};

struct ItemParam {
    bool IsUse = false;
    int GPC = 0;
    int GPS = 0;
    int GPC_Per = 0;
    int GPS_Per = 0;
};

class TreasureBox;

class ChestData : public ComponentOf<ChestData, FieldTables> {
public:
    static constexpr int MAX_CHEST = 26;
    // Artifact ids index the collection's slots.
    static constexpr int kItemSlots = 200;

    // Scene values.
    std::array<ChestItem, MAX_CHEST> _chestItem_Land{};
    std::array<ChestItem, MAX_CHEST> _chestItem_Sky{};
    std::array<ChestItem, MAX_CHEST> _chestItem_Devil{};
    std::vector<ItemParam> _itemParam = std::vector<ItemParam>(200);
    std::vector<TreasureBox*> _chests;

    // Set by code.
    int _totalItemCount = 0;
    int _chestCount_ItemFounded = 0;
    std::vector<int> _chestType_ItemFounded = std::vector<int>(MAX_CHEST);
    std::vector<int> _chestLv_ItemFounded = std::vector<int>(MAX_CHEST);
    std::array<std::string, MAX_CHEST> _chestName_Land, _chestName_Sky, _chestName_Devil;

    // The grade (0 to 25) a chest level selects.
    static int GradeOf(int lv);

    int GetChestItemID_1(int chestType, int lv) const;
    int GetChestItemID_2(int chestType, int lv) const;
    std::string GetChestName(int chestType, int lv) const;
    std::string GetItemName(int itemID) const override;
    // The localization keys of an artifact's name and of a chest's name (type 0 to 2, grade 1 to
    // MAX_CHEST); the data check looks them up in every language.
    static std::string ItemNameKey(int itemID);
    static std::string ChestNameKey(int chestType, int grade);
    int GetItemParam(int itemID, int paramIndex) const override;
    std::string GetItemDesc(int itemID) const;
    int FindChest(int itemID);
    int GetChestCount() const;
    // The chests of _chests, for the field.
    int FieldChestCount() const override;
    int FieldChestLevel(int index) const override;
    int FieldChestType(int index) const override;
    void Load_Text();
    // Every grade's drops claim their artifacts, then the enemy kinds of "NPC Manager" (when
    // this table stands in a scene) claim what is left.
    void SetItemParam();
    // The enemy kinds' share of SetItemParam: the j-th kind's drops (in template order) claim
    // what the chests left unclaimed, at 10 * (j + 1) percent.
    void ClaimEnemyItems(const std::vector<ChestItem>& enemyDrops);

    // Reads the drop tables of the three chest types ("land", "sky", "devil": 26 grades each of
    // {"itemID1", "itemID2"}, ids -1 or 0..199) and the artifact pictures ("sprites": 200
    // names, empty for an unused id; every id a table lists needs one) from a data file. On a
    // problem leaves `into` as it was and says in `error` which file and field are wrong.
    static bool LoadTables(const nlohmann::json& root, std::string_view fileName, ChestData& into,
                           std::string& error);

    void Start() override;

private:
    const std::array<ChestItem, MAX_CHEST>* Table(int chestType) const;
    // The drops of the enemy templates of "NPC Manager", in template order.
    std::vector<ChestItem> EnemyDrops() const;
    // Gives the artifact its bonus unless an earlier listing has claimed it.
    void Claim(int itemID, int ItemParam::*percent, int value);
};

}  // namespace nc
