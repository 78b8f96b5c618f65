// An enemy's drop on the real main scene: the item generator reaches the real wallet, idle
// income, tables and collection, and the tables show the field's chests as they stand.
#include <gtest/gtest.h>

#include "core/GameRecord.h"
#include "economy/AutoGold.h"
#include "economy/ChestData.h"
#include "economy/Click.h"
#include "economy/TreasureBox.h"
#include "field/ItemGenerator.h"
#include "platform/HeadlessHost.h"
#include "platform/Random.h"
#include "progression/CollectionWindow.h"
#include "support/MainGame.h"

namespace nc {
namespace {

class EnemyDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenMainScene(host));
        generator = host.Get<ItemGenerator>("Item Generator");
        click = host.Get<Click>("Click");
        collection = host.Get<CollectionWindow>("CollectionWindow");
        ASSERT_NE(generator, nullptr);
        ASSERT_NE(click, nullptr);
        ASSERT_NE(collection, nullptr);
    }
    // Seeds the draws so that the next drop is of the kind whose roll r lies in [from, to).
    static void SeedForRoll(int from, int to) {
        for (uint64_t seed = 1;; ++seed) {
            Random::InitState(seed);
            const int r = Random::Range(0, 100);
            if (r >= from && r < to) {
                Random::InitState(seed);
                return;
            }
        }
    }

    HeadlessHost host;
    ItemGenerator* generator = nullptr;
    Click* click = nullptr;
    CollectionWindow* collection = nullptr;
};

TEST_F(EnemyDropTest, TheGeneratorIsWiredToTheScenesWalletIncomeTablesAndCollection) {
    EXPECT_EQ(generator->_click, click);
    EXPECT_EQ(generator->_autoGold, host.Get<AutoGold>("AutoGold"));
    EXPECT_EQ(generator->_collectionWindow, collection);
    EXPECT_EQ(generator->_chestData, host.Get<ChestData>("ChestData"));
}

TEST_F(EnemyDropTest, EachKindIsCreditedToTheRealWalletOrCollection) {
    // A fresh game: one chest, so gold per tap above 0 and no magic keys yet.
    ASSERT_FALSE(click->IsActive_MagicKey());
    SeedForRoll(0, 30);
    const BigInteger goldBefore = click->_bigInt_Gold;
    generator->Create_NpcItem({0, -1.5f, 0}, 1, 3, -1);
    EXPECT_GT(click->_bigInt_Gold, goldBefore);

    SeedForRoll(30, 50);
    const int gemsBefore = click->_gem;
    generator->Create_NpcItem({0, -1.5f, 0}, 1, 3, -1);
    EXPECT_GE(click->_gem - gemsBefore, 1);
    EXPECT_LE(click->_gem - gemsBefore, 3);

    SeedForRoll(50, 100);
    const int copiesBefore = collection->GetItemCount(3);
    generator->Create_NpcItem({0, -1.5f, 0}, 1, 3, -1);
    EXPECT_GE(collection->GetItemCount(3) - copiesBefore, 1);
    EXPECT_LE(collection->GetItemCount(3) - copiesBefore, 3);

    // Six chests or more: keys drop too.
    click->LevelUp_Chest(1);
    ASSERT_TRUE(click->IsActive_MagicKey());
    SeedForRoll(25, 50);
    const int keysBefore = GameRecord::Instance().MagicKey();
    generator->Create_NpcItem({0, -1.5f, 0}, 1, 3, -1);
    const int keys = GameRecord::Instance().MagicKey() - keysBefore;
    EXPECT_TRUE(keys == 1 || keys == 3 || keys == 9) << keys;

    const ItemGenerator::DropCounts& d = generator->drops();
    EXPECT_EQ(d.gold, 1u);
    EXPECT_EQ(d.gem, 1u);
    EXPECT_EQ(d.item, 1u);
    EXPECT_EQ(d.key, 1u);
    host.RunFor(5);  // the pop-ups go back to their pools
}

TEST_F(EnemyDropTest, TheTablesShowTheFieldsChestsAsTheyStand) {
    auto* tables = host.Get<ChestData>("ChestData");
    const FieldTables& field = *tables;
    click->LevelUp_Chest(12);
    host.Step();
    ASSERT_EQ(field.FieldChestCount(), static_cast<int>(tables->_chests.size()));
    ASSERT_GT(field.FieldChestCount(), 0);
    for (int i = 0; i < field.FieldChestCount(); ++i) {
        const TreasureBox* box = tables->_chests[static_cast<size_t>(i)];
        EXPECT_EQ(field.FieldChestLevel(i), box->_lv) << i;
        EXPECT_EQ(field.FieldChestType(i), box->_chestType) << i;
    }
    EXPECT_EQ(field.FieldChestLevel(1), 12);
    // Outside the slots: no chest, no level, no type.
    EXPECT_EQ(field.FieldChestLevel(-1), 0);
    EXPECT_EQ(field.FieldChestLevel(field.FieldChestCount()), 0);
    EXPECT_EQ(field.FieldChestType(field.FieldChestCount()), -1);
}

}  // namespace
}  // namespace nc
