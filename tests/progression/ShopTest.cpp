// The shop's rules on their own: inventory prices, the refill of the magic-key stock over time
// (also time away from the game) and the countdown text.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "core/GameRecord.h"
#include "core/PrefKeys.h"
#include "core/TimeManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
#include "progression/ShopButton.h"
#include "progression/ShopTimeManager.h"

namespace nc {
namespace {

TEST(ShopPrices, InventoryLevelsCostMoreInSteps) {
    struct Case {
        int level, gems;
    } cases[] = {{0, 500},   {1, 800},   {2, 1200},  {3, 1600},  {4, 2000},  {9, 2000},
                 {10, 2200}, {19, 2200}, {20, 2500}, {30, 2800}, {40, 3200}, {59, 3600},
                 {60, 4000}, {69, 4000}, {70, 4400}, {75, 4400}, {189, 8800}};
    for (const Case& c : cases) EXPECT_EQ(ShopButton::Inven_GemCost(c.level), c.gems) << "level " << c.level;
}

struct KeyStock : ::testing::Test {
    HeadlessHost host;  // the store and the device clock
    ShopTimeManager manager;
    GameRecord& record = GameRecord::Instance();

    void Stamp() { TimeManager::Instance().SaveCurrentTime(PrefKeys::Shop_MagicKey_LastUpdateTime); }
    double SinceStamp() {
        return TimeManager::Instance().GetTimeSpan_Seconds(PrefKeys::Shop_MagicKey_LastUpdateTime);
    }
};

TEST_F(KeyStock, RefillsTenKeysPerFiveMinutesUpToTheCeilingAndCarriesTheRest) {
    struct Case {
        int stock;
        int64_t carried;
        double away;
        int stockAfter;
        int64_t carriedAfter;
        bool restamped;
    } cases[] = {
        {90, 0, 299, 90, 0, false},  // not yet five minutes: the clock keeps running from the stamp
        {90, 0, 300, 100, 0, true},
        {90, 0, 3600, 180, 0, true},      // an hour away: nine refills fill it, the rest is dropped
        {0, 0, 3600, 120, 0, true},       // an hour away from empty: twelve refills
        {0, 0, 3725, 120, 125, true},     // the part of the last five minutes is kept
        {40, 200, 150, 50, 50, true},     // a carried part counts toward the next refill
        {170, 0, 700, 180, 0, true},      // full in the middle of the loop: the carry is dropped
        {175, 0, 300, 180, 0, true},      // a refill stops at the ceiling, never past it
        {100, 0, 2400, 180, 0, true},     // full exactly at the last refill: nothing left to carry
        {100, 0, 2410, 180, 10, true},    // full at the last refill, with seconds left over
        {180, 50, 9999, 180, 50, false},  // a full stock is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stock " << c.stock << ", away " << c.away);
        record.SetMagicKey_LimitedSale(c.stock);
        manager._elapsedTime_Remain = c.carried;
        Stamp();
        host.AdvanceDeviceClock(c.away);
        manager.Update_MagicKey_ChargeTime();
        EXPECT_EQ(record.MagicKey_LimitedSale(), c.stockAfter);
        EXPECT_EQ(manager._elapsedTime_Remain, c.carriedAfter);
        EXPECT_NEAR(SinceStamp(), c.restamped ? 0.0 : c.away, 1.0);
    }
}

TEST_F(KeyStock, AMissingStampStartsTheClockAtTheFirstCheck) {
    record.SetMagicKey_LimitedSale(50);
    ASSERT_FALSE(Prefs::HasKey(PrefKeys::Shop_MagicKey_LastUpdateTime));
    manager.Update_MagicKey_ChargeTime();
    EXPECT_TRUE(Prefs::HasKey(PrefKeys::Shop_MagicKey_LastUpdateTime));
    EXPECT_EQ(record.MagicKey_LimitedSale(), 50);
    host.AdvanceDeviceClock(300);
    manager.Update_MagicKey_ChargeTime();
    EXPECT_EQ(record.MagicKey_LimitedSale(), 60);
}

TEST_F(KeyStock, ACorruptStampCountsAsNoTimePassedAndRestartsTheClock) {
    // An unreadable stamp must not hold the stock still for good: the clock starts again from
    // the check that found it, and the stock refills five minutes later as usual.
    for (const char* stamp : {"yesterday-ish", "", "2026-13-45T99:00:00"}) {
        SCOPED_TRACE(stamp);
        record.SetMagicKey_LimitedSale(50);
        manager._elapsedTime = manager._elapsedTime_Remain = 0;
        Prefs::SetString(PrefKeys::Shop_MagicKey_LastUpdateTime, stamp);
        manager.Update_MagicKey_ChargeTime();
        EXPECT_EQ(record.MagicKey_LimitedSale(), 50);
        EXPECT_EQ(manager._elapsedTime, 0);
        host.AdvanceDeviceClock(300);
        manager.Update_MagicKey_ChargeTime();
        EXPECT_EQ(record.MagicKey_LimitedSale(), 60);
    }
}

TEST_F(KeyStock, AClockSetBackRefillsNothingUntilItPassesTheLatestTimeSeen) {
    record.SetMagicKey_LimitedSale(50);
    Stamp();
    TimeManager::Instance().MarkTimeSeen();  // a save
    host.AdvanceDeviceClock(-7200);          // the device clock goes back two hours
    for (int check = 0; check < 5; ++check) manager.Update_MagicKey_ChargeTime();
    EXPECT_EQ(record.MagicKey_LimitedSale(), 50);
    EXPECT_NEAR(SinceStamp(), -7200.0, 1.0) << "the stamp stays where the clock was";
    host.AdvanceDeviceClock(7200 + 299);
    manager.Update_MagicKey_ChargeTime();
    EXPECT_EQ(record.MagicKey_LimitedSale(), 50) << "the time it stood back does not count";
    host.AdvanceDeviceClock(1);
    manager.Update_MagicKey_ChargeTime();
    EXPECT_EQ(record.MagicKey_LimitedSale(), 60) << "five minutes past the latest time seen";
}

TEST_F(KeyStock, AClockSetBackAYearAndThenRightDoesNotRefillAtOnce) {
    constexpr double kYear = 365.0 * 24 * 3600;
    record.SetMagicKey_LimitedSale(50);
    Stamp();
    TimeManager::Instance().MarkTimeSeen();
    host.AdvanceDeviceClock(-kYear);
    manager.Update_MagicKey_ChargeTime();
    // Played a while a year back: a save and a stamp of the stock (keys bought from a full
    // stock stamp the clock) both at the wrong time.
    TimeManager::Instance().SaveCurrentTime(PrefKeys::LastConnectTime);
    TimeManager::Instance().MarkTimeSeen();
    Stamp();
    host.AdvanceDeviceClock(kYear + 10);  // set right again
    manager.Update_MagicKey_ChargeTime();
    EXPECT_EQ(record.MagicKey_LimitedSale(), 50);
    host.AdvanceDeviceClock(290);
    manager.Update_MagicKey_ChargeTime();
    EXPECT_EQ(record.MagicKey_LimitedSale(), 60);
}

TEST_F(KeyStock, AStampFromYearZeroRefillsInOneStepAndStopsAtTheCeiling) {
    for (const int stock : {std::numeric_limits<int>::min(), -1, 0, 179}) {
        SCOPED_TRACE(stock);
        record.SetMagicKey_LimitedSale(stock);
        manager._elapsedTime = manager._elapsedTime_Remain = 0;
        Prefs::SetString(PrefKeys::Shop_MagicKey_LastUpdateTime, "0000-01-01T00:00:00");
        const auto start = std::chrono::steady_clock::now();
        manager.Update_MagicKey_ChargeTime();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 0.1) << "one check, not a turn per five minutes since year 0";
        EXPECT_EQ(record.MagicKey_LimitedSale(), 180);
        EXPECT_EQ(manager._elapsedTime_Remain, 0);
        EXPECT_NEAR(SinceStamp(), 0.0, 1.0);
    }
}

TEST_F(KeyStock, OnlyAFullStockStampsTheClockWhenKeysAreBought) {
    record.SetMagicKey_LimitedSale(180);
    manager.Check_UpdateTime(PrefKeys::Shop_MagicKey_LastUpdateTime);
    EXPECT_NEAR(SinceStamp(), 0.0, 1.0);

    host.AdvanceDeviceClock(120);
    record.SetMagicKey_LimitedSale(170);
    manager.Check_UpdateTime(PrefKeys::Shop_MagicKey_LastUpdateTime);
    EXPECT_NEAR(SinceStamp(), 120.0, 1.0) << "a running clock is left alone";
}

TEST(ShopCountdown, ShowsTheTimeToTheNextRefillAsMinutesAndSeconds) {
    struct Case {
        int64_t elapsed;
        const char* text;
    } cases[] = {{1, "04:59"}, {60, "04:00"}, {120, "03:00"}, {299, "00:01"}, {241, "00:59"}, {0, "00:00"}};
    ShopTimeManager manager;
    for (const Case& c : cases) {
        manager._elapsedTime = c.elapsed;
        EXPECT_EQ(manager.GetRemainTime_StringFormat(), c.text) << "elapsed " << c.elapsed;
    }
}

}  // namespace
}  // namespace nc
