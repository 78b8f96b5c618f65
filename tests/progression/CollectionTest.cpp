// The collection's counting: the cap per artifact, the store, owned and existing kinds, the
// pictures and the bonus totals that the wallet and the idle income read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "economy/ChestData.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "progression/CollectionWindow.h"

namespace nc {
namespace {

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
            lines.emplace_back(line);
        });
        for (int id : {0, 1, 2, 3, 10, 150})
            window._collections[static_cast<size_t>(id)] = "item/" + std::to_string(id);
        window._chestData = &data;
    }
    void TearDown() override { Log::SetSink(_previousSink); }

    int StoredCount(int id) { return host.store().GetInt("Collection_Item" + std::to_string(id), -99); }

    HeadlessHost host;
    ChestData data;
    CollectionWindow window;
    std::vector<std::string> warnings, lines;

private:
    Log::Sink _previousSink;
};

TEST_F(CollectionTest, CopiesAreCappedByTheInventoryLevel) {
    struct Case {
        int invenLevel;
        std::vector<int> adds;
        int expected;
    };
    const Case cases[] = {
        {0, {99}, 99},      {0, {99, 1}, 99},    {0, {98, 1}, 99}, {0, {250}, 99},
        {3, {129, 1}, 129}, {3, {100, 20}, 120}, {3, {5000}, 129}, {190, {2147483647, 5}, 1999},
    };
    for (const Case& c : cases) {
        host.store().SetInt("Inven_Level", c.invenLevel);
        window._collectionCounts.assign(CollectionWindow::kSlots, 0);
        for (int n : c.adds) window.AddCollection(2, n);
        EXPECT_EQ(window.GetItemMaxCount(), c.invenLevel * 10 + 99) << c.invenLevel;
        EXPECT_EQ(window.GetItemCount(2), c.expected) << c.invenLevel;
        EXPECT_EQ(StoredCount(2), c.expected) << c.invenLevel;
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
    EXPECT_EQ(StoredCount(4), -99);
    EXPECT_EQ(window.GetItemCount(4), 0);
    EXPECT_EQ(window.GetItemCount(200), 0);

    host.store().SetInt("Collection_Item10", -4);  // a broken record
    host.store().SetInt("Collection_Item5", 9);    // an id without a slot stays unread
    CollectionWindow again;
    again._collections = window._collections;
    again.LoadData();
    EXPECT_EQ(again.GetItemCount(3), 3);
    EXPECT_EQ(again.GetItemCount(150), 7);
    EXPECT_EQ(again.GetItemCount(10), 0);
    EXPECT_EQ(again.GetItemCount(5), 0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<color=blue>[CollectionWindow] LoadData()</color>"),
              lines.end());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Collection_Item10"), std::string::npos) << warnings[0];
}

TEST_F(CollectionTest, KindsCountOwnedAndExistingSlots) {
    TextLabel title;
    window._textIconTitle = &title;
    EXPECT_EQ(window.GetTotalItemCount(), 6);
    window.AddCollection(0, 1);
    EXPECT_EQ(title.text, "1/6");
    window.AddCollection(10, 4);
    window.AddCollection(0, 2);
    EXPECT_EQ(window.GetCount(), 2);
    EXPECT_EQ(title.text, "2/6");

    // Lowering is kept in memory only and stops at zero.
    window.DecItemCount(10, 9);
    EXPECT_EQ(window.GetItemCount(10), 0);
    EXPECT_EQ(StoredCount(10), 4);
    EXPECT_EQ(window.GetCount(), 1);
    window.DecItemCount(0, 1);
    EXPECT_EQ(window.GetItemCount(0), 2);
}

TEST_F(CollectionTest, PicturesOfMissingSlotsAreRefusedWithAWarning) {
    EXPECT_EQ(window.GetSprite(150), "item/150");
    EXPECT_TRUE(warnings.empty());
    for (int id : {4, 200, -1, 1000}) {
        warnings.clear();
        EXPECT_EQ(window.GetSprite(id), "") << id;
        ASSERT_EQ(warnings.size(), 1u) << id;
        EXPECT_EQ(warnings[0], "[CollectionWindow] GetSprite() - Index Error ! id = " + std::to_string(id));
    }
}

TEST_F(CollectionTest, TotalsCountCopiesTimesTheirPercent) {
    data._itemParam[0] = {true, 0, 0, 2, 0};
    data._itemParam[1] = {true, 0, 0, 0, 7};
    data._itemParam[2] = {false, 0, 0, 50, 50};  // switched off in the table
    data._itemParam[3] = {true, 0, 0, 3, 4};
    window.AddCollection(0, 5);
    window.AddCollection(1, 3);
    window.AddCollection(2, 99);
    EXPECT_EQ(window.GetTotalGPC_Per(), 10);
    EXPECT_EQ(window.GetTotalGPS_Per(), 21);
    window.AddCollection(3, 2);
    EXPECT_EQ(window.GetTotalGPC_Per(), 16);
    EXPECT_EQ(window.GetTotalGPS_Per(), 29);

    window._chestData = nullptr;
    EXPECT_EQ(window.GetTotalGPC_Per(), 0);
}

TEST_F(CollectionTest, TotalsFollowTheChestTables) {
    // Devil grade 25 pays 520 % per copy on its second drop, the largest bonus of the game.
    data._chestItem_Land[0] = {0, 1};
    data._chestItem_Devil[25] = {150, 10};
    data.SetItemParam();
    host.store().SetInt("Inven_Level", 190);
    window.AddCollection(0, 4);
    window.AddCollection(1, 1);
    window.AddCollection(150, 1999);
    window.AddCollection(10, 1999);
    EXPECT_EQ(window.GetTotalGPC_Per(), 4 * 5 + 1999 * 520);
    EXPECT_EQ(window.GetTotalGPS_Per(), 1 * 5 + 1999 * 520);
}

}  // namespace
}  // namespace nc
