/*
 * Holds which artifacts each chest grade drops, derives the artifacts' bonuses from those tables
 * and answers lookups on both. LoadTables() checks a parsed data file and fills the three drop
 * tables; Start() then walks them, and the enemy templates after them, to fill _itemParam. The
 * first listing of an artifact fixes its bonus, so the tables must be in place before Start() and
 * the order of the walk decides the values. Drop and chest name lookups turn a level into a grade
 * with GradeOf(). Chest names are empty until Load_Text() has copied them, while artifact names
 * are looked up at each call.
 */
#include "economy/ChestData.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameConstant.h"
#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "economy/TreasureBox.h"
#include "field/NPCManager.h"
#include "field/Npc.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"

namespace nc {

namespace {

// The first nine slots are the field's chests.

// The drop tables in the order a grade's types claim their artifacts.
constexpr const char* kTableNames[] = {"land", "sky", "devil"};
// A grade's bonus per artifact is this times (grade + 1), by type.
constexpr int kBonusStep[] = {5, 10, 20};
constexpr int kEnemyBonusStep = 10;

// Without a manager the caller gets the missing-text marker, so no caller has to check for one.
std::string Localized(std::string_view key) {
    LocalizationManager* loc = LocalizationManager::instance;
    return loc ? loc->GetLocalizedValue(key) : std::string(LocalizationManager::MISSING_TEXT);
}

// "{0:D2}": at least two digits.
std::string TwoDigits(int n) {
    // The longest int, -2147483648, needs 11 characters and the terminator, so 16 are enough.
    // Numbers above 99 keep all their digits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Reads one table of the data file into out; false with the problem in error.
bool ReadTable(const nlohmann::json& root, const std::string& file, const char* name,
               std::array<ChestItem, ChestData::MAX_CHEST>& out, std::string& error) {
    // Lets each check report and leave in one statement; the path names the exact field, such as
    // land[3].itemID2.
    auto fail = [&](const std::string& path, const std::string& what) {
        error = file + ": " + path + " " + what;
        return false;
    };
    auto it = root.find(name);
    if (it == root.end()) return fail(name, "is missing");
    if (!it->is_array()) return fail(name, "is not an array");
    // The count must match exactly, because the lookups index a table with any grade from 0 to 25
    // without a further check.
    if (it->size() != static_cast<size_t>(ChestData::MAX_CHEST))
        return fail(name, "has " + std::to_string(it->size()) + " entries, expected " +
                              std::to_string(ChestData::MAX_CHEST));
    for (int g = 0; g < ChestData::MAX_CHEST; ++g) {
        const std::string at = std::string(name) + "[" + std::to_string(g) + "]";
        const nlohmann::json& entry = (*it)[static_cast<size_t>(g)];
        if (!entry.is_object()) return fail(at, "is not an object");
        const char* fields[] = {"itemID1", "itemID2"};
        int ids[2] = {-1, -1};
        for (int f = 0; f < 2; ++f) {
            const std::string path = at + "." + fields[f];
            auto v = entry.find(fields[f]);
            if (v == entry.end()) return fail(path, "is missing");
            if (!v->is_number_integer()) return fail(path, "is not an integer");
            // Read as 64 bits so that the range check sees the real number: 4294967301 is refused
            // here, where a cut to 32 bits would have turned it into 5.
            const int64_t id = v->get<int64_t>();
            if (id < -1 || id >= ChestData::kItemSlots)
                return fail(path, "is " + std::to_string(id) + ", outside -1 to " +
                                      std::to_string(ChestData::kItemSlots - 1));
            ids[f] = static_cast<int>(id);
        }
        out[static_cast<size_t>(g)] = {ids[0], ids[1]};
    }
    return true;
}

}  // namespace

// --- loading -------------------------------------------------------------------------------

bool ChestData::LoadTables(const nlohmann::json& root, std::string_view fileName, ChestData& into,
                           std::string& error) {
    const std::string file(fileName);
    if (!root.is_object()) {
        error = file + ": is not a JSON object";
        return false;
    }
    // Read into local tables first, so a fault found in a later table or in the sprites has not
    // yet touched the target.
    std::array<ChestItem, MAX_CHEST> tables[3];
    for (int t = 0; t < 3; ++t)
        if (!ReadTable(root, file, kTableNames[t], tables[t], error)) return false;

    // The pictures belong to the collection, but a listed artifact without one would be dropped
    // into a slot that does not exist and lost, so the file is checked as a whole here.
    auto sprites = root.find("sprites");
    if (sprites == root.end()) {
        error = file + ": sprites is missing";
        return false;
    }
    // One entry for each possible id, so that an id accepted by ReadTable() is a valid index in
    // the picture check below.
    if (!sprites->is_array() || sprites->size() != static_cast<size_t>(kItemSlots)) {
        error = file + ": sprites " +
                (sprites->is_array() ? "has " + std::to_string(sprites->size()) + " entries, expected " +
                                           std::to_string(kItemSlots)
                                     : std::string("is not an array"));
        return false;
    }
    // Every entry is checked for its type before the next loop takes string references, since
    // get_ref throws on another type.
    for (size_t i = 0; i < sprites->size(); ++i)
        if (!(*sprites)[i].is_string()) {
            error = file + ": sprites[" + std::to_string(i) + "] is not a string";
            return false;
        }
    for (int t = 0; t < 3; ++t)
        for (int g = 0; g < MAX_CHEST; ++g) {
            const ChestItem& item = tables[t][static_cast<size_t>(g)];
            const int ids[] = {item.itemID1, item.itemID2};
            for (int f = 0; f < 2; ++f) {
                // An id of -1 is an empty drop and needs no picture. If land[4] lists 57 as
                // itemID2 and sprites[57] is an empty string, the load fails and names
                // land[4].itemID2.
                if (ids[f] < 0 ||
                    !(*sprites)[static_cast<size_t>(ids[f])].get_ref<const std::string&>().empty())
                    continue;
                error = file + ": " + kTableNames[t] + "[" + std::to_string(g) + "].itemID" +
                        std::to_string(f + 1) + " is " + std::to_string(ids[f]) +
                        ", whose sprites entry is empty";
                return false;
            }
        }

    // All checks are behind, so the three tables change together or not at all.
    into._chestItem_Land = tables[0];
    into._chestItem_Sky = tables[1];
    into._chestItem_Devil = tables[2];
    return true;
}

// --- lifecycle -----------------------------------------------------------------------------

void ChestData::Start() {
    // Must run before the count, which reads the IsUse flags set by it.
    SetItemParam();
    _totalItemCount = static_cast<int>(
        std::count_if(_itemParam.begin(), _itemParam.end(), [](const ItemParam& p) { return p.IsUse; }));
}

// The first claim wins, and percent selects the one field it fills. An artifact claimed as a first
// drop (GPC_Per) therefore gets no GPS_Per from a later listing as a second drop. The flag is not
// cleared here, so running SetItemParam() again leaves claimed artifacts as they are.
void ChestData::Claim(int itemID, int ItemParam::*percent, int value) {
    // An empty drop is normal and passes silently, while an id beyond the table is logged.
    if (itemID < 0) return;
    if (static_cast<size_t>(itemID) >= _itemParam.size()) {
        Log::Warning("[ChestData] SetItemParam() itemID = " + std::to_string(itemID) + " has no entry");
        return;
    }
    ItemParam& p = _itemParam[static_cast<size_t>(itemID)];
    if (p.IsUse) return;
    p.IsUse = true;
    p.*percent = value;
}

void ChestData::SetItemParam() {
    const std::array<ChestItem, MAX_CHEST>* tables[] = {&_chestItem_Land, &_chestItem_Sky, &_chestItem_Devil};
    // Grades are the outer loop, so a lower grade beats the order of the types. An artifact in
    // land grade 2 and devil grade 0 is claimed by devil at 20 * 1 = 20 percent; with the loops
    // swapped it would get land's 5 * 3 = 15.
    for (int g = 0; g < MAX_CHEST; ++g)
        for (int t = 0; t < 3; ++t) {
            const ChestItem& item = (*tables[t])[static_cast<size_t>(g)];
            const int value = kBonusStep[t] * (g + 1);
            Claim(item.itemID1, &ItemParam::GPC_Per, value);
            Claim(item.itemID2, &ItemParam::GPS_Per, value);
        }
    // Enemies come last, so they get only what no chest lists.
    if (isActiveAndEnabled()) ClaimEnemyItems(EnemyDrops());
}

std::vector<ChestItem> ChestData::EnemyDrops() const {
    std::vector<ChestItem> drops;
    GameObject* managerObject = world().Find("NPC Manager");
    const NPCManager* manager = managerObject ? managerObject->GetComponent<NPCManager>() : nullptr;
    if (!manager) {
        Log::Warning("[ChestData] SetItemParam() no \"NPC Manager\": enemies add no artifacts");
        return drops;
    }
    for (const GameObject* t : manager->_templates_NPC) {
        const Npc* npc = t ? t->GetComponent<Npc>() : nullptr;
        // A template without an Npc still adds an empty entry, because the position sets the
        // bonus: leaving it out would lower every later kind by 10 percent.
        drops.push_back(npc ? ChestItem{npc->_itemID1, npc->_itemID2} : ChestItem{});
    }
    return drops;
}

void ChestData::ClaimEnemyItems(const std::vector<ChestItem>& enemyDrops) {
    for (size_t j = 0; j < enemyDrops.size(); ++j) {
        // The third kind, j = 2, gives 10 * 3 = 30 percent.
        const int value = kEnemyBonusStep * static_cast<int>(j + 1);
        Claim(enemyDrops[j].itemID1, &ItemParam::GPC_Per, value);
        Claim(enemyDrops[j].itemID2, &ItemParam::GPS_Per, value);
    }
}

// --- lookups -------------------------------------------------------------------------------

int ChestData::FieldChestCount() const {
    return static_cast<int>(_chests.size());
}

int ChestData::FieldChestLevel(int index) const {
    if (index < 0 || index >= FieldChestCount()) return 0;
    const TreasureBox* box = _chests[static_cast<size_t>(index)];
    return box ? box->_lv : 0;
}

int ChestData::FieldChestType(int index) const {
    // Returns -1 because 0 is a real type, land; a slot without a box gives the same answer.
    if (index < 0 || index >= FieldChestCount()) return -1;
    const TreasureBox* box = _chests[static_cast<size_t>(index)];
    return box ? box->_chestType : -1;
}

int ChestData::GradeOf(int lv) {
    // Ten levels make a grade below 200, twenty from there on: 199 gives 19, 200 to 219 give 20,
    // 220 gives 21 and 300 gives 25. The clamp keeps higher levels at 25 and negative ones at 0,
    // so the result can index the tables directly.
    int g = lv < 200 ? lv / 10 : (lv - 200) / 20 + 20;
    return std::clamp(g, 0, MAX_CHEST - 1);
}

const std::array<ChestItem, ChestData::MAX_CHEST>* ChestData::Table(int chestType) const {
    switch (chestType) {
        case 0:
            return &_chestItem_Land;
        case 1:
            return &_chestItem_Sky;
        case 2:
            return &_chestItem_Devil;
        default:
            // Callers that pass on a type from outside must check for this null; FindChest() asks
            // only for types 0 to 2.
            return nullptr;
    }
}

int ChestData::GetChestItemID_1(int chestType, int lv) const {
    const auto* table = Table(chestType);
    // -1 stands both for an unknown type and for a grade whose first drop is empty.
    return table ? (*table)[static_cast<size_t>(GradeOf(lv))].itemID1 : -1;
}

int ChestData::GetChestItemID_2(int chestType, int lv) const {
    const auto* table = Table(chestType);
    return table ? (*table)[static_cast<size_t>(GradeOf(lv))].itemID2 : -1;
}

std::string ChestData::GetChestName(int chestType, int lv) const {
    const size_t g = static_cast<size_t>(GradeOf(lv));
    switch (chestType) {
        case 0:
            return _chestName_Land[g];
        case 1:
            return _chestName_Sky[g];
        case 2:
            return _chestName_Devil[g];
        default:
            return std::string();
    }
}

std::string ChestData::GetItemName(int itemID) const {
    return Localized(ItemNameKey(itemID));
}

std::string ChestData::ItemNameKey(int itemID) {
    // Ids count from 0 and keys from 1: id 0 is CHEST_ITEM_01 and id 99 is CHEST_ITEM_100.
    return "CHEST_ITEM_" + TwoDigits(itemID + 1);
}

std::string ChestData::ChestNameKey(int chestType, int grade) {
    static constexpr const char* kPrefixes[] = {"CHEST_NAME_LAND_", "CHEST_NAME_SKY_", "CHEST_NAME_DEVIL_"};
    // The grade here counts from 1, so a result of GradeOf() needs 1 added. The clamp keeps the
    // prefix index in range; type 7 would give the devil prefix.
    return kPrefixes[std::clamp(chestType, 0, 2)] + TwoDigits(grade);
}

int ChestData::GetItemParam(int itemID, int paramIndex) const {
    if (itemID < 0 || static_cast<size_t>(itemID) >= _itemParam.size()) {
        Log::Warning("[ChestData] GetItemParam() itemID = " + std::to_string(itemID) + " has no entry");
        return 0;
    }
    const ItemParam& p = _itemParam[static_cast<size_t>(itemID)];
    // An unclaimed artifact gives 0 for every index, whatever its fields hold.
    if (!p.IsUse) return 0;
    switch (paramIndex) {
        case 0:
            return p.GPC;
        case 1:
            return p.GPS;
        case 2:
            return p.GPC_Per;
        case 3:
            return p.GPS_Per;
        default:
            return 0;
    }
}

std::string ChestData::GetItemDesc(int itemID) const {
    // Tested first so that an unknown id goes straight to the error text without the warning of
    // GetItemParam(). An artifact with neither percent ends there too.
    const bool known = itemID >= 0 && static_cast<size_t>(itemID) < _itemParam.size();
    const int a = known ? GetItemParam(itemID, 2) : 0;
    const int b = known ? GetItemParam(itemID, 3) : 0;
    if (a >= 1) return Localized("PER_TAP") + " +" + std::to_string(a) + "%";
    if (b >= 1) return Localized("PER_SEC") + " +" + std::to_string(b) + "%";
    return "error itemDesc itemID = " + std::to_string(itemID);
}

// Returns 0 when some chest drops the artifact and -1 when none does; it is not an index. The hits
// lie in the two _ItemFounded vectors, valid up to _chestCount_ItemFounded, and what lies beyond
// is left from an earlier search. Each call overwrites the last result.
int ChestData::FindChest(int itemID) {
    _chestCount_ItemFounded = 0;
    // -1 marks an empty drop, not an artifact: it stands in no table.
    if (itemID < 0) return -1;
    // The vectors are public and could have been made shorter; the loop below can write up to
    // MAX_CHEST entries.
    if (_chestType_ItemFounded.size() < static_cast<size_t>(MAX_CHEST))
        _chestType_ItemFounded.resize(MAX_CHEST);
    if (_chestLv_ItemFounded.size() < static_cast<size_t>(MAX_CHEST)) _chestLv_ItemFounded.resize(MAX_CHEST);
    auto holds = [itemID](const ChestItem& item) { return item.itemID1 == itemID || item.itemID2 == itemID; };
    for (int g = 0; g < MAX_CHEST; ++g) {
        int type = -1;
        // Stops at the first type that holds the artifact, so a grade adds one hit at most. If
        // land and devil both list it in grade 3, only land is recorded.
        for (int t = 0; t < 3 && type < 0; ++t)
            if (holds((*Table(t))[static_cast<size_t>(g)])) type = t;
        if (type < 0) continue;
        _chestType_ItemFounded[static_cast<size_t>(_chestCount_ItemFounded)] = type;
        // Stores the grade index, 0 to 25, not a chest level.
        _chestLv_ItemFounded[static_cast<size_t>(_chestCount_ItemFounded)] = g;
        ++_chestCount_ItemFounded;
    }
    return _chestCount_ItemFounded > 0 ? 0 : -1;
}

int ChestData::GetChestCount() const {
    GameRecord& record = GameRecord::Instance();
    int n = 0;
    // Counts from the saved levels, not from _chests, so it needs no chest objects in the scene.
    for (int i = 0; i < GameConstant::CHEST_COUNT; ++i)
        if (record.GetArrayInt(PrefKeys::Chest_Level, i) > 0) ++n;
    return n;
}

void ChestData::Load_Text() {
    LocalizationManager* loc = LocalizationManager::instance;
    // Without a manager the names stay as they were.
    if (!loc) return;
    for (int k = 1; k <= MAX_CHEST; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        // The names are copies, so after a change of language they stay old until this runs again.
        _chestName_Land[i] = loc->GetLocalizedValue(ChestNameKey(0, k));
        _chestName_Sky[i] = loc->GetLocalizedValue(ChestNameKey(1, k));
        _chestName_Devil[i] = loc->GetLocalizedValue(ChestNameKey(2, k));
    }
}

}  // namespace nc
