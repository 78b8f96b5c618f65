// The wave manager's own rules (which kinds drop an artifact, the chests' total grade, the wave
// level and rebirth bonus, the pause between waves), the enemies' draw order, and the enemy share
// of the artifact bonuses.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/ChestData.h"
#include "field/FieldLinks.h"
#include "field/NPCManager.h"
#include "field/Npc.h"
#include "platform/HeadlessHost.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

// Chests standing on the field, as (level, type).
class Tables : public ComponentOf<Tables, FieldTables> {
public:
    std::vector<std::pair<int, int>> chests;
    // The total grade is built from the three chest functions below alone, so the item functions
    // just return neutral values.
    std::string GetItemName(int) const override { return {}; }
    int GetItemParam(int, int) const override { return 0; }
    int FieldChestCount() const override { return static_cast<int>(chests.size()); }
    int FieldChestLevel(int i) const override { return chests[static_cast<size_t>(i)].first; }
    int FieldChestType(int i) const override { return chests[static_cast<size_t>(i)].second; }
};

TEST(NPCManager, FindNpcIDListsTheKindsThatDropAnArtifactInKindOrder) {
    LogCapture log;
    NPCManager manager;
    // Kinds without an entry of their own keep the default value, which matches none of the ids
    // searched here.
    manager._npcItemID.assign(NPCManager::MAX_NPC, NpcItemID{});
    manager._npcItemID[2] = {40, 7};
    // Id 7 is the second artifact of kind 2 and the first of kind 9, so both places are searched.
    // The result follows the kind's index, not the place in the pair.
    manager._npcItemID[9] = {7, 41};
    manager._npcItemID[17] = {-1, 40};

    // The return value only tells whether something was found, 0 or -1. The kinds themselves are
    // left in the array, with their number in the count.
    EXPECT_EQ(manager.Find_NpcID(7), 0);
    EXPECT_EQ(manager._npcCount_ItemFounded, 2);
    EXPECT_EQ(manager._npcID_ItemFounded[0], 2);
    EXPECT_EQ(manager._npcID_ItemFounded[1], 9);
    // The count is logged before it is raised, so the two hits read 0 and 1 while it ends at 2.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"_npcCount_ItemFounded = 0", "itemID = 7",
                                        "_npcCount_ItemFounded = 1", "itemID = 7"}));

    // A new search starts the list over: the count is 2 again, not 4, and the second place now
    // holds 17 instead of 9.
    EXPECT_EQ(manager.Find_NpcID(40), 0);
    EXPECT_EQ(manager._npcCount_ItemFounded, 2);
    EXPECT_EQ(manager._npcID_ItemFounded[1], 17);

    // An id no kind lists: nothing found, the count back at 0.
    EXPECT_EQ(manager.Find_NpcID(55), -1);
    EXPECT_EQ(manager._npcCount_ItemFounded, 0);
}

TEST(NPCManager, TheTotalGradeWeighsEachChestsTenLevelsByItsType) {
    HeadlessHost host;
    auto* tables = host.world().CreateObject("ChestData")->AddComponent<Tables>();
    NPCManager manager;
    manager._chestData = tables;
    struct Case {
        std::vector<std::pair<int, int>> chests;
        int total;
    };
    // The total starts at 1, and an owned chest adds (level / 10 + 1) * (type + 1) in whole
    // numbers. An Angel chest at 15 adds 2 * 2 = 4 and a Human one at 399 adds 40, which makes 45.
    const Case cases[] = {
        {{}, 1},
        {{{0, 0}, {-3, 2}}, 1},                 // not owned
        {{{1, 0}}, 2},                          // a Human chest at 1 to 9 adds 1
        {{{9, 0}, {10, 0}}, 4},                 // ... at 10 to 19 adds 2
        {{{10, 2}}, 7},                         // a Devil chest at 10 to 19 adds 6
        {{{15, 1}, {399, 0}}, 1 + 4 + 40},      // an Angel chest counts twice
        {{{50, 3}, {50, -1}, {50, 0}}, 1 + 6},  // other types add nothing
    };
    for (const Case& c : cases) {
        tables->chests = c.chests;
        EXPECT_EQ(manager.Get_TotalChestGrade(), c.total) << c.chests.size() << " chests";
    }
    manager._chestData = nullptr;
    EXPECT_EQ(manager.Get_TotalChestGrade(), 1) << "no tables: no chests";
}

TEST(NPCManager, TheWaveLevelRoundsInSinglePrecisionAndTheKindsFollowIt) {
    struct Case {
        int total, waveLevel, minID, maxID;
    };
    // 8 / 16.392857 = 0.488 and 9 / 16.392857 = 0.549; 41 gives 2.501, so 3.
    const Case cases[] = {{1, 1, 0, 1},        {8, 1, 0, 1},    {9, 2, 0, 1},      {41, 4, 0, 3},
                          {115, 8, 4, 7},      {172, 11, 5, 9}, {426, 27, 11, 17}, {409, 26, 10, 16},
                          {5000, 306, 11, 17}, {-40, 1, 0, 1}};
    for (const Case& c : cases) {
        const int v = NPCManager::WaveLevel(c.total);
        EXPECT_EQ(v, c.waveLevel) << c.total;
        EXPECT_EQ(NPCManager::KindRangeOf(v).minID, c.minID) << c.total;
        EXPECT_EQ(NPCManager::KindRangeOf(v).maxID, c.maxID) << c.total;
    }
}

TEST(NPCManager, RebirthsAddEnemiesThatThinOutAsTheWavesGrow) {
    struct Case {
        int rebirths, waveLevel, bonus;
    };
    // At wave level 1 the first rebirth brings 6 enemies and the eleventh 16; the twelfth adds no
    // more, and a negative count brings none. The same 12 rebirths shrink from 16 to 5 and then 2
    // at wave levels 1, 8 and 27.
    const Case cases[] = {{0, 1, 0},   {-2, 1, 0}, {1, 1, 6},   {3, 4, 4},  {11, 1, 16},
                          {12, 1, 16}, {12, 8, 5}, {900, 8, 5}, {12, 27, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(NPCManager::RebirthBonus(c.rebirths, c.waveLevel), c.bonus)
            << c.rebirths << " rebirths at wave level " << c.waveLevel;
}

TEST(NPCManager, EachSkillLevelShortensThePauseByHalfASecond) {
    HeadlessHost host;
    NPCManager manager;
    struct Case {
        float spawnDelay;
        int skillLevel;
        float pause;
    };
    // The pause is the spawn delay less 3 s, less half a second for each skill level above the
    // first: 16 - 3 - 26 * 0.5 = 0 at level 27. It is not held at 0, so a high level gives a
    // negative pause, and level 0 lengthens it by half a second.
    const Case cases[] = {{3, 1, 0}, {3, 0, 0.5f}, {3, 5, -2}, {16, 1, 13}, {16, 27, 0}, {16, 41, -7}};
    for (const Case& c : cases) {
        manager._spawnDelay = c.spawnDelay;
        host.store().SetInt("Skill_Level_07", c.skillLevel);
        EXPECT_FLOAT_EQ(manager.WavePause(), c.pause) << c.spawnDelay << " at level " << c.skillLevel;
    }
}

TEST(Npc, LowerOnTheFieldDrawsInFrontAndATieGoesToTheEvenOrder) {
    // The order is -100 * y, rounded. The eighths are exact in binary, so they make true ties:
    // 212.5 goes down to 212 and 237.5 up to 238, both even.
    const std::pair<float, int> cases[] = {{-1.51f, 151},  {-2.51f, 251},  {-2.125f, 212},
                                           {-2.375f, 238}, {-1.625f, 162}, {0.0f, 0}};
    for (auto [y, order] : cases) EXPECT_EQ(Npc::SortingOrderAt(y), order) << y;
}

// --- the enemy share of the artifact bonuses -------------------------------------------------

class EnemyItemsTest : public ::testing::Test {
protected:
    // The enemy kinds' templates, each dropping (itemID1, itemID2).
    void Enemies(const std::vector<std::pair<int, int>>& drops) {
        World& w = host.world();
        auto* manager = w.CreateObject("NPC Manager")->AddComponent<NPCManager>();
        // The order of the list matters: a template's place in it sets how large a bonus its
        // artifacts give.
        for (auto [first, second] : drops) {
            GameObject* t = w.CreateTemplate("NPC");
            auto* npc = t->AddComponent<Npc>();
            npc->_itemID1 = first;
            npc->_itemID2 = second;
            manager->_templates_NPC.push_back(t);
        }
    }
    ChestData* Tables() {
        // The chests claim three artifacts, 2, 3 and 6; the -1 leaves the second place of that
        // Devil grade empty.
        auto* data = host.world().CreateObject("ChestData")->AddComponent<ChestData>();
        data->_chestItem_Land[0] = {2, 3};
        data->_chestItem_Devil[4] = {6, -1};
        return data;
    }

    HeadlessHost host;
};

TEST_F(EnemyItemsTest, EnemiesClaimWhatTheChestsLeftBeforeTheArtifactsAreCounted) {
    Enemies({{156, 157}, {2, 158}, {-1, 6}, {159, 159}});
    ChestData* data = Tables();
    // The claims and the count are made during this first step, so the enemies and tables have to
    // be in the world before it.
    host.Step();
    struct Expect {
        int id, perTap, perSec;
    };
    // Each kind gives 10 % more than the one before, its first artifact per tap and its second per
    // second: 158, second of the second kind, gives 20 per second, and 159 of the fourth gives 40
    // per tap. An id that is already claimed keeps its values, so 2 stays at the chest's 5.
    const Expect expected[] = {
        {156, 10, 0}, {157, 0, 10},  // the first kind: 10 % each
        {2, 5, 0},    {158, 0, 20},  // a chest claimed 2 first
        {6, 100, 0},                 // Devil grade 4 claimed 6
        {159, 40, 0},                // listed twice by one kind: its first listing decides
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(data->GetItemParam(e.id, 2), e.perTap) << e.id;
        EXPECT_EQ(data->GetItemParam(e.id, 3), e.perSec) << e.id;
    }
    EXPECT_EQ(data->_totalItemCount, 3 + 4) << "the chests' three artifacts and the enemies' four";
}

TEST_F(EnemyItemsTest, WithoutTheWaveManagerOnlyTheChestsCount) {
    LogCapture log;
    ChestData* data = Tables();
    host.Step();
    // The missing manager costs only the enemies' share: a warning is logged and the chests' three
    // artifacts are still counted.
    EXPECT_EQ(data->_totalItemCount, 3);
    EXPECT_TRUE(log.HasWarning("[ChestData] SetItemParam() no \"NPC Manager\": enemies add no artifacts"));
}

}  // namespace
}  // namespace nc
