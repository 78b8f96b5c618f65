// The autosave through the real main scene: a flush every 30 s of play, and one at the end of
// the frame of a purchase, so a crash loses at most that much.
#include <gtest/gtest.h>

#include "core/GameRecord.h"
#include "economy/Click.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "progression/UpgradeChest.h"
#include "support/MainGame.h"

namespace nc {
namespace {

struct AutoSaveTest : ::testing::Test {
    HeadlessHost host;
    uint64_t Flushes() { return host.store().FlushCount(); }
};

TEST_F(AutoSaveTest, PlayIsFlushedEveryThirtySecondsAndNotMoreOften) {
    ASSERT_TRUE(OpenMainScene(host));
    const uint64_t atStart = Flushes();
    const float played = host.store().GetFloat("PlayTime");
    host.RunFor(GameRecord::AUTOSAVE_SECONDS - 1.0);
    EXPECT_EQ(Flushes(), atStart);
    host.RunFor(1.1);
    EXPECT_EQ(Flushes(), atStart + 1);
    // The flush carries the play of those 30 s, held in memory until then.
    EXPECT_NEAR(host.store().GetFloat("PlayTime"), played + GameRecord::AUTOSAVE_SECONDS, 0.2f);
    host.RunFor(3 * GameRecord::AUTOSAVE_SECONDS);
    EXPECT_EQ(Flushes(), atStart + 4);
}

TEST_F(AutoSaveTest, APurchaseIsFlushedInItsOwnFrameOnceAndRestartsTheWait) {
    ASSERT_TRUE(OpenMainScene(host));
    host.RunFor(10);
    auto& click = *host.Get<Click>("Click");
    click._bigInt_Gold = BigInteger(1'000'000'000);
    host.Get<UIManager>("UI Manager")->OnButton_Upgrade();
    host.RunFor(0.5);
    auto* entry = host.Get<UpgradeChest>("Upgrade_Chest_0");
    ASSERT_NE(entry, nullptr);
    UpgradeChest& chest = *entry;
    const uint64_t before = Flushes();
    // Three buys in one frame (a held button between frames) make one flush.
    chest.OnButton_Upgrade();
    chest.OnButton_Upgrade();
    chest.OnButton_Upgrade();
    EXPECT_EQ(Flushes(), before);  // not in the middle of the frame
    host.Step();
    EXPECT_EQ(Flushes(), before + 1);
    // The stored gold is the gold after the buys: the wallet's step ran before the flush.
    EXPECT_EQ(host.store().GetString("Coin"), click._bigInt_Gold.ToString());
    // The 30 s count again from that flush.
    host.RunFor(GameRecord::AUTOSAVE_SECONDS - 1.0);
    EXPECT_EQ(Flushes(), before + 1);
    host.RunFor(1.1);
    EXPECT_EQ(Flushes(), before + 2);
}

TEST(AutoSaveRecord, WithoutAnAutosaveRunningASaveNowFlushesAtOnce) {
    MemoryPrefStore store;
    Prefs::Install(&store);
    GameRecord::Instance().SaveNow();
    EXPECT_EQ(store.FlushCount(), 1u);
    Prefs::Install(nullptr);
}

}  // namespace
}  // namespace nc
