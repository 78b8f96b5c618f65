// The chest and item tables: grades, drops, the bonus every artifact takes from where it is first
// listed, the search for the chests that drop an artifact, the texts, the chest pictures and the
// shipped data file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameRecord.h"
#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "platform/Assets.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"

namespace nc {
namespace {

// LoadTables gets this path as the name to put before its messages, so the expected texts further
// down begin with it and have to change along with it.
constexpr const char* kFile = "data/chest_items.json";

// Parses the file afresh at each call, so a test may edit its copy freely. Exceptions are switched
// off: malformed text comes back as a discarded value and a file that can't be read as null, the
// latter with a failed expectation, and LoadTables then has to refuse either.
nlohmann::json ShippedFile() {
    auto text = Assets::ReadText(kFile);
    EXPECT_TRUE(text.has_value());
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Land grade g drops 3g and 3g + 1, Sky grade g drops 100 + g, Devil nothing.
void FillDistinct(ChestData& data) {
    // Land's IDs run from 0 to 76 and Sky's from 100 to 125, so an ID names both its table and its
    // grade. Land grade 5, for one, drops 15 and 16.
    for (int g = 0; g < ChestData::MAX_CHEST; ++g) {
        const auto at = static_cast<size_t>(g);
        data._chestItem_Land[at] = {3 * g, 3 * g + 1};
        data._chestItem_Sky[at] = {100 + g, -1};
        data._chestItem_Devil[at] = {-1, -1};
    }
}

TEST(ChestData, LevelsSelectTheirGrade) {
    struct Case {
        int lv, grade;
    };
    // The cases sit on the edges of the bands. Below 200 a grade spans ten levels, so 55 gives 5;
    // from 200 it spans twenty, so 220 gives 20 + 20 / 20 = 21; from 300 on it stays at 25, the
    // last grade. Negative levels fall to grade 0 and not below the table.
    const Case cases[] = {{0, 0},    {9, 0},    {10, 1},   {55, 5},   {199, 19}, {200, 20}, {219, 20},
                          {220, 21}, {280, 24}, {299, 24}, {300, 25}, {399, 25}, {-5, 0}};
    ChestData data;
    FillDistinct(data);
    for (const Case& c : cases) {
        EXPECT_EQ(ChestData::GradeOf(c.lv), c.grade) << "lv " << c.lv;
        // The drops are the selected grade's.
        EXPECT_EQ(data.GetChestItemID_1(0, c.lv), 3 * c.grade) << "lv " << c.lv;
        EXPECT_EQ(data.GetChestItemID_2(0, c.lv), 3 * c.grade + 1) << "lv " << c.lv;
        EXPECT_EQ(data.GetChestItemID_1(1, c.lv), 100 + c.grade) << "lv " << c.lv;
        EXPECT_EQ(data.GetChestItemID_2(1, c.lv), -1) << "lv " << c.lv;
    }
    // A type other than 0, 1 or 2 gives the same -1 as an empty drop, so a caller can't tell the
    // two apart.
    for (int type : {-1, 3, 7}) {
        EXPECT_EQ(data.GetChestItemID_1(type, 10), -1) << type;
        EXPECT_EQ(data.GetChestItemID_2(type, 10), -1) << type;
    }
}

// The tables are walked grade by grade, within a grade Land, Sky, Devil, and within a chest the
// first drop before the second. The first listing claims the artifact; later ones change nothing.
// The bonus is 5, 10 or 20 by type, times the grade plus one, and goes to the tap for a first drop
// and to the second for a second drop.
TEST(ChestData, TheFirstListingOfAnArtifactDecidesItsBonus) {
    ChestData data;
    // 7: first drop of Land grade 0, later second drop of Sky grade 3 -> per tap 5 only.
    data._chestItem_Land[0] = {7, 8};
    data._chestItem_Sky[3] = {9, 7};
    // 8: second drop of Land grade 0 (5), later first drop of Devil grade 4 -> per second 5 only.
    data._chestItem_Devil[4] = {8, -1};
    // 10: second drop of Land grade 2, but Devil grade 1 lists it first -> per tap 40.
    data._chestItem_Land[2] = {-1, 10};
    data._chestItem_Devil[1] = {10, 11};
    // 12: Sky and Devil of one grade: Sky claims it before Devil.
    data._chestItem_Sky[5] = {-1, 12};
    data._chestItem_Devil[5] = {12, -1};
    // 20: set in the scene; the tables do not touch it.
    data._chestItem_Land[6] = {20, -1};
    // An artifact already in use counts as claimed. Without that, Land grade 6 would give it 5 * 7
    // = 35 per tap in place of the 3 checked below.
    data._itemParam[20] = {true, 1, 2, 3, 4};
    data.SetItemParam();

    struct Expect {
        int id, perTap, perSec;
    };
    // Worked from the rule: 9 is Sky grade 3's first drop, 10 * 4 = 40 per tap; 11 is Devil grade
    // 1's second, 20 * 2 = 40 per second; 12 is Sky grade 5's second, 10 * 6 = 60 per second,
    // where Devil would have made it 120 per tap. 13 is listed nowhere and stays at 0.
    const Expect expected[] = {{7, 5, 0},   {8, 0, 5},   {9, 40, 0}, {10, 40, 0},
                               {11, 0, 40}, {12, 0, 60}, {20, 3, 4}, {13, 0, 0}};
    for (const Expect& e : expected) {
        EXPECT_EQ(data.GetItemParam(e.id, 2), e.perTap) << "artifact " << e.id;
        EXPECT_EQ(data.GetItemParam(e.id, 3), e.perSec) << "artifact " << e.id;
    }
    EXPECT_EQ(data.GetItemParam(20, 0), 1);
    EXPECT_EQ(data.GetItemParam(20, 1), 2);
    // The four values answer to indexes 0 to 3. Any other index gives 0 even for an artifact in
    // use.
    EXPECT_EQ(data.GetItemParam(20, 4), 0);
    EXPECT_EQ(data.GetItemParam(20, -1), 0);

    // Enemy kinds come after every chest: the j-th claims what is left at 10 (j + 1).
    data.ClaimEnemyItems({{7, 30}, {31, -1}});
    EXPECT_EQ(data.GetItemParam(7, 2), 5);
    EXPECT_EQ(data.GetItemParam(30, 3), 10);
    EXPECT_EQ(data.GetItemParam(31, 2), 20);
}

TEST(ChestData, AnArtifactOutOfUseHasNoBonusWhateverItsValues) {
    ChestData data;
    // The values are filled in on purpose: the use flag alone decides, so leftovers in an unused
    // slot can't reach the income. IDs outside the 200 slots give 0 as well.
    data._itemParam[3] = {false, 7, 7, 7, 7};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(data.GetItemParam(3, i), 0) << i;
    EXPECT_EQ(data.GetItemParam(-1, 2), 0);
    EXPECT_EQ(data.GetItemParam(200, 2), 0);
}

TEST(ChestData, StartingCountsTheArtifactsInUse) {
    HeadlessHost host;
    GameObject* o = host.world().CreateObject("ChestData");
    // The object is inactive while the component is added and its tables are filled, so its start,
    // which claims the bonuses and counts, sees the finished tables.
    o->SetActive(false);
    auto* data = o->AddComponent<ChestData>();
    data->_chestItem_Land[0] = {0, 1};
    data->_chestItem_Sky[0] = {1, 2};  // 1 again: counted once
    data->_itemParam[150].IsUse = true;
    o->SetActive(true);
    host.Step();
    // In use are 0, 1 and 2 from the tables and 150, marked by hand, which the count includes
    // though no chest lists it.
    EXPECT_EQ(data->_totalItemCount, 4);
    EXPECT_EQ(data->GetItemParam(2, 3), 10);
}

// The search reports through two parallel lists, type and grade, of which only the first
// _chestCount_ItemFounded entries count. The return value says only whether anything was found, 0
// or -1; three hits still return 0. The hits come in order of grade, and despite its name
// _chestLv_ItemFounded holds grades, not levels.
TEST(ChestData, FindChestListsEachGradeThatDropsTheArtifactOnce) {
    ChestData data;
    data._chestItem_Land[0] = {5, -1};
    data._chestItem_Sky[0] = {-1, 5};  // the same grade: only Land is recorded
    data._chestItem_Sky[4] = {-1, 5};
    data._chestItem_Devil[25] = {5, 6};
    ASSERT_EQ(data.FindChest(5), 0);
    ASSERT_EQ(data._chestCount_ItemFounded, 3);
    const int types[] = {0, 1, 2}, grades[] = {0, 4, 25};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data._chestType_ItemFounded[i], types[i]) << i;
        EXPECT_EQ(data._chestLv_ItemFounded[i], grades[i]) << i;
    }
    // A search that finds nothing leaves no count from the last one.
    EXPECT_EQ(data.FindChest(77), -1);
    EXPECT_EQ(data._chestCount_ItemFounded, 0);
    // -1 marks an empty drop, which every grade here has.
    EXPECT_EQ(data.FindChest(-1), -1);
    EXPECT_EQ(data._chestCount_ItemFounded, 0);
}

TEST(ChestData, FindChestCoversAllGradesEvenWithShortSceneArrays) {
    ChestData data;
    for (auto& item : data._chestItem_Devil) item = {9, -1};
    // Room for two results only, while the artifact is dropped in all 26 grades. The search has to
    // enlarge the lists itself, or it would write past their ends.
    data._chestType_ItemFounded.resize(2);
    data._chestLv_ItemFounded.resize(2);
    ASSERT_EQ(data.FindChest(9), 0);
    EXPECT_EQ(data._chestCount_ItemFounded, 26);
    EXPECT_EQ(data._chestLv_ItemFounded[25], 25);
}

TEST(ChestData, CountsTheFirstNineSlotsWithALevel) {
    HeadlessHost host;
    // Of slots 0 to 8, those holding 1, 5, 399 and 2 count, which makes 4. The -3 must not count
    // as a level, and neither must the 7 in slot 9: either one would make it 5.
    const int levels[] = {1, 0, 5, -3, 0, 0, 399, 0, 2, 7};  // slot 9 is not a field chest
    for (int i = 0; i < 10; ++i) host.store().SetInt("Chest_Level" + std::to_string(i), levels[i]);
    ChestData data;
    EXPECT_EQ(data.GetChestCount(), 4);
}

// The ChestData here is a plain member outside the world, so nothing starts it and SetUp has to
// call SetItemParam itself. The host is declared first and so is destroyed last, after the data
// that works beside it.
class ChestDataTexts : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* o = host.world().CreateObject("LocalizationManager");
        loc = o->AddComponent<LocalizationManager>();
        loc->localizedText = {{"PER_TAP", "Per tap"},
                              {"PER_SEC", "Per sec"},
                              {"CHEST_ITEM_01", "Rusty Key"},
                              {"CHEST_ITEM_100", "Crown"},
                              {"CHEST_NAME_LAND_01", "Wicker Chest"},
                              {"CHEST_NAME_SKY_03", "Cloud Chest"},
                              {"CHEST_NAME_DEVIL_26", "Crown Chest"}};
        // The texts are put in by hand, with no loading to mark them as ready, so the flag is set
        // by hand too. The table is left sparse so that the tests can also ask for keys it lacks.
        loc->isReady = true;
        data._chestItem_Land[0] = {0, 1};
        data._chestItem_Devil[2] = {-1, 2};
        data.SetItemParam();
    }

    HeadlessHost host;
    LocalizationManager* loc = nullptr;
    ChestData data;
};

TEST_F(ChestDataTexts, DescriptionsNameTheBonus) {
    EXPECT_EQ(data.GetItemDesc(0), "Per tap +5%");
    EXPECT_EQ(data.GetItemDesc(1), "Per sec +5%");
    // Artifact 2 is the second drop of Devil grade 2, hence 20 * 3 = 60, per second.
    EXPECT_EQ(data.GetItemDesc(2), "Per sec +60%");
    // An artifact without a bonus and an ID outside the slots give the same error text with the ID
    // in it, so a bad ID shows up on screen and does not stop the game.
    EXPECT_EQ(data.GetItemDesc(42), "error itemDesc itemID = 42");
    EXPECT_EQ(data.GetItemDesc(-1), "error itemDesc itemID = -1");
}

TEST_F(ChestDataTexts, ArtifactNamesCountFromOneWithAtLeastTwoDigits) {
    EXPECT_EQ(data.GetItemName(0), "Rusty Key");
    EXPECT_EQ(data.GetItemName(99), "Crown");
    // ID 5 asks for CHEST_ITEM_06, which the table lacks, and gets the fixed missing text, not an
    // empty string.
    EXPECT_EQ(data.GetItemName(5), std::string(LocalizationManager::MISSING_TEXT));
}

TEST_F(ChestDataTexts, ChestNamesFollowTypeAndGrade) {
    // Names are read into the data once here, and GetChestName only looks them up, so this call
    // has to come first.
    data.Load_Text();
    // A level is turned into its grade and the key counts from one: level 25 is grade 2 and so
    // SKY_03, level 399 is grade 25 and so DEVIL_26. Level 10 is grade 1, whose LAND_02 has no
    // text. An unknown type has no key at all and gives an empty name.
    EXPECT_EQ(data.GetChestName(0, 3), "Wicker Chest");
    EXPECT_EQ(data.GetChestName(1, 25), "Cloud Chest");
    EXPECT_EQ(data.GetChestName(2, 399), "Crown Chest");
    EXPECT_EQ(data.GetChestName(0, 10), std::string(LocalizationManager::MISSING_TEXT));
    EXPECT_EQ(data.GetChestName(3, 3), "");
    EXPECT_EQ(data.GetChestName(-1, 3), "");
}

TEST(ChestData, WithoutTextsTheDescriptionShowsTheMissingText) {
    // Guards the premise: no manager may be left over from a test that ran earlier in the same
    // process.
    ASSERT_EQ(LocalizationManager::instance, nullptr);
    ChestData data;
    data._chestItem_Sky[1] = {4, -1};
    data.SetItemParam();
    // The bonus is still worked out without texts: Sky grade 1 gives 10 * 2 = 20 as a first drop.
    // Only the words are replaced.
    EXPECT_EQ(data.GetItemDesc(4), std::string(LocalizationManager::MISSING_TEXT) + " +20%");
    data.Load_Text();  // nothing to read from: the names stay as they were
    EXPECT_EQ(data.GetChestName(0, 0), "");
}

TEST(ChestSpriteData, DefaultPicturesAreNamedByTypeGradeAndState) {
    ChestSpriteData sprites;
    sprites.FillDefault();
    struct Case {
        int type;
        bool open;
        int index;
        const char* sprite;
    };
    // The index counts from zero and the picture from one with two digits, so index 9 is number
    // 10. A type outside 0 to 2 or an index outside 0 to 25 gives an empty name, which the last
    // four cases check at both ends.
    const Case cases[] = {{0, false, 0, "chest/land_01_idle"},
                          {0, true, 9, "chest/land_10_open"},
                          {1, false, 12, "chest/sky_13_idle"},
                          {1, true, 25, "chest/sky_26_open"},
                          {2, false, 0, "chest/devil_01_idle"},
                          {2, true, 25, "chest/devil_26_open"},
                          {3, false, 0, ""},
                          {-1, true, 0, ""},
                          {0, false, 26, ""},
                          {2, true, -1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(sprites.Get_Sprite(c.type, c.open, c.index), c.sprite)
            << c.type << " " << c.open << " " << c.index;
}

// The shipped tables: grade g of type t drops 6g + 2t (per tap) and 6g + 2t + 1 (per second),
// 156 artifacts each listed once, 156..199 left for the enemies.
TEST(ChestDataFile, EveryArtifactTakesTheBonusOfItsOwnGradeAndType) {
    ChestData data;
    std::string error;
    ASSERT_TRUE(ChestData::LoadTables(ShippedFile(), kFile, data, error)) << error;
    // Loading fills only the drops. The bonuses come from this separate step, and without it they
    // would all read 0.
    data.SetItemParam();

    const std::array<ChestItem, ChestData::MAX_CHEST>* tables[] = {
        &data._chestItem_Land, &data._chestItem_Sky, &data._chestItem_Devil};
    const int step[] = {5, 10, 20};
    std::set<int> listed;
    for (int g = 0; g < ChestData::MAX_CHEST; ++g)
        for (int t = 0; t < 3; ++t) {
            const ChestItem& item = (*tables[t])[static_cast<size_t>(g)];
            // Sky grade 2, for instance, drops 14 and 15, each worth 10 * 3 = 30: the first per
            // tap, the second per second.
            const int value = step[t] * (g + 1);
            // The range is asserted first because -1, an empty drop, is valid to the loader but
            // not wanted in the shipped file. The insert then fails on an ID seen before, which
            // would get the bonus of its first listing alone.
            for (int id : {item.itemID1, item.itemID2}) {
                ASSERT_GE(id, 0) << "grade " << g << " type " << t;
                ASSERT_LT(id, ChestData::kItemSlots) << "grade " << g << " type " << t;
                EXPECT_TRUE(listed.insert(id).second) << "artifact " << id << " is listed twice";
            }
            EXPECT_EQ(data.GetItemParam(item.itemID1, 2), value) << "grade " << g << " type " << t;
            EXPECT_EQ(data.GetItemParam(item.itemID1, 3), 0) << "grade " << g << " type " << t;
            EXPECT_EQ(data.GetItemParam(item.itemID2, 2), 0) << "grade " << g << " type " << t;
            EXPECT_EQ(data.GetItemParam(item.itemID2, 3), value) << "grade " << g << " type " << t;
        }
    // 26 grades of 3 types with 2 drops make 156. That many different IDs, none below 0 and none
    // above 155, leave no gap.
    ASSERT_EQ(listed.size(), 156u);
    EXPECT_EQ(*listed.rbegin(), 155);
    for (int id = 156; id < ChestData::kItemSlots; ++id)
        EXPECT_EQ(data.GetItemParam(id, 2) + data.GetItemParam(id, 3), 0) << id;
    // The largest bonus, as a reader of the file would work it out: Devil grade 25's second drop.
    EXPECT_EQ(data.GetItemParam(155, 3), 520);
}

TEST(ChestDataFile, EveryListedArtifactHasAPicture) {
    const nlohmann::json root = ShippedFile();
    ASSERT_TRUE(root.contains("sprites"));
    const auto& sprites = root["sprites"];
    ASSERT_EQ(sprites.size(), 200u);
    for (int id = 0; id < 200; ++id) {
        const std::string name = sprites[static_cast<size_t>(id)].get<std::string>();
        // Every slot needs an entry, even an empty one, because the list is indexed by artifact
        // ID. The numbers in the names are the IDs padded to three digits, and the last eight
        // slots are spare.
        if (id < 192) {  // the chests' 156 relics, then the enemies' 36 trophies
            char expected[32];
            std::snprintf(expected, sizeof expected, "item/item_%03d", id);
            EXPECT_EQ(name, expected);
        } else {
            EXPECT_EQ(name, "") << id;
        }
    }
}

TEST(ChestDataFile, ProblemsNameTheFileAndTheFieldAndChangeNothing) {
    struct Case {
        const char* what;
        void (*edit)(nlohmann::json&);
        const char* message;
    };
    // Each edit spoils one thing in an otherwise good file, so the message can only be about that.
    // IDs may run from -1 to 199, and the cases lie just outside both ends. The last one passes
    // the range check, but 195 is among the slots without a picture, so drops and pictures are
    // also checked against each other.
    const Case cases[] = {
        {"missing table", [](nlohmann::json& j) { j.erase("sky"); }, "data/chest_items.json: sky is missing"},
        {"short table", [](nlohmann::json& j) { j["land"].erase(25); },
         "data/chest_items.json: land has 25 entries, expected 26"},
        {"table not an array", [](nlohmann::json& j) { j["devil"] = 3; },
         "data/chest_items.json: devil is not an array"},
        {"entry not an object",
         [](nlohmann::json& j) {
             j["sky"][7] = nlohmann::json::array({1, 2});
         },
         "data/chest_items.json: sky[7] is not an object"},
        {"missing id", [](nlohmann::json& j) { j["land"][2].erase("itemID2"); },
         "data/chest_items.json: land[2].itemID2 is missing"},
        {"id not an integer", [](nlohmann::json& j) { j["sky"][0]["itemID1"] = "4"; },
         "data/chest_items.json: sky[0].itemID1 is not an integer"},
        {"fractional id", [](nlohmann::json& j) { j["sky"][0]["itemID1"] = 4.5; },
         "data/chest_items.json: sky[0].itemID1 is not an integer"},
        {"id too large", [](nlohmann::json& j) { j["devil"][3]["itemID2"] = 200; },
         "data/chest_items.json: devil[3].itemID2 is 200, outside -1 to 199"},
        {"id too small", [](nlohmann::json& j) { j["land"][25]["itemID1"] = -2; },
         "data/chest_items.json: land[25].itemID1 is -2, outside -1 to 199"},
        {"no pictures", [](nlohmann::json& j) { j.erase("sprites"); },
         "data/chest_items.json: sprites is missing"},
        {"short pictures", [](nlohmann::json& j) { j["sprites"].erase(0); },
         "data/chest_items.json: sprites has 199 entries, expected 200"},
        {"picture not a string", [](nlohmann::json& j) { j["sprites"][3] = 3; },
         "data/chest_items.json: sprites[3] is not a string"},
        {"listed artifact without picture", [](nlohmann::json& j) { j["sky"][1]["itemID2"] = 195; },
         "data/chest_items.json: sky[1].itemID2 is 195, whose sprites entry is empty"},
    };
    for (const Case& c : cases) {
        nlohmann::json root = ShippedFile();
        c.edit(root);
        ChestData data;
        // Marker values that differ from the shipped 0 and 1. Several cases fail only in devil or
        // sprites, after land has proved good, so the markers survive only if nothing is written
        // before the whole file has passed.
        data._chestItem_Land[0] = {42, 43};
        std::string error;
        EXPECT_FALSE(ChestData::LoadTables(root, kFile, data, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(data._chestItem_Land[0].itemID1, 42) << c.what;
        EXPECT_EQ(data._chestItem_Land[0].itemID2, 43) << c.what;
    }
    std::string error;
    ChestData data;
    // With no object at the root there is no field to name, so the message goes straight from the
    // file to the problem.
    EXPECT_FALSE(ChestData::LoadTables(nlohmann::json::array(), kFile, data, error));
    EXPECT_EQ(error, "data/chest_items.json: is not a JSON object");
}

TEST(ChestDataFile, AnEmptyDropIsAllowed) {
    nlohmann::json root = ShippedFile();
    // The -1 passes both the range check and the picture check, since an empty drop needs no
    // picture. The chest's other drop, 4, is read as before.
    root["devil"][0]["itemID2"] = -1;
    ChestData data;
    std::string error;
    ASSERT_TRUE(ChestData::LoadTables(root, kFile, data, error)) << error;
    EXPECT_EQ(data.GetChestItemID_2(2, 0), -1);
    EXPECT_EQ(data.GetChestItemID_1(2, 0), 4);
}

}  // namespace
}  // namespace nc
