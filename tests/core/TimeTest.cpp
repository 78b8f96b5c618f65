// Time stamps (TimeManager) and the play-time counter (PlayTimeManager).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/GameRecord.h"
#include "core/PlayTimeManager.h"
#include "core/TimeManager.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

// The clocks count in microseconds. The type is 64 bits wide because even an hour, 3,600,000,000,
// is more than a 32-bit int holds.
constexpr int64_t kSecond = 1'000'000;
// A float cannot hold 1/60 exactly, so the tests below compare counted time with the world's clock
// or allow a small tolerance.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test an empty store in memory and a clock that moves only when the test moves it, so
// spans come out the same on any machine and at any hour.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Install(&store);
        LocalTime::Install(&clock);
    }
    // Runs before the members are destroyed, so Prefs and LocalTime are not left pointing at a
    // dead store or clock.
    void TearDown() override {
        LocalTime::Install(nullptr);
        Prefs::Install(nullptr);
    }

    MemoryPrefStore store;
    // The clock reads this through its address. A test sets it to the time since 9:00 and does not
    // add to it: 3600 * kSecond makes it 10:00.
    int64_t micros = 0;
    OffsetWallClock clock{{2026, 12, 23, 9, 0, 0}, &micros};
};

TEST_F(TimeTest, AStampThatIsMissingEmptyOrOfAnotherTypeCountsAsExactlyZero) {
    LogCapture log;
    store.SetString("Shop_MagicKey_LastUpdateTime", "");
    store.SetInt("GameStartTime", 5);
    // With the clock an hour past its start, a stamp wrongly read as some date would give a span
    // other than zero. LastConnectTime is never written, which makes it the missing one.
    micros = 3600 * kSecond;
    TimeManager& time = TimeManager::Instance();
    EXPECT_EQ(time.GetTimeSpan_Seconds("LastConnectTime"), 0.0);
    EXPECT_EQ(time.GetTimeSpan_Seconds("Shop_MagicKey_LastUpdateTime"), 0.0);
    EXPECT_EQ(time.GetTimeSpan_Seconds("GameStartTime"), 0.0);
    // Only the stamp of another type is said, once however often it is read.
    EXPECT_EQ(time.GetTimeSpan_Seconds("GameStartTime"), 0.0);
    // Four reads leave one line: the missing and the empty stamp are silent, and the second read
    // of GameStartTime adds nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(
        log.HasWarning("[Prefs] key \"GameStartTime\" does not hold a string; it reads as its default"));
}

TEST_F(TimeTest, TheLatestTimeSeenNeverMovesBackAndSpansCountFromIt) {
    TimeManager& time = TimeManager::Instance();
    EXPECT_EQ(time.GetTimeSpanSinceSeen_Seconds("LastConnectTime"), 0.0) << "no stamp, no time";
    time.SaveCurrentTime("LastConnectTime");
    micros = 3600 * kSecond;
    // The clock reads 10:00 and the stamp says 9:00; with no latest time stored, the span counts
    // from the stamp alone.
    EXPECT_NEAR(time.GetTimeSpanSinceSeen_Seconds("LastConnectTime"), 3600.0, 1e-6) << "nothing seen yet";
    time.MarkTimeSeen();  // seen at 10:00
    EXPECT_NEAR(time.GetTimeSpanSinceSeen_Seconds("LastConnectTime"), 0.0, 1e-6);
    // micros still holds one hour, so the clock reads 9:00 + 1 h - 2 h = 8:00.
    clock.Shift(-2 * 3600 * kSecond);  // the device clock goes back to 8:00
    time.MarkTimeSeen();
    EXPECT_EQ(store.GetString("LatestTimeSeen"), "2026-12-23T10:00:00")
        << "it does not follow the clock back";
    time.SaveCurrentTime("LastConnectTime");  // a stamp written while the clock stands back
    // The span is not cut off at zero: 8:00 less 10:00 gives -7200, so a caller must be ready for
    // a negative result.
    EXPECT_NEAR(time.GetTimeSpanSinceSeen_Seconds("LastConnectTime"), -7200.0, 1e-6);
    EXPECT_EQ(store.GetString("LastConnectTime"), "2026-12-23T10:00:00")
        << "a stamp is never written behind the latest time seen";
    EXPECT_NEAR(time.GetTimeSpan_Seconds("LastConnectTime"), -7200.0, 1e-6);
    // Shifts add up: -2 h and then +2 h and 60 s leave the clock at 10:01, one minute past the
    // latest time seen.
    clock.Shift(2 * 3600 * kSecond + 60 * kSecond);  // set right, a minute later
    EXPECT_NEAR(time.GetTimeSpanSinceSeen_Seconds("LastConnectTime"), 60.0, 1e-6);
    time.MarkTimeSeen();
    EXPECT_EQ(store.GetString("LatestTimeSeen"), "2026-12-23T10:01:00");
}

TEST_F(TimeTest, SecondsPassedSinceAStamp) {
    struct Case {
        const char* name;
        LocalDateTime start;
        int64_t writtenAt;  // micros on the clock when the stamp is written
        int64_t readAt;     // ... and when it is read
        int64_t shift;      // the device clock changed in between
        double expected;
    };
    // In the fractions row the stamp is written at 0.75 s but stored as 9:00:00, so reading it at
    // 1.75 s gives 1.75 and not 1.0. The leap day row runs from 28 February to 1 March 2028, which
    // is two days and not one.
    const Case cases[] = {
        {"one hour later", {2026, 12, 23, 9, 0, 0}, 0, 3600 * kSecond, 0, 3600.0},
        // The stamp keeps whole seconds, now keeps its fraction.
        {"fractions", {2026, 12, 23, 9, 0, 0}, 750'000, kSecond + 750'000, 0, 1.75},
        {"across midnight and the year's end", {2026, 12, 31, 23, 59, 30}, 0, 60 * kSecond, 0, 60.0},
        {"across a leap day", {2028, 2, 28, 12, 0, 0}, 0, 0, 2 * 86'400 * kSecond, 172'800.0},
        {"clock set back an hour", {2026, 12, 23, 9, 0, 0}, 0, 0, -3600 * kSecond, -3600.0},
        {"a week away", {2026, 12, 23, 9, 0, 0}, 0, 0, 7 * 86'400 * kSecond, 604'800.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t counter = c.writtenAt;
        OffsetWallClock device(c.start, &counter);
        // Each row starts on its own date and so needs its own clock. MarkTimeSeen is never called
        // here; otherwise the 2028 row would hold the later 2026 stamps at its own date.
        LocalTime::Install(&device);
        TimeManager::Instance().SaveCurrentTime("LastConnectTime");
        counter = c.readAt;
        device.Shift(c.shift);
        EXPECT_EQ(TimeManager::Instance().GetTimeSpan_Seconds("LastConnectTime"), c.expected);
        // device ends with this pass of the loop, so the fixture's clock must be back in place
        // before that.
        LocalTime::Install(&clock);
    }
}

TEST_F(TimeTest, AStampIsLocalIsoTextAndEachWriteIsLogged) {
    LogCapture log;
    // One microsecond short of six seconds: the stamp must say 05, as the fraction is dropped and
    // not rounded.
    micros = 5 * kSecond + 999'999;
    TimeManager::Instance().SaveCurrentTime("GameStartTime");
    EXPECT_EQ(store.GetString("GameStartTime"), "2026-12-23T09:00:05");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "[TimeManager] SaveCurrentTime() GameStartTime = 2026-12-23T09:00:05"});
    // What was written reads back as the same time to the second.
    auto back = LocalDateTime::ParseIso8601(store.GetString("GameStartTime"));
    // Stops the test here if parsing failed, because reading through an empty optional below would
    // be undefined.
    ASSERT_TRUE(back.has_value());
    const LocalDateTime written{2026, 12, 23, 9, 0, 5};
    EXPECT_EQ(back->ToMicros(), written.ToMicros());
}

// Both stamps of a save read as the engine writes a date, padded or not, and reach the store.
TEST_F(TimeTest, StampsAreWrittenInTheEnginesIsoForm) {
    // The years have one, three, four and five digits, so the text differs in length and padding.
    const LocalDateTime dates[] = {
        {2026, 12, 23, 9, 0, 5},    {1, 2, 3, 4, 5, 6},       {999, 1, 1, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59}, {12026, 7, 4, 12, 30, 0},
    };
    for (const LocalDateTime& date : dates) {
        SCOPED_TRACE(date.ToIso8601());
        OffsetWallClock at(date, nullptr);
        LocalTime::Install(&at);
        // Needed because the dates also run backwards: with 2026 still stored as the latest time
        // seen, the row for year 1 would be written as 2026.
        store.DeleteAll();
        TimeManager::Instance().SaveCurrentTime("LastConnectTime");
        TimeManager::Instance().MarkTimeSeen();
        EXPECT_EQ(store.GetString("LastConnectTime"), date.ToIso8601());
        EXPECT_EQ(store.GetString("LatestTimeSeen"), date.ToIso8601());
    }
    LocalTime::Install(&clock);
}

TEST_F(TimeTest, AnUnreadableStampCountsAsNoTimePassedAndIsLogged) {
    // The last text has the right form but names a day that does not exist, and the one before it
    // differs from a good stamp only by a space in place of the T.
    const char* unreadable[] = {
        "garbage",
        "12/23/2026 9:00:00 AM",  // a culture's own form, as an older version might have left
        "2026. 12. 23. 오전 9:00:00",
        "2026-12-23 09:00:00",
        "2026-02-30T09:00:00",
    };
    micros = 3600 * kSecond;
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        store.SetString("LastConnectTime", text);
        // A fresh capture for each text. The key is the same throughout, so one line per row shows
        // that a new unreadable text is reported again and not just once per key.
        LogCapture log;
        EXPECT_EQ(TimeManager::Instance().GetTimeSpan_Seconds("LastConnectTime"), 0.0);
        // The checks below index the first line, so the test must stop here if there is none.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find("[TimeManager] GetTimeSpan_Seconds() LastConnectTime"),
                  std::string::npos);
        EXPECT_NE(log.lines[0].text.find(text), std::string::npos);
    }
}

TEST(PlayTimeFormat, HoursMinutesAndSecondsWithTheFractionDropped) {
    struct Case {
        float playTime;
        const char* text;
    };
    // Hours are neither padded nor wrapped at a day, so 360,000 seconds read as 100:00:00. The
    // clamped row is the largest int: 2147483647 s = 596523 h and 847 s, which is 14:07.
    const Case cases[] = {
        {0.0f, "0:00:00"},
        {59.99f, "0:00:59"},
        {60.0f, "0:01:00"},
        {3599.999f, "0:59:59"},
        {3725.9f, "1:02:05"},
        {86'399.5f, "23:59:59"},
        {360'000.0f, "100:00:00"},
        {363'599.0f, "100:59:59"},
        // Beyond what an int holds, or not a number (a damaged store): shown clamped, not undefined.
        {1e12f, "596523:14:07"},
        {std::numeric_limits<float>::quiet_NaN(), "0:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayTimeManager counter;
        counter.ResetPlayTime(c.playTime);
        EXPECT_EQ(counter.GetPlayTime_StringFormat(), c.text);
    }
}

class PlayTimeManagerTest : public TimeTest {
protected:
    static PlayTimeManager* AddCounter(World& world, GameObject* parent = nullptr) {
        return world.CreateObject("PlayTimeManager", parent)->AddComponent<PlayTimeManager>();
    }
    // Looks at top-level objects only; a counter below a parent is not counted.
    static int CountObjects(World& world, const std::string& name) {
        int n = 0;
        for (auto& root : world.roots()) n += root->name() == name;
        return n;
    }
};

TEST_F(PlayTimeManagerTest, OneCounterSurvivesSceneLoadsAndASecondCopyRemovesItself) {
    {
        World world;
        world.RegisterScene("start", [](World& w) { AddCounter(w); });
        // This scene builds nothing, so a counter found after loading it can only be the one
        // carried over.
        world.RegisterScene("main", [](World&) {});
        world.LoadScene("start");
        PlayTimeManager* first = PlayTimeManager::Instance;
        ASSERT_NE(first, nullptr);
        for (int i = 0; i < 60; ++i) world.Tick(kFrame);

        world.LoadScene("main");
        EXPECT_EQ(PlayTimeManager::Instance, first);
        ASSERT_NE(world.Find("PlayTimeManager"), nullptr);

        // Back to "start" (a language change): its builder makes another counter.
        world.LoadScene("start");
        EXPECT_EQ(PlayTimeManager::Instance, first);
        EXPECT_EQ(CountObjects(world, "PlayTimeManager"), 1);
        EXPECT_EQ(world.Find("PlayTimeManager")->GetComponent<PlayTimeManager>(), first);
        // The survivor kept counting where it was.
        for (int i = 0; i < 60; ++i) world.Tick(kFrame);
        // The clock has run 120 frames, about two seconds. A counter that had started again at the
        // second load would show about one.
        EXPECT_NEAR(first->passedTime(), world.clock().TimeSeconds(), 1e-6);
    }
    // The world's end let the counter go; the next world makes its own.
    EXPECT_EQ(PlayTimeManager::Instance, nullptr);
    World next;
    PlayTimeManager* fresh = AddCounter(next);
    EXPECT_EQ(PlayTimeManager::Instance, fresh);
}

TEST_F(PlayTimeManagerTest, ACounterBelowATopLevelObjectKeepsThatObjectAcrossLoads) {
    World world;
    // Here the counter is a child, so keeping it means keeping its parent too; the lookup by path
    // at the end needs both.
    world.RegisterScene("start", [](World& w) { AddCounter(w, w.CreateObject("Managers")); });
    world.RegisterScene("main", [](World&) {});
    world.LoadScene("start");
    PlayTimeManager* counter = PlayTimeManager::Instance;
    ASSERT_NE(counter, nullptr);
    world.LoadScene("main");
    EXPECT_EQ(PlayTimeManager::Instance, counter);
    EXPECT_NE(world.Find("Managers/PlayTimeManager"), nullptr);
}

TEST_F(PlayTimeManagerTest, StartLoadsThePlayTimeAndSaveAddsTheTimePassed) {
    store.SetFloat("PlayTime", 100.0f);
    World world;
    PlayTimeManager* counter = AddCounter(world);
    // 90 frames are 1.5 seconds. playTime() stays at the loaded 100 while passedTime() grows, and
    // the text shows their sum, 101.5, as 0:01:41.
    for (int i = 0; i < 90; ++i) world.Tick(kFrame);
    EXPECT_EQ(counter->playTime(), 100.0f);
    EXPECT_EQ(counter->GetPlayTime_StringFormat(), "0:01:41");
    counter->Save();
    EXPECT_NEAR(store.GetFloat("PlayTime"), 100.0 + world.clock().TimeSeconds(), 1e-4);

    // The settings window shows a restored play time afresh.
    counter->ResetPlayTime(7200.0f);
    EXPECT_EQ(counter->passedTime(), 0.0f);
    EXPECT_EQ(counter->GetPlayTime_StringFormat(), "2:00:00");
    // Saving right after the reset must write exactly 7200; any of the 1.5 seconds counted earlier
    // would show up here.
    counter->Save();
    EXPECT_EQ(store.GetFloat("PlayTime"), 7200.0f);
    world.Tick(0.5f);
    counter->Save();
    EXPECT_NEAR(store.GetFloat("PlayTime"), 7200.5f, 1e-3);
}

TEST_F(PlayTimeManagerTest, ASaveBeforeTheCounterHasLoadedKeepsTheStoredPlayTime) {
    store.SetFloat("PlayTime", 500.0f);
    World world;
    // No tick follows, so the counter exists but has not yet loaded the stored 500.
    AddCounter(world);
    // A pause can arrive before the first frame; the record's save must not wipe the total.
    GameRecord::Instance().Save();
    EXPECT_EQ(store.GetFloat("PlayTime"), 500.0f);
    // The first tick both loads the total and counts its own frame, so the next save writes 500 +
    // 1/60.
    world.Tick(kFrame);
    GameRecord::Instance().Save();
    EXPECT_NEAR(store.GetFloat("PlayTime"), 500.0f + kFrame, 1e-4);
}

// Guards against adding frames up in a plain float. Near 36,000 a float moves in steps of 1/256,
// so each 0.01667 would be added as 0.015625, losing more than three minutes in an hour.
TEST_F(PlayTimeManagerTest, TenHoursAtSixtyFramesASecondLoseNoTime) {
    World world;
    PlayTimeManager* counter = AddCounter(world);
    constexpr int kFramesPerHour = 60 * 60 * 60;
    for (int hour = 1; hour <= 10; ++hour) {
        for (int i = 0; i < kFramesPerHour; ++i) world.Tick(kFrame);
        SCOPED_TRACE(hour);
        // Checked every hour and fatal, so a drift ends this long run at the first hour that shows
        // it.
        ASSERT_NEAR(counter->passedTime(), world.clock().TimeSeconds(), 0.01);
    }
    // kFrame is slightly more than 1/60, so 2,160,000 frames end about 0.002 s past ten hours. The
    // text below relies on that: since fractions are dropped, a total just under would read
    // 9:59:59.
    EXPECT_GT(world.clock().TimeSeconds(), 36'000.0);
    counter->Save();
    EXPECT_NEAR(store.GetFloat("PlayTime"), world.clock().TimeSeconds(), 0.01);
    EXPECT_EQ(counter->GetPlayTime_StringFormat(), "10:00:00");
}

}  // namespace
}  // namespace nc
