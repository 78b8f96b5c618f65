// The collection window driven through the real main scene: artifacts a key-opened chest pays
// join the collection and its button's title, the window shows the counts and totals of what is
// held, an owned slot opens the artifact box, an unfound slot opens nothing, an enemy's trophy
// takes its bonus from the enemy and shows that enemy as its source, a drag scrolls the grid
// without opening anything, and closing the window closes the box.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "economy/ChestData.h"
#include "economy/TreasureBox.h"
#include "field/NPCManager.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "scenes/GameScenes.h"
#include "support/MainGame.h"

namespace nc {
namespace {

constexpr Vector3 kChest0{-1.75f, 1.9f, 0};
constexpr int kArtifacts = 192;  // every id with a picture in data/chest_items.json

struct CollectionScreen : ::testing::Test {
    HeadlessHost host;
    CollectionWindow* collection = nullptr;
    UIManager* ui = nullptr;

    void Start(const std::vector<std::pair<const char*, int>>& ints = {}) {
        for (auto& [key, value] : ints) host.store().SetInt(key, value);
        ASSERT_TRUE(OpenMainScene(host));
        collection = host.Get<CollectionWindow>("CollectionWindow");
        ui = host.Get<UIManager>("UI Manager");
        ASSERT_NE(collection, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    const TextLabel& IconTitle() {
        return *host.world()
                    .Find("Button_Collection")
                    ->transform()
                    .Find("Text_Count")
                    ->gameObject()
                    .GetComponent<TextLabel>();
    }
    GameObject& Slot(int id) { return *collection->_collections[static_cast<size_t>(id)]; }
    Vector3 SlotAt(int id) { return Slot(id).transform().position(); }
    GameObject& Box() { return *collection->_msgBox_itemDesc; }
    void OpenWindow() {
        host.Tap(host.world().Find("Button_Collection")->transform().position());
        host.RunFor(0.5);
        ASSERT_TRUE(ui->_collectionWindow_Frame->activeSelf());
    }
    int HeldCopies() {
        int n = 0;
        for (int c : collection->_collectionCounts) n += c;
        return n;
    }
};

TEST_F(CollectionScreen, AChestOpenedWithAMagicKeyFillsTheCollectionAndItsTitle) {
    // Six chests own the magic key; only the first stands where the test taps.
    Start({{"Chest_Level0", 1},
           {"Chest_Level1", 1},
           {"Chest_Level2", 1},
           {"Chest_Level3", 1},
           {"Chest_Level4", 1},
           {"Chest_Level5", 1},
           {"MagicKey", 60},
           {"MagicKey_On", 1}});
    EXPECT_EQ(collection->GetTotalItemCount(), kArtifacts);
    EXPECT_EQ(IconTitle().text, "0/" + std::to_string(kArtifacts));

    TreasureBox* chest = host.Get<TreasureBox>("chest_0");
    ASSERT_NE(chest, nullptr);
    // A key opening pays gold, gems or an artifact; open until an artifact comes.
    int openings = 0;
    while (HeldCopies() == 0 && openings < 60) {
        ASSERT_EQ(chest->state(), TreasureBox::State::Idle);
        host.Tap(kChest0);
        ++openings;
        host.RunFor(0.7);
    }
    ASSERT_GT(HeldCopies(), 0) << "no artifact in " << openings << " key openings";
    EXPECT_EQ(host.store().GetInt("MagicKey"), 60 - openings);

    // The Land chest of grade 0 drops artifact 0 or 1.
    const int found = collection->GetItemCount(0) > 0 ? 0 : 1;
    const int copies = collection->GetItemCount(found);
    EXPECT_GE(copies, 1);
    EXPECT_LE(copies, 3);
    EXPECT_EQ(host.store().GetInt("Collection_Item" + std::to_string(found)), copies);
    EXPECT_EQ(IconTitle().text, "1/" + std::to_string(kArtifacts));

    OpenWindow();
    EXPECT_EQ(collection->_textTitle->text, "1/" + std::to_string(kArtifacts));
    EXPECT_EQ(collection->img[static_cast<size_t>(found)]->color, CollectionWindow::kFoundTint);
    EXPECT_EQ(collection->img[static_cast<size_t>(1 - found)]->color, CollectionWindow::kUnfoundTint);
    EXPECT_EQ(collection->textItemCount[static_cast<size_t>(found)]->text,
              copies >= 2 ? std::to_string(copies) : "");
}

TEST_F(CollectionScreen, StoredCountsShowWithTheirTotalsAndOnlyOwnedSlotsOpenTheBox) {
    // Artifact 5 is Devil grade 0's second drop (20 % a second each), 20 is Sky grade 3's first
    // (40 % a tap each); with inventory level 3 a kind holds 129 copies.
    Start({{"Inven_Level", 3}, {"Collection_Item5", 3}, {"Collection_Item20", 129}});
    EXPECT_EQ(IconTitle().text, "2/" + std::to_string(kArtifacts));
    OpenWindow();
    EXPECT_EQ(collection->_text_TotalGpc->text, " +5,160%");
    EXPECT_EQ(collection->_text_TotalGps->text, " +60%");
    EXPECT_EQ(collection->textItemCount[5]->text, "3");
    EXPECT_EQ(collection->textItemCount[5]->color, CollectionWindow::kCountColor);
    EXPECT_EQ(collection->textItemCount[20]->text, "129");
    EXPECT_EQ(collection->textItemCount[20]->color, CollectionWindow::kFullCountColor);
    EXPECT_EQ(collection->img[3]->color, CollectionWindow::kUnfoundTint);

    // A slot never found opens nothing.
    host.Tap(SlotAt(3));
    host.Step(2);
    EXPECT_FALSE(Box().activeSelf());

    // An owned one opens the box with its picture, name and the chest that drops it.
    host.Tap(SlotAt(5));
    host.Step(2);
    ASSERT_TRUE(Box().activeSelf());
    EXPECT_EQ(collection->_text_itemName->text, collection->_chestData->GetItemName(5));
    EXPECT_EQ(collection->_text_itemDesc->text, collection->_chestData->GetItemDesc(5));
    EXPECT_EQ(Box().transform().Find("Image")->gameObject().GetComponent<Image>()->sprite, "item/item_005");
    int shown = 0;
    for (const Image* p : collection->_itemInfo_Chest) shown += p->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(collection->_itemInfo_Chest[0]->sprite, "chest/devil_01_idle");
    // No enemy kind drops it: each kind drops its own trophies (data/enemies.json).
    for (const Image* p : collection->_itemInfo_Npc) EXPECT_FALSE(p->gameObject().activeSelf());

    // Its close button shuts it; the grid takes taps again.
    host.Tap(Box().transform().Find("Button_Close")->gameObject().transform().position());
    host.Step(2);
    EXPECT_FALSE(Box().activeSelf());
    host.Tap(SlotAt(20));
    host.Step(2);
    EXPECT_TRUE(Box().activeSelf());

    // Closing the window closes the box with it.
    host.PressBack();
    host.RunFor(0.5);
    EXPECT_FALSE(ui->_collectionWindow_Frame->activeSelf());
    EXPECT_FALSE(Box().activeSelf());
    EXPECT_TRUE(ui->IsNoWindow());
}

TEST_F(CollectionScreen, EachEnemyKindsTrophiesTakeTheirBonusFromTheEnemyAndShowTheEnemy) {
    // Kind k alone drops 156 + 2k (per tap) and 157 + 2k (per second), each worth 10 x (k + 1) %:
    // no chest claims them, so the enemy pass of the bonus table decides.
    constexpr int kBatWing = 157 + 2 * 3;  // the bat, kind 3
    Start({{"Collection_Item163", 2}});
    ChestData* table = collection->_chestData;
    NPCManager* enemies = host.Get<NPCManager>("NPC Manager");
    ASSERT_NE(enemies, nullptr);
    EXPECT_EQ(table->_totalItemCount, kArtifacts);
    for (int k = 0; k < NPCManager::MAX_NPC; ++k) {
        const int perTap = 156 + 2 * k, perSec = perTap + 1, value = 10 * (k + 1);
        EXPECT_EQ(table->GetItemParam(perTap, 2), value) << "kind " << k;
        EXPECT_EQ(table->GetItemParam(perTap, 3), 0) << "kind " << k;
        EXPECT_EQ(table->GetItemParam(perSec, 2), 0) << "kind " << k;
        EXPECT_EQ(table->GetItemParam(perSec, 3), value) << "kind " << k;
        for (int id : {perTap, perSec}) {
            EXPECT_EQ(table->FindChest(id), -1) << id;
            ASSERT_EQ(enemies->Find_NpcID(id), 0) << id;
            EXPECT_EQ(enemies->_npcCount_ItemFounded, 1) << id;
            EXPECT_EQ(enemies->_npcID_ItemFounded[0], k) << id;
        }
    }

    // Two bat wings at 40 % a second each.
    OpenWindow();
    EXPECT_EQ(collection->_text_TotalGpc->text, " +0%");
    EXPECT_EQ(collection->_text_TotalGps->text, " +80%");
    EXPECT_EQ(collection->textItemCount[kBatWing]->text, "2");

    // Scroll its slot to where the first row stood, and press it.
    auto* grid = Slot(0).parentObject()->parentObject()->GetComponent<ScrollView>();
    ASSERT_NE(grid, nullptr);
    const Vector3 firstRow = SlotAt(0);
    grid->SetOffset(firstRow.y - SlotAt(kBatWing).y);
    host.Step(2);
    ASSERT_NEAR(SlotAt(kBatWing).y, firstRow.y, 0.01f);
    host.Tap(SlotAt(kBatWing));
    host.Step(2);
    ASSERT_TRUE(Box().activeSelf());
    EXPECT_EQ(collection->_text_itemName->text, "Bat Wing");
    EXPECT_EQ(collection->_text_itemDesc->text, table->GetItemDesc(kBatWing));
    EXPECT_EQ(Box().transform().Find("Image")->gameObject().GetComponent<Image>()->sprite, "item/item_163");
    // The bat shows as its source, and no chest does.
    for (const Image* p : collection->_itemInfo_Chest) EXPECT_FALSE(p->gameObject().activeSelf());
    ASSERT_TRUE(collection->_itemInfo_Npc[0]->gameObject().activeSelf());
    EXPECT_EQ(collection->_itemInfo_Npc[0]->sprite, "enemy/npc_03_walk_0");
    EXPECT_NEAR(collection->_itemInfo_Npc[0]->transform().position().y,
                collection->_itemInfo_Chest[0]->transform().parent()->position().y, 0.001f)
        << "with no chest to show, the bat stands on the chests' row";
    for (size_t i = 1; i < collection->_itemInfo_Npc.size(); ++i)
        EXPECT_FALSE(collection->_itemInfo_Npc[i]->gameObject().activeSelf());
}

TEST_F(CollectionScreen, ADragOverTheGridScrollsItAndOpensNothing) {
    Start({{"Collection_Item0", 4}});
    OpenWindow();
    auto* grid = collection->_collections[0]->parentObject()->parentObject()->GetComponent<ScrollView>();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->maxOffset(), 10.0f) << "192 slots run far below the window";

    const Vector3 from = SlotAt(0);
    host.TouchDown(from);
    host.Step(1);
    for (int i = 1; i <= 10; ++i) {
        host.TouchMove(from + Vector3{0, 0.15f * static_cast<float>(i), 0});
        host.Step(1);
    }
    host.TouchUp(from + Vector3{0, 1.5f, 0});
    host.Step(2);
    EXPECT_GT(grid->offset(), 1.0f);
    EXPECT_FALSE(Box().activeSelf());
}

}  // namespace
}  // namespace nc
