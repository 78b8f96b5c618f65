// The collection's counting: the cap per artifact, the store, owned and existing kinds, the
// pictures and the bonus totals that the wallet and the idle income read; and the window: the
// slots' tints and count labels, the titles and totals, and the artifact box with the chests and
// enemies that drop an artifact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ChestData.h"
#include "economy/ChestSpriteData.h"
#include "field/NPCManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"
#include "services/LocalizationManager.h"

namespace nc {
namespace {

// Runs a collection window without its scene: a few slots are made by hand, the chest table is a
// plain member, and counts go through the headless host's store. Tests add or remove copies and
// then compare the window's answers, the stored keys and the captured log lines. The window holds
// plain pointers to the table and to slots in the host's world, so both are declared before it and
// outlive it.
class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink writes into this fixture's vectors, so TearDown must put the previous one back
        // before they are destroyed. A warning lands in both lists, other lines only in the
        // second.
        _previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
            lines.emplace_back(line);
        });
        // The ids have gaps on purpose: 4 and 5 lie between used ids but have no slot, which lets
        // tests tell a missing slot from an id outside the collection.
        for (int id : {0, 1, 2, 3, 10, 150})
            window._collections[static_cast<size_t>(id)] =
                CollectionWindow::CreateSlot(host.world(), nullptr, "item/" + std::to_string(id));
        // Comes after the slots are made, since it collects their pictures and count labels; a
        // slot added later needs another call.
        window.FindSlotParts();
        window._chestData = &data;
    }
    void TearDown() override { Log::SetSink(_previousSink); }

    // The default of -99 tells a key that was never written from a stored 0.
    int StoredCount(int id) { return host.store().GetInt("Collection_Item" + std::to_string(id), -99); }

    HeadlessHost host;
    ChestData data;
    CollectionWindow window;
    std::vector<std::string> warnings, lines;

private:
    Log::Sink _previousSink;
};

// The cap is ten copies per inventory level on top of 99: level 3 gives 129 and level 190 gives
// 1999.
TEST_F(CollectionTest, CopiesAreCappedByTheInventoryLevel) {
    struct Case {
        int invenLevel;
        std::vector<int> adds;
        int expected;
    };
    // The cases reach the cap exactly, step over it, and stay below it. In the last, the largest
    // int is cut to 1999 and the five after it change nothing.
    const Case cases[] = {
        {0, {99}, 99},      {0, {99, 1}, 99},    {0, {98, 1}, 99}, {0, {250}, 99},
        {3, {129, 1}, 129}, {3, {100, 20}, 120}, {3, {5000}, 129}, {190, {2147483647, 5}, 1999},
    };
    for (const Case& c : cases) {
        host.store().SetInt("Inven_Level", c.invenLevel);
        // Clears only the counts in memory; the stored count of the previous case is overwritten
        // by the next addition.
        window._collectionCounts.assign(CollectionWindow::kSlots, 0);
        for (int n : c.adds) window.AddCollection(2, n);
        EXPECT_EQ(window.GetItemMaxCount(), c.invenLevel * 10 + 99) << c.invenLevel;
        EXPECT_EQ(window.GetItemCount(2), c.expected) << c.invenLevel;
        EXPECT_EQ(StoredCount(2), c.expected) << c.invenLevel;
        // Full means exactly at the cap: 120 of 129 is not full.
        EXPECT_EQ(window.IsMaxItem(2), c.expected == window.GetItemMaxCount()) << c.invenLevel;
    }
}

TEST_F(CollectionTest, AdditionsPersistPerArtifactAndLoadBack) {
    window.AddCollection(3, 2);
    window.AddCollection(3, 1);
    window.AddCollection(150, 7);
    window.AddCollection(4, 5);    // no slot: nothing happens
    window.AddCollection(200, 5);  // outside the collection
    window.AddCollection(-1, 5);
    EXPECT_EQ(StoredCount(3), 3);
    EXPECT_EQ(StoredCount(150), 7);
    // The refused addition left no key behind, not even a zero.
    EXPECT_EQ(StoredCount(4), -99);
    EXPECT_EQ(window.GetItemCount(4), 0);
    EXPECT_EQ(window.GetItemCount(200), 0);

    host.store().SetInt("Collection_Item10", -4);  // a broken record
    host.store().SetInt("Collection_Item5", 9);    // an id without a slot stays unread
    // A second window borrows the slots but not the counts, so what it reports after LoadData can
    // only come from the store.
    CollectionWindow again;
    again._collections = window._collections;
    again.LoadData();
    EXPECT_EQ(again.GetItemCount(3), 3);
    EXPECT_EQ(again.GetItemCount(150), 7);
    // A negative record counts as none instead of lowering the totals.
    EXPECT_EQ(again.GetItemCount(10), 0);
    EXPECT_EQ(again.GetItemCount(5), 0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<color=blue>[CollectionWindow] LoadData()</color>"),
              lines.end());
    // The only warning of the whole test is the one for the negative record: the refused additions
    // above and the slotless id 5 pass silently.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Collection_Item10"), std::string::npos) << warnings[0];
}

TEST_F(CollectionTest, KindsCountOwnedAndExistingSlots) {
    TextLabel title;
    window._textIconTitle = &title;
    // Counts the slots that exist, owned or not: the six made in SetUp.
    EXPECT_EQ(window.GetTotalItemCount(), 6);
    window.AddCollection(0, 1);
    EXPECT_EQ(title.text, "1/6");
    window.AddCollection(10, 4);
    // More copies of a kind already owned leave the number of kinds at two.
    window.AddCollection(0, 2);
    EXPECT_EQ(window.GetCount(), 2);
    EXPECT_EQ(title.text, "2/6");

    // Lowering is kept in memory only and stops at zero.
    window.DecItemCount(10, 9);
    // Four copies less nine gives 0, not -5, while the store keeps the four, so a later LoadData
    // would bring them back.
    EXPECT_EQ(window.GetItemCount(10), 0);
    EXPECT_EQ(StoredCount(10), 4);
    EXPECT_EQ(window.GetCount(), 1);
    window.DecItemCount(0, 1);
    // Artifact 0 had 1 + 2 copies, and one was taken.
    EXPECT_EQ(window.GetItemCount(0), 2);
}

TEST_F(CollectionTest, PicturesOfMissingSlotsAreRefusedWithAWarning) {
    EXPECT_EQ(window.GetSprite(150), "item/150");
    EXPECT_TRUE(warnings.empty());
    // One id inside the range without a slot, then ids past the end and below zero; all take the
    // same path. The list is cleared each time so that each id must give its own single warning.
    for (int id : {4, 200, -1, 1000}) {
        warnings.clear();
        EXPECT_EQ(window.GetSprite(id), "") << id;
        ASSERT_EQ(warnings.size(), 1u) << id;
        EXPECT_EQ(warnings[0], "[CollectionWindow] GetSprite() - Index Error ! id = " + std::to_string(id));
    }
}

TEST_F(CollectionTest, TotalsCountCopiesTimesTheirPercent) {
    // The last two numbers are the percent per copy, first for gold per tap, then for gold per
    // second; the leading flag switches the artifact on.
    data._itemParam[0] = {true, 0, 0, 2, 0};
    data._itemParam[1] = {true, 0, 0, 0, 7};
    data._itemParam[2] = {false, 0, 0, 50, 50};  // switched off in the table
    data._itemParam[3] = {true, 0, 0, 3, 4};
    window.AddCollection(0, 5);
    window.AddCollection(1, 3);
    window.AddCollection(2, 99);
    // Only artifact 0 pays per tap so far: 5 copies * 2 = 10. Artifact 1 gives 3 * 7 = 21 per
    // second, and the 99 copies of artifact 2 add nothing.
    EXPECT_EQ(window.GetTotalGPC_Per(), 10);
    EXPECT_EQ(window.GetTotalGPS_Per(), 21);
    window.AddCollection(3, 2);
    // Two copies of artifact 3 add 2 * 3 to the first total and 2 * 4 to the second.
    EXPECT_EQ(window.GetTotalGPC_Per(), 16);
    EXPECT_EQ(window.GetTotalGPS_Per(), 29);

    // Without a table the total is 0, though copies are still owned.
    window._chestData = nullptr;
    EXPECT_EQ(window.GetTotalGPC_Per(), 0);
}

TEST_F(CollectionTest, TotalsFollowTheChestTables) {
    // Devil grade 25 pays 520 % per copy on its second drop, the largest bonus of the game.
    data._chestItem_Land[0] = {0, 1};
    data._chestItem_Devil[25] = {150, 10};
    // Turns the grade tables into percents per artifact, so it must follow the changes to them.
    // The first id of a pair pays per tap, the second per second.
    data.SetItemParam();
    // Raises the cap to 190 * 10 + 99 = 1999 before the additions, which would otherwise be cut.
    host.store().SetInt("Inven_Level", 190);
    window.AddCollection(0, 4);
    window.AddCollection(1, 1);
    window.AddCollection(150, 1999);
    window.AddCollection(10, 1999);
    EXPECT_EQ(window.GetTotalGPC_Per(), 4 * 5 + 1999 * 520);
    EXPECT_EQ(window.GetTotalGPS_Per(), 1 * 5 + 1999 * 520);
}

TEST(CollectionTotals, AreWrittenWithGroupsOfThreeDigits) {
    struct Case {
        int percent;
        const char* text;
    };
    // The cases sit on both sides of the first comma, 999 and 1000, and end with the largest int.
    // The leading space and plus sign belong to the text, even for zero.
    const Case cases[] = {
        {0, " +0%"},
        {7, " +7%"},
        {999, " +999%"},
        {1000, " +1,000%"},
        {1234, " +1,234%"},
        {100000, " +100,000%"},
        {1234567, " +1,234,567%"},
        {2147483647, " +2,147,483,647%"},
    };
    for (const Case& c : cases) EXPECT_EQ(CollectionWindow::FormatTotal(c.percent), c.text) << c.percent;
}

TEST_F(CollectionTest, TheWindowTintsSlotsAndShowsCountsFromTwoCopies) {
    host.store().SetInt("Inven_Level", 1);  // 109 copies at most
    struct Case {
        int id;
        int count;
        Color tint;
        const char* label;
        Color labelColor;
    };
    // One case for each look: not found, a single copy without a number, the smallest number
    // shown, one below the cap of 109, and the cap with its own colour.
    const Case cases[] = {
        {0, 0, CollectionWindow::kUnfoundTint, "", Color::White()},
        {1, 1, CollectionWindow::kFoundTint, "", Color::White()},
        {2, 2, CollectionWindow::kFoundTint, "2", CollectionWindow::kCountColor},
        {3, 108, CollectionWindow::kFoundTint, "108", CollectionWindow::kCountColor},
        {10, 109, CollectionWindow::kFoundTint, "109", CollectionWindow::kFullCountColor},
    };
    // Stale state from an earlier showing must be overwritten.
    for (const Case& c : cases) {
        window.img[static_cast<size_t>(c.id)]->color = Color{0.5f, 0.5f, 0.5f, 1};
        window.textItemCount[static_cast<size_t>(c.id)]->text = "stale";
        // Adding zero copies to artifact 0 leaves it unfound.
        window.AddCollection(c.id, c.count);
    }
    TextLabel title, gpc, gps;
    window._textTitle = &title;
    window._text_TotalGpc = &gpc;
    window._text_TotalGps = &gps;
    data._itemParam[3] = {true, 0, 0, 10, 0};
    data._itemParam[10] = {true, 0, 0, 0, 2};
    window.Update_UI();

    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        EXPECT_EQ(window.img[static_cast<size_t>(c.id)]->color, c.tint);
        const TextLabel* label = window.textItemCount[static_cast<size_t>(c.id)];
        EXPECT_EQ(label->text, c.label);
        // An empty label's colour is not part of the rule, so it is compared only where a number
        // shows.
        if (c.count >= 2) {
            EXPECT_EQ(label->color, c.labelColor);
        }
    }
    // Artifact 0 has no copies and 150 was never added, which leaves four of the six slots owned.
    EXPECT_EQ(title.text, "4/6");
    // 108 copies at 10 percent per tap; the line below is 109 copies at 2 percent per second.
    EXPECT_EQ(gpc.text, " +1,080%");
    EXPECT_EQ(gps.text, " +218%");

    // Dropping back below two copies clears the label on the next showing.
    window.DecItemCount(2, 1);
    window.Update_UI();
    EXPECT_EQ(window.textItemCount[2]->text, "");
}

// The artifact box as the screen builds it: a picture, name and description, four chest
// pictures and three enemy pictures.
class CollectionBoxTest : public CollectionTest {
protected:
    // The enemy kinds of a test: each lists the artifacts it drops; kind k shows "npc/kind_k".
    void Enemies(const std::vector<std::vector<int>>& kindsDropping) {
        // Starts from empty tables each time, so no drop of an earlier case remains.
        enemies._npcItemID.assign(NPCManager::MAX_NPC, NpcItemID{});
        enemies._sprite_Npc.clear();
        for (int k = 0; k < NPCManager::MAX_NPC; ++k)
            enemies._sprite_Npc.push_back("npc/kind_" + std::to_string(k));
        // The first number is the kind, the next its first drop; without a third number the second
        // drop keeps its default.
        for (const std::vector<int>& pair : kindsDropping) {
            NpcItemID& drops = enemies._npcItemID[static_cast<size_t>(pair[0])];
            drops.itemID1 = pair[1];
            if (pair.size() > 2) drops.itemID2 = pair[2];
        }
    }
    NPCManager enemies;

    void SetUp() override {
        // The base goes first: it catches the log, makes the slots and connects the chest table
        // that is filled below.
        CollectionTest::SetUp();
        World& w = host.world();
        auto* loc = w.CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
        loc->_font_English_Dynamic = "latin_dynamic";
        // The text keys count artifacts from one, so artifact 7 reads CHEST_ITEM_08.
        loc->localizedText = {{"CHEST_ITEM_08", "Silver Bell"}, {"PER_TAP", "Per tap"}};
        loc->isReady = true;
        sprites.FillDefault();
        window._chestSpriteData = &sprites;
        // Artifact 7 drops from Land grade 2 and Devil grade 9.
        data._chestItem_Land[2] = {7, 8};
        data._chestItem_Devil[9] = {40, 7};
        data.SetItemParam();
        window._collections[7] = CollectionWindow::CreateSlot(w, nullptr, "item/7");
        // The base already ran this before slot 7 existed, so its parts are collected now.
        window.FindSlotParts();

        box = w.CreateObject("MsgBox_ItemDesc");
        picture = w.CreateObject("Image", box)->AddComponent<Image>();
        window._text_itemName = w.CreateObject("Text_Name", box)->AddComponent<TextLabel>();
        window._text_itemDesc = w.CreateObject("Text_Desc", box)->AddComponent<TextLabel>();
        GameObject* chests = w.CreateObject("Chests", box);
        for (int i = 0; i < 4; ++i)
            window._itemInfo_Chest.push_back(w.CreateObject("Chest", chests)->AddComponent<Image>());
        GameObject* npcs = w.CreateObject("Npcs", box);
        for (auto& p : window._itemInfo_Npc) p = w.CreateObject("Npc", npcs)->AddComponent<Image>();
        // Starts hidden, so an active box later proves that the window opened it.
        box->SetActive(false);
        window._msgBox_itemDesc = box;
        // The distance between neighbouring pictures: two stand at -0.4 and 0.4, a single one at
        // 0.
        window._sourceSpacing = 0.8f;
    }

    // Skips hidden pictures, which may still hold the sprite of an earlier artifact, and keeps the
    // order of the places.
    static std::vector<std::string> Shown(const std::vector<Image*>& pictures) {
        std::vector<std::string> out;
        for (const Image* p : pictures)
            if (p->gameObject().activeSelf()) out.push_back(p->sprite);
        return out;
    }

    ChestSpriteData sprites;
    GameObject* box = nullptr;
    Image* picture = nullptr;
};

TEST_F(CollectionBoxTest, AnArtifactNeverFoundOpensNothing) {
    window.Show_ItemMsgBox(7);
    EXPECT_FALSE(box->activeSelf());
    // The refusal comes before any text is written.
    EXPECT_EQ(window._text_itemName->text, "");

    // An open box closes when an unfound slot is pressed next.
    window.AddCollection(0, 1);
    window.Show_ItemMsgBox(0);
    ASSERT_TRUE(box->activeSelf());
    window.Show_ItemMsgBox(3);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(CollectionBoxTest, TheBoxShowsExactlyTheChestGradesThatDropIt) {
    window.AddCollection(7, 1);
    window.Show_ItemMsgBox(7);
    ASSERT_TRUE(box->activeSelf());
    EXPECT_EQ(picture->sprite, "item/7");
    EXPECT_EQ(window._text_itemName->text, "Silver Bell");
    EXPECT_EQ(window._text_itemDesc->text, "Per tap +15%");  // Land grade 2 claims it first
    EXPECT_EQ(window._text_itemName->fontId, "latin_dynamic");
    // Picture names count grades from one: Land grade 2 is land_03 and Devil grade 9 is devil_10.
    // Both appear, though only the Land grade sets the percent.
    EXPECT_EQ(Shown(window._itemInfo_Chest),
              (std::vector<std::string>{"chest/land_03_idle", "chest/devil_10_idle"}));
    // Two pictures stand centred on their row.
    EXPECT_FLOAT_EQ(window._itemInfo_Chest[0]->transform().localPosition().x, -0.4f);
    EXPECT_FLOAT_EQ(window._itemInfo_Chest[1]->transform().localPosition().x, 0.4f);
    // This test gives the window no enemy manager, and the chest part of the box works without
    // one.
    for (const Image* p : window._itemInfo_Npc) EXPECT_FALSE(p->gameObject().activeSelf()) << "no enemies";

    // Next, an artifact of one grade: the second chest picture goes again.
    window.AddCollection(0, 1);
    // SetItemParam is not run again: the box looks up the dropping grades in the table itself when
    // it opens.
    data._chestItem_Land[0] = {0, 1};
    window.Show_ItemMsgBox(0);
    EXPECT_EQ(Shown(window._itemInfo_Chest), (std::vector<std::string>{"chest/land_01_idle"}));
    EXPECT_FLOAT_EQ(window._itemInfo_Chest[0]->transform().localPosition().x, 0.0f);

    window.OnButton_ItemMsgBox_Close();
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(CollectionBoxTest, EnemyPicturesFollowTheKindsThatDropIt) {
    window._npcManager = &enemies;
    window.AddCollection(7, 3);
    struct Case {
        std::vector<std::vector<int>> kinds;  // {kind, itemID1[, itemID2]}
        std::vector<std::string> shown;
    };
    // Either drop of a kind counts: kind 11 has artifact 7 second. Pictures fill in order of kind,
    // so the fourth match, kind 8, finds no place, and kind 10 drops other artifacts.
    const Case cases[] = {
        {{}, {}},
        {{{4, 7}, {11, 2, 7}}, {"npc/kind_4", "npc/kind_11"}},
        {{{0, 7}, {1, 7}, {2, 3, 7}}, {"npc/kind_0", "npc/kind_1", "npc/kind_2"}},
        {{{5, 7}, {6, 7}, {7, 7}, {8, 7}}, {"npc/kind_5", "npc/kind_6", "npc/kind_7"}},  // three places only
        {{{9, 8, 7}, {10, 8, 9}}, {"npc/kind_9"}},
    };
    const std::vector<Image*> npcs(window._itemInfo_Npc.begin(), window._itemInfo_Npc.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kinds.size()) + " kinds");
        Enemies(c.kinds);
        // The box stays open between cases, so each showing must also hide enemy pictures left by
        // the one before, as when four kinds are followed by two.
        window.Show_ItemMsgBox(7);
        EXPECT_EQ(Shown(npcs), c.shown);
        // The Land and Devil grades still drop artifact 7, whatever the enemies do.
        EXPECT_EQ(Shown(window._itemInfo_Chest).size(), 2u);
    }
}

}  // namespace
}  // namespace nc
