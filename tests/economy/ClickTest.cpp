// The wallet and the tap: what a tap pays and where it is heard and shown, the wallet's
// operations and saves, the chest counters, the blitz gauge, automatic tapping and rebirth.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "economy/EconomyScene.h"

namespace nc::test {
namespace {

using ClickTest = EconomyScene;

// The position in the list is the slot number, so {{0, 10}, {1, 1}} puts a kind 0 chest at level
// 10 in slot 0. The other fields of FieldSetup keep their defaults: the levels go to the store and
// the wallet starts with 90 gems.
FieldSetup Chests(std::vector<ChestSetup> chests) {
    FieldSetup setup;
    setup.chests = std::move(chests);
    return setup;
}

// In these tests a kind 0 chest at level n pays n(n + 1) / 2 a tap, so level 10 pays 10 * 11 / 2 =
// 55. Kinds 1 and 2 pay 50 and 150 at level 1. Many expected sums below rest on these three
// figures, so a change to the pay table shows up across the whole suite.
TEST_F(ClickTest, AFieldTapPaysEveryChestsGoldCountsItAndIsHeard) {
    Build(Chests({{0, 10}, {1, 1}, {2, 1}}));
    host.Tap(kField);
    EXPECT_EQ(Gold(), BigInteger(55 + 50 + 150));
    EXPECT_EQ(click->_text_GoldScore->text, "255");
    EXPECT_EQ(click->_text_GoldScore->fontId, "textmesh_latin");
    EXPECT_EQ(record().TotalTapCount(), 1);
    EXPECT_EQ(record().FeverTapCount(), 1);
    // Two separate counts move with one tap: the single fever count in the record, which fills the
    // blitz gauge, and one held by each chest.
    for (TreasureBox* box : boxes) EXPECT_EQ(box->_feverTapCount, 1);
    EXPECT_EQ(Plays("coin.ogg"), 1);
}

// A tap pays what the slots hold at the time: another object put in a slot, one without a
// chest, and a chest added to it later.
TEST_F(ClickTest, ATapPaysTheChestsTheSlotsHoldNow) {
    Build(Chests({{0, 10}, {1, 1}}));
    host.Tap(kField);
    EXPECT_EQ(Gold(), BigInteger(55 + 50));
    GameObject* other = host.world().CreateObject("Other chest");
    // The slots hold plain objects and the chest is looked up on them. The old chest stays in the
    // scene after this swap, yet its 50 is no longer paid because no slot points to it.
    click->_CoinBox[1] = other;
    host.Tap(kField);
    EXPECT_EQ(Gold(), BigInteger(55 + 50 + 55)) << "the slot's object has no chest";
    TreasureBox* added = other->AddComponent<TreasureBox>();
    added->_chestId = 1;  // it loads that slot's level, 1
    added->_chestType = 2;
    // This single tap has to be enough for the new chest to load its level from the store and pay:
    // 55 + 150 = 205 more than before.
    host.Tap(kField);
    EXPECT_EQ(added->level(), 1);
    EXPECT_EQ(Gold(), BigInteger(55 + 50 + 55 + 55 + 150));
    EXPECT_EQ(click->Chest(1), added);
}

// What lies under the touch decides. A panel or a chest takes the touch for itself, and then
// neither the gold nor the tap count may move. The last case shows that a refused touch does not
// block the next one.
TEST_F(ClickTest, OnlyATouchThatBeginsOnTheOpenFieldPays) {
    Build();  // one Human chest at level 1: 1 gold a tap
    struct Case {
        const char* what;
        Vector3 at;
        int gold;
        int counted;
    };
    const Case cases[] = {
        {"the open field", kField, 1, 1},
        {"an interface panel", kPanel, 0, 0},
        {"a chest that is not ready", ChestAt(0), 0, 0},
        {"the open field again", kField + Vector3{1.2f, 0.3f, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one wallet and one record, so each compares the change it made and not
        // the totals.
        const BigInteger before = Gold();
        const int tapsBefore = record().TotalTapCount();
        host.Tap(c.at);
        EXPECT_EQ(Gold() - before, BigInteger(c.gold));
        EXPECT_EQ(record().TotalTapCount() - tapsBefore, c.counted);
    }
}

// Only finger 0, pressed while no other finger is down, makes a tap. Frames are stepped between
// the events so that each press and release is seen on its own.
TEST_F(ClickTest, ASecondFingerPaysNothingWhileTheFirstIsHeld) {
    Build();
    host.TouchDown(kField, 0);
    host.Step();
    EXPECT_EQ(Gold(), BigInteger(1));
    host.TouchDown(kField + Vector3{0.8f, 0.4f, 0}, 1);
    host.Step(4);
    EXPECT_EQ(Gold(), BigInteger(1)) << "the second finger, and the first held still, pay nothing";
    // The first finger leaves while the second is still down. The remaining finger must not be
    // promoted to first touch, so the gold stays at 1 here and after its release.
    host.TouchUp(kField, 0);
    host.Step();
    host.TouchUp(kField, 1);
    host.Step();
    EXPECT_EQ(Gold(), BigInteger(1));
    host.Tap(kField);
    EXPECT_EQ(Gold(), BigInteger(2)) << "a new first touch pays again";
}

// Level 0 means the slot is empty: the object exists but is inactive. The tap still goes its whole
// way, with a sum of 0, so it is counted and shows a "+0" text.
TEST_F(ClickTest, WithNoChestATapPaysNothingButStillCounts) {
    Build(Chests({{0, 0}}));
    ASSERT_FALSE(boxes[0]->gameObject().activeSelf()) << "a chest at level 0 is hidden";
    host.Tap(kField);
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(record().TotalTapCount(), 1);
    std::vector<GameObject*> texts = Borrowed("Prefab_Text_Click");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetComponent<TextLabel>()->text, "+0");
}

// Checks the order of the arithmetic: first the sum of the chests, then the collection percent in
// whole numbers, then the boosts. 101 * 150 / 100 is 151 with the fraction dropped, so 101 becomes
// 252. Both boosts together give 252 * 10 * 100 = 252000, as they multiply and do not add.
TEST_F(ClickTest, TheCollectionPercentAndTheBoostsMultiplyTheTap) {
    Build(Chests({{0, 13}, {0, 4}}));  // 91 + 10 = 101 a tap
    // Id 199 lies beyond the 156 artifacts that the scene sets up, so the test makes its own entry
    // and slot for it. With 10 percent for each copy, the 15 copies set below give 150.
    chestData->_itemParam[199] = ItemParam{true, 0, 0, 10, 0};
    collection->_collections[199] = CollectionWindow::CreateSlot(host.world(), nullptr, "art_199");
    collection->_collectionCounts[199] = 15;
    ASSERT_EQ(collection->GetTotalGPC_Per(), 150);
    EXPECT_EQ(click->GetGoldPerClick_Basic(), BigInteger(252)) << "101 + 101 * 150 / 100";

    struct Case {
        bool click10;
        bool click100;
        int paid;
    };
    const Case cases[] = {
        {false, false, 252}, {true, false, 2520}, {false, true, 25200}, {true, true, 252000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("x10 ") + (c.click10 ? "on" : "off") + ", x100 " +
                     (c.click100 ? "on" : "off"));
        // The x10 boost is on while its button's cool time runs, so it is switched by starting or
        // resetting that time. The reset also clears what an earlier case left running. The x100
        // boost is a plain flag on the UI manager.
        if (c.click10) {
            click10->SetCoolTime(30);
            click10->StartCoolTime();
        } else {
            click10->ResetCoolTime();
        }
        ui->_isClick100x = c.click100;
        const BigInteger before = Gold();
        host.Tap(kField);
        EXPECT_EQ(Gold() - before, BigInteger(c.paid));
        EXPECT_EQ(click->GetGoldPerClick_Basic(), BigInteger(252)) << "the basic value leaves the boosts out";
        EXPECT_EQ(Borrowed("Effect_FeverTouch").empty(), !c.click10)
            << "the touch effect shows only with x10";
        // Without this wait the effect of an x10 case would still be out when the next case checks
        // that no effect shows.
        host.RunFor(1.3);  // the effect has gone back
    }
}

// Guards against a stale sum: whatever the wallet or the chests remember between taps must give
// way when a level, a kind, an active state or an artifact count changes, even if a field is
// written directly.
TEST_F(ClickTest, TheTapFollowsEveryChangeToTheChestsAndTheCollectionBetweenTaps) {
    Build(Chests({{0, 10}, {1, 1}}));  // 55 + 50
    chestData->_itemParam[199] = ItemParam{true, 0, 0, 10, 0};
    collection->_collections[199] = CollectionWindow::CreateSlot(host.world(), nullptr, "art_199");
    struct Case {
        const char* what;
        std::function<void()> change;
        int paid;
    };
    // The changes build on each other, so the order of the cases matters. The percent drops its
    // fraction: 66 * 10 / 100 gives 6, hence 72, and 216 * 10 / 100 gives 21, hence 237.
    const Case cases[] = {
        {"as built", [] {}, 105},
        {"the same again", [] {}, 105},
        {"the first chest upgraded", [&] { boxes[0]->Upgrade(11); }, 66 + 50},
        {"the second chest's kind changed", [&] { boxes[1]->_chestType = 2; }, 66 + 150},
        {"the second chest hidden", [&] { boxes[1]->gameObject().SetActive(false); }, 66},
        {"an artifact collected", [&] { collection->_collectionCounts[199] = 1; }, 72},   // 66 + 10 %
        {"the second chest back", [&] { boxes[1]->gameObject().SetActive(true); }, 237},  // 216 + 10 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const BigInteger before = Gold();
        host.Tap(kField);
        EXPECT_EQ(Gold() - before, BigInteger(c.paid));
        EXPECT_EQ(click->GetGoldPerClick_Basic(), BigInteger(c.paid));
    }
    // The remembered values are the chests' own pay, before the collection percent: 66 and 150 add
    // up to 216, although the last tap paid 237.
    EXPECT_EQ(boxes[0]->_bigInteger_GPC, BigInteger(66)) << "each chest remembers its own value";
    EXPECT_EQ(boxes[1]->_bigInteger_GPC, BigInteger(150));
}

// Follows one text through its life by the clock. The times count from the press, which is a frame
// earlier than the moment Tap() returns, so the sums of the waits below run about 0.02 s behind
// the real age.
TEST_F(ClickTest, TheTapTextRisesFadesAndGoesBackToThePool) {
    Build(Chests({{0, 2}}));  // 3 a tap
    host.Tap(kField);
    std::vector<GameObject*> texts = Borrowed("Prefab_Text_Click");
    ASSERT_EQ(texts.size(), 1u);
    GameObject* text = texts[0];
    TextLabel* label = text->GetComponent<TextLabel>();
    EXPECT_EQ(label->text, "+3");
    EXPECT_EQ(label->fontId, "textmesh_latin");
    // The last sibling is drawn on top, so a new text is not covered by the older ones.
    EXPECT_EQ(text->transform().GetSiblingIndex(), text->transform().parent()->childCount() - 1);
    EXPECT_NEAR(text->transform().position().x, kField.x, 1e-4);
    EXPECT_EQ(text->transform().position().z, 0.0f);

    // Pressed one frame ago: at 1 s it has risen 2 and faded out; it goes back at 1.5 s.
    host.RunFor(1.0);
    EXPECT_NEAR(text->transform().position().y, kField.y + 2.0f, 1e-4);
    EXPECT_NEAR(label->color.a, 0.0f, 1e-6);
    host.RunFor(0.35);
    EXPECT_EQ(Borrowed("Prefab_Text_Click").size(), 1u) << "still out at 1.37 s";
    host.RunFor(0.2);
    EXPECT_TRUE(Borrowed("Prefab_Text_Click").empty()) << "back by 1.57 s";

    // The next tap gets a copy that shows again, with its own text.
    host.Tap(kField);
    texts = Borrowed("Prefab_Text_Click");
    ASSERT_EQ(texts.size(), 1u);
    // The copy handed back earlier had faded to alpha 0. A text that is borrowed again must start
    // opaque, or later taps would show nothing.
    EXPECT_EQ(texts[0]->GetComponent<TextLabel>()->color.a, 1.0f);
    EXPECT_EQ(texts[0]->GetComponent<TextLabel>()->text, "+3");
}

// The wallet's _gem, the record and the counter on the screen have to agree after each change. The
// cases write only _gem beforehand, so a matching record proves that AddGem() stored the new
// value.
TEST_F(ClickTest, GemsAreCappedStoredAndSpentOnlyWhenThereAreEnough) {
    Build();
    struct Case {
        int start;
        int add;
        int expected;
    };
    const Case cases[] = {{90, 10, 100},
                          {999999990, 9, 999999999},
                          {999999990, 20, 999999999},
                          {999999999, INT_MAX, 999999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        click->_gem = c.start;
        click->AddGem(c.add);
        EXPECT_EQ(click->_gem, c.expected);
        EXPECT_EQ(record().Gem(), c.expected);
        EXPECT_EQ(click->_text_GemScore->text, "x" + std::to_string(c.expected));
    }
    EXPECT_TRUE(Logged("AddGem() _gem = 100"));

    click->_gem = 5;
    // Wallet and record are set to the same 5, so that the refused spending can be seen to leave
    // both as they were.
    record().SetGem(5);
    EXPECT_FALSE(click->UseGem(6));
    EXPECT_EQ(click->_gem, 5);
    EXPECT_EQ(record().Gem(), 5);
    // Spending exactly what is there is allowed; 6 out of 5 was refused as a whole and not cut
    // down to 5.
    EXPECT_TRUE(click->UseGem(5));
    EXPECT_EQ(click->_gem, 0);
    EXPECT_EQ(record().Gem(), 0);
    EXPECT_EQ(click->_text_GemScore->text, "x0");
}

TEST_F(ClickTest, GoldShowsInUnitsAndSpendingNeverGoesBelowZero) {
    Build();
    click->AddGold(BigInteger(1234567));
    EXPECT_EQ(click->_text_GoldScore->text, "1,234,567");
    click->UseGold(BigInteger(567));
    EXPECT_EQ(Gold(), BigInteger(1234000));
    // Unlike gems, too large an amount of gold is not refused: 1234000 - 5000000 ends at 0. A
    // caller that needs to know whether the price was covered has to compare beforehand.
    click->UseGold(BigInteger(5000000));
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(click->_text_GoldScore->text, "0");
}

// Gold is written to the store in batches, so up to 99 additions exist in memory only. From 5, the
// store still reads "5" after 99 additions and "105" after the 100th; the second round ends at
// "205". The counter must return to 0, or the second round would save at the wrong addition.
TEST_F(ClickTest, EveryHundredthGoldAdditionSavesTheGold) {
    // Stored before Build(), since the wallet reads its gold when the scene starts.
    host.store().SetString("Coin", "5");
    Build();
    ASSERT_EQ(Gold(), BigInteger(5));
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 99; ++i) click->AddGold(BigInteger(1));
        EXPECT_EQ(host.store().GetString("Coin"), std::to_string(5 + 100 * (round - 1)))
            << "not saved before the 100th addition of round " << round;
        click->AddGold(BigInteger(1));
        EXPECT_EQ(host.store().GetString("Coin"), std::to_string(5 + 100 * round));
        EXPECT_EQ(click->_tmpCount, 0);
    }
}

// The gem number set in the scene counts only while the record has none. After the first load it
// is the record that decides, so a later load must not bring back 37.
TEST_F(ClickTest, LoadingSeedsGemsOnAFreshInstallAndReadsTheStoreAfterwards) {
    FieldSetup setup;
    setup.startingGems = 37;
    Build(setup);
    EXPECT_EQ(click->_gem, 37);
    EXPECT_EQ(record().Gem(), 37);
    EXPECT_EQ(click->_text_GemScore->text, "x37");
    EXPECT_TRUE(Logged("<color=blue>[Click] LoadData()</color>"));

    record().SetGem(120);
    // Thirty digits are far more than a 64-bit integer holds, so this also shows that the gold
    // passes from text to number and back without loss.
    host.store().SetString("Coin", "123456789012345678901234567890");
    click->LoadData();
    EXPECT_EQ(click->_gem, 120) << "the stored gems win over the scene value";
    EXPECT_EQ(Gold().ToString(), "123456789012345678901234567890");

    // One bad character voids the whole record: the result is 0 and not the leading 12.
    host.store().SetString("Coin", "12x");
    click->LoadData();
    EXPECT_EQ(Gold(), BigInteger(0)) << "a malformed gold record is read as 0";
}

// A slot counts as a chest when its stored level is above 0, and only slots 0 to 8 are looked at.
// Zero and negative levels add nothing to the sum either: {99, 0, -3} gives one chest and 99.
// Magic keys need six chests or a rebirth; the larger inventory needs a chest above level 98 or a
// rebirth.
TEST_F(ClickTest, ChestCountersUnlockMagicKeysAtSixChestsOrAfterARebirth) {
    struct Case {
        const char* what;
        std::vector<int> levels;  // slots 0, 1, ...
        int rebirths;
        int count;
        int levelSum;
        bool magicKey;
        bool expandInven;
    };
    const Case cases[] = {
        {"five chests", {1, 1, 1, 1, 1}, 0, 5, 5, false, false},
        {"six chests", {1, 1, 1, 1, 1, 1}, 0, 6, 6, true, false},
        {"six of nine slots, apart", {1, 0, 1, -2, 1, 1, 0, 1, 1}, 0, 6, 6, true, false},
        {"five of nine slots, the last one of them", {0, 0, 0, 0, 1, 1, 1, 1, 1}, 0, 5, 5, false, false},
        {"one chest after a rebirth", {1}, 1, 1, 1, true, true},
        {"a chest above 98", {99, 0, -3}, 0, 1, 99, false, true},
        {"a chest at 98", {98}, 0, 1, 98, false, false},
        {"a tenth slot is not counted", {1, 1, 1, 1, 1, 0, 0, 0, 0, 120}, 0, 5, 5, false, false},
    };
    // No scene is built here. A bare wallet with none of its links set is enough, which holds only
    // as long as these four methods touch nothing but stored data.
    Click wallet;  // the counters read the store only
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists differ in length, so levels from a longer case would remain in the higher
        // slots and be counted in a shorter one.
        host.store().DeleteAll();
        for (size_t i = 0; i < c.levels.size(); ++i)
            host.store().SetInt("Chest_Level" + std::to_string(i), c.levels[i]);
        record().SetTotalRebirthCount(c.rebirths);
        EXPECT_EQ(wallet.GetChestCount(), c.count);
        EXPECT_EQ(wallet.Get_AllChest_Level(), c.levelSum);
        EXPECT_EQ(wallet.IsActive_MagicKey(), c.magicKey);
        EXPECT_EQ(wallet.IsActive_ExpandInven(), c.expandInven);
    }
}

TEST_F(ClickTest, MagicKeysAndTheLimitedSaleCounter) {
    Build();
    record().SetMagicKey(2);
    click->AddMagicKey(3);
    EXPECT_EQ(record().MagicKey(), 5);
    record().SetMagicKey_LimitedSale(10);
    click->UseMagicKey_LimitedSale(4);
    EXPECT_EQ(record().MagicKey_LimitedSale(), 6);
    // 6 - 7 stops at 0, so the counter does not go negative.
    click->UseMagicKey_LimitedSale(7);
    EXPECT_EQ(record().MagicKey_LimitedSale(), 0);
}

// Saving the record makes the wallet and the chests write their own values as well: three taps at
// 2 gold give "6", and each chest stores its three fever taps. This happens well before the
// hundredth addition, so it is not the batch saving that wrote the gold.
TEST_F(ClickTest, TheRecordsSaveWritesGoldAndFeverTapsWhileTheWalletIsOnTheField) {
    Build(Chests({{0, 1}, {0, 1}}));
    for (int i = 0; i < 3; ++i) host.Tap(kField);  // 2 a tap
    record().Save();
    EXPECT_EQ(host.store().GetString("Coin"), "6");
    EXPECT_EQ(host.store().GetInt("Chest_FeverTapCount0"), 3);
    EXPECT_EQ(host.store().GetInt("Chest_FeverTapCount1"), 3);

    click->gameObject().SetActive(false);
    // A marker that no wallet would write: if it is still there after the save, the inactive
    // wallet wrote nothing, not even its old amount.
    host.store().SetString("Coin", "untouched");
    record().Save();
    EXPECT_EQ(host.store().GetString("Coin"), "untouched") << "a wallet off the field takes no part";
}

// Each skill level above the first takes 16 taps off the 1600, one percent of the full size: level
// 11 gives 1600 - 10 * 16 = 1440, and level 100 gives 1600 - 99 * 16 = 16.
TEST_F(ClickTest, TheBlitzGaugeSizeFollowsTheSkillAndAFullCountEnablesAtOnce) {
    record().SetFeverTapCount(1500);
    Build();
    struct Case {
        int level;
        int maxTap;
    };
    for (const Case& c : {Case{1, 1600}, Case{2, 1584}, Case{11, 1440}, Case{100, 16}}) {
        click->Set_BlitzButton(c.level);
        EXPECT_EQ(blitz->_maxTap, c.maxTap) << "level " << c.level;
    }
    // The loop ended at a size of 16, which the stored 1500 taps exceed by far. Going back to 1600
    // and resetting gives a gauge that is not full, so the button's change at level 11 can be
    // seen.
    click->Set_BlitzButton(1);
    blitz->ResetCoolTime();
    click->Set_BlitzButton(1);
    EXPECT_EQ(blitz->_curTap, 1500);
    EXPECT_FALSE(blitz->btn->interactable);
    click->Set_BlitzButton(11);
    // The shown count is held to the gauge size, 1440, although 1500 taps are stored.
    EXPECT_EQ(blitz->_curTap, 1440);
    EXPECT_TRUE(blitz->btn->interactable) << "the stored count already reaches the smaller size";
}

// Starts two taps short of a full gauge to catch the boundary from both sides: 1599 leaves the
// button off and 1600 turns it on.
TEST_F(ClickTest, The1600thTapEnablesBlitzAndTapsDuringABlitzDoNotCount) {
    record().SetFeverTapCount(1598);
    Build();
    ASSERT_EQ(blitz->_maxTap, 1600) << "set when the UI manager starts, blitz-tap skill level 1";
    EXPECT_FALSE(blitz->btn->interactable);
    host.Tap(kField);
    EXPECT_FALSE(blitz->btn->interactable) << "1599 taps";
    host.Tap(kField);
    EXPECT_TRUE(blitz->btn->interactable) << "1600 taps";
    EXPECT_EQ(record().FeverTapCount(), 1600);

    // The press, as the UI manager makes it: the count restarts and the blitz runs for 10 s.
    blitz->SetCoolTime(10);
    blitz->StartCoolTime();
    record().SetFeverTapCount(0);
    // Taken before the blitz taps, as the two taps that filled the gauge have already counted on
    // the chest. The 20 added below stay far under its maximum of 300, so the chest does not fill
    // up in between.
    const int chestTaps = boxes[0]->_feverTapCount;
    for (int i = 0; i < 5; ++i) host.Tap(kField);
    EXPECT_EQ(record().FeverTapCount(), 0);
    EXPECT_EQ(boxes[0]->_feverTapCount, chestTaps + 5 * 4) << "each blitz tap is four fever taps";
    // The total goes on counting during a blitz: 2 taps before it and 5 within it.
    EXPECT_EQ(record().TotalTapCount(), 7);

    host.RunFor(10.0);
    ASSERT_FALSE(blitz->IsCoolTime());
    host.Tap(kField);
    EXPECT_EQ(record().FeverTapCount(), 1) << "counting resumes after the blitz";
}

TEST_F(ClickTest, AutoTapIsHeardOnEveryTapWhileHandTapsStaySilent) {
    Build();
    host.Tap(kField);
    ASSERT_EQ(Plays("coin.ogg"), 1) << "a hand tap is heard when auto tap is off";
    // Drops the coin just heard, so that the count further down holds only what is played while
    // auto tap is on.
    host.audio().ClearPlays();

    const int tapsBefore = record().TotalTapCount();
    const BigInteger goldBefore = Gold();
    click->AutoTap(true);
    EXPECT_TRUE(click->_isAutoTap);
    const int handTaps = 6;
    for (int i = 0; i < handTaps; ++i) {
        host.Tap(kField);
        // Gives automatic taps frames to fall between the hand taps. How many do so depends on
        // timing, so the test derives the number from the total and asks only for a minimum.
        host.Step(4);
    }
    click->AutoTap(false);
    EXPECT_FALSE(click->_isAutoTap);
    const int autoTaps = record().TotalTapCount() - tapsBefore - handTaps;
    EXPECT_GE(autoTaps, 6);
    EXPECT_EQ(Plays("coin.ogg"), autoTaps) << "one coin per automatic tap, none for the hand taps";
    // Both sorts of tap pay the same single gold, so silence does not mean that a hand tap was
    // ignored.
    EXPECT_EQ(Gold() - goldBefore, BigInteger(autoTaps + handTaps));

    const int stopped = record().TotalTapCount();
    host.RunFor(0.5);
    EXPECT_EQ(record().TotalTapCount(), stopped) << "switched off";
    host.audio().ClearPlays();
    host.Tap(kField);
    EXPECT_EQ(Plays("coin.ogg"), 1);
}

// At 60 frames a second 0.08 s is 4.8 frames, so a tap falls on each fifth frame: 60 / 5 = 12,
// plus the one made at once, is 13. Counting time in another way, or carrying the remainder over,
// would change this number.
TEST_F(ClickTest, AutoTapTapsTwelveAndAHalfTimesASecondAboveItsButton) {
    Build();
    // Differs from the -3 that the scene sets, so the heights below prove that the field is read
    // when tapping. The band they allow runs from -3.5 + 1.2 = -2.3 up to -1.3.
    click->_autoTapButtonY = -3.5f;
    click->AutoTap(true);
    host.RunFor(1.0);
    click->AutoTap(false);
    // Every 0.08 s, rounded up to whole frames of 1/60 s: 5 frames apart, the first at once.
    EXPECT_EQ(record().TotalTapCount(), 13);
    std::vector<GameObject*> texts = Borrowed("Prefab_Text_Click");
    ASSERT_FALSE(texts.empty());
    for (GameObject* t : texts) {
        const Vector3 p = t->transform().position();
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_GE(p.y, -3.5f + 1.2f - 1e-4f);
        EXPECT_LE(p.y, -3.5f + 1.2f + 1.0f + 1e-4f);
    }
    host.RunFor(0.8);
    EXPECT_TRUE(Borrowed("Prefab_Text_Click").empty()) << "each goes back 0.75 s after it was shown";
}

// The other automatic mode: it repeats the normal tap at the place last touched, with its sound,
// and not above the button. It is also slower, six to eight taps a second against thirteen.
TEST_F(ClickTest, AutoClickTapsThroughTheOrdinaryTapAtTheLastPointer) {
    Build();
    const Vector3 pointer{1.5f, -1.0f, 0};
    host.Tap(pointer);
    // The hand tap's text lives 1.5 s. It has to be gone, or it would be among the texts whose
    // position is checked at the end.
    host.RunFor(1.6);  // the hand tap's text has gone back
    ASSERT_TRUE(Borrowed("Prefab_Text_Click").empty());
    host.audio().ClearPlays();
    const int before = record().TotalTapCount();
    click->AutoClick(true);
    EXPECT_TRUE(Logged("AutoClick On"));
    host.RunFor(1.0);
    click->AutoClick(false);
    EXPECT_TRUE(Logged("AutoClick Off"));
    const int taps = record().TotalTapCount() - before;
    EXPECT_GE(taps, 6);
    EXPECT_LE(taps, 8);
    EXPECT_EQ(Plays("coin.ogg"), taps) << "the ordinary tap, heard as such";
    for (GameObject* t : Borrowed("Prefab_Text_Click"))
        EXPECT_NEAR(t->transform().position().x, pointer.x, 1e-3);
    // A repeat still waiting when the mode is switched off would show up as an extra tap in this
    // half second.
    host.RunFor(0.5);
    EXPECT_EQ(record().TotalTapCount() - before, taps);
}

// A rebirth leaves only slot 0, at level 1; the other chests drop to level 0 and are hidden. The
// zeros are written to the store at once, because the chests take their levels from there at the
// next load.
TEST_F(ClickTest, RebirthEmptiesTheWalletStopsAutoTapAndResetsTheChests) {
    Build(Chests({{0, 5}, {0, 3}, {1, 2}}));
    click->AddGold(BigInteger(1000));
    // Left running on purpose: an automatic tap after the reset would put gold back into the
    // emptied wallet.
    click->AutoTap(true);
    click->RebirthReset();
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(click->_text_GoldScore->text, "0");
    EXPECT_EQ(host.store().GetString("Coin"), "0");
    EXPECT_FALSE(click->_isAutoTap);
    EXPECT_EQ(boxes[0]->level(), 1);
    EXPECT_TRUE(boxes[0]->gameObject().activeSelf());
    for (size_t slot : {1u, 2u}) {
        EXPECT_EQ(boxes[slot]->level(), 0);
        EXPECT_FALSE(boxes[slot]->gameObject().activeSelf());
        EXPECT_EQ(host.store().GetInt("Chest_Level" + std::to_string(slot)), 0);
    }
    const int taps = record().TotalTapCount();
    host.RunFor(0.5);
    EXPECT_EQ(record().TotalTapCount(), taps) << "automatic tapping is off";
    host.Tap(kField);
    // One gold is the pay of a single kind 0 chest at level 1, so neither the hidden chests nor
    // the old level 5 still count.
    EXPECT_EQ(Gold(), BigInteger(1));
}

// The three slots cover the plain case, 1 + 5 = 6, an empty slot that becomes a chest, 0 + 5 = 5,
// and the limit, where 397 + 5 = 402 is held at 399. The new levels must be in the store as well.
TEST_F(ClickTest, LevellingUpEveryChestCapsAtTheMaximumAndShowsNewChests) {
    Build(Chests({{0, 1}, {0, 0}, {1, 397}}));
    ASSERT_FALSE(boxes[1]->gameObject().activeSelf());
    click->LevelUp_Chest(5);
    const int expected[] = {6, 5, 399};
    for (size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(boxes[slot]->level(), expected[slot]);
        EXPECT_EQ(host.store().GetInt("Chest_Level" + std::to_string(slot)), expected[slot]);
    }
    EXPECT_TRUE(boxes[1]->gameObject().activeSelf());
}

}  // namespace
}  // namespace nc::test
