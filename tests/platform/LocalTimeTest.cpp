/*
 * Checks a civil date and time value that converts to and from a count of microseconds, ISO text
 * and culture-styled text, and the replaceable clock that supplies the current local time. The
 * conversion tests compare results with fixed tables or with a calendar walked day by day. The
 * fields carry no time zone, so a count is the civil time read as if it were UTC. The installed
 * clock is state shared through static calls, so the last test uninstalls its own before that
 * local object goes out of scope.
 */
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace nc {
namespace {

// Time parts left out are zero, so At(2000, 3, 1) is midnight. The fields are stored as given,
// with no check or carry, so callers must pass a real date.
LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int micro = 0) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.microsecond = micro;
    return t;
}

// Compares down to the microsecond, which a comparison of ToIso8601 texts would miss because that
// text stops at whole seconds.
bool Same(const LocalDateTime& a, const LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.microsecond == b.microsecond;
}

TEST(LocalTimeTest, MicrosMatchKnownInstantsAndRoundTrip) {
    struct Case {
        LocalDateTime time;
        int64_t seconds;  // the same civil time read as UTC, as Unix time
        int micro;
    };
    const Case cases[] = {
        {At(1970, 1, 1), 0, 0},
        {At(1970, 1, 1, 0, 0, 0, 1), 0, 1},
        {At(1969, 12, 31, 23, 59, 59, 999999), -1, 999999},
        {At(1969, 12, 31, 23, 59, 59), -1, 0},
        {At(2000, 3, 1), 951868800, 0},
        {At(1900, 1, 1), -2208988800, 0},
        {At(2038, 1, 19, 3, 14, 8), 2147483648, 0},
        {At(2024, 2, 29, 12), 1709208000, 0},
        {At(1600, 2, 29, 23, 59, 59), -11670912001, 0},
        {At(1, 1, 1), -62135596800, 0},
        {At(9999, 12, 31, 23, 59, 59, 500000), 253402300799, 500000},
        {At(2026, 12, 23, 13, 36, 7), 1798032967, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.ToIso8601());
        // The fraction counts forwards from the whole second, before 1970 too: -1 s with 999999
        // gives -1 microsecond, which must read back as 23:59:59.999999 on 1969-12-31. A
        // conversion that divided towards zero would yield negative time parts here.
        const int64_t micros = c.seconds * 1'000'000 + c.micro;
        EXPECT_EQ(c.time.ToMicros(), micros);
        EXPECT_TRUE(Same(LocalDateTime::FromMicros(micros), c.time));
    }
}

TEST(LocalTimeTest, EveryDayFrom1600To2400FollowsTheCalendar) {
    // Walk day by day: each step is 86400 s, and the fields advance as the Gregorian calendar does.
    const int64_t day = 86'400'000'000LL;
    // The uneven time of day must come back unchanged on each step, and a start before 1970 takes
    // the walk from negative counts through to positive ones.
    LocalDateTime expected = At(1600, 1, 1, 6, 30, 15, 250);
    int64_t micros = expected.ToMicros();
    // States the leap rule separately, so the conversion is not checked against itself: February
    // has 28 days in 1900 and 29 in 2000. Months count from 1, hence the m - 1 index.
    auto daysIn = [](int y, int m) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return days[m - 1];
    };
    // Covers two full 400-year cycles, 292194 days. The assertions inside stop at the first wrong
    // day, since the days after it would probably fail as well.
    while (expected.year < 2400) {
        const LocalDateTime got = LocalDateTime::FromMicros(micros);
        ASSERT_TRUE(Same(got, expected)) << expected.ToIso8601() << " vs " << got.ToIso8601();
        ASSERT_EQ(got.ToMicros(), micros);
        micros += day;
        // Carries a day overflow into the month and then the year: 2023-12-31 goes to day 32, then
        // to month 13, and ends as 2024-01-01.
        if (++expected.day > daysIn(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

TEST(LocalTimeTest, IsoTextRoundTripsToTheSecond) {
    // The first time has a fraction that the text leaves out, and the year 999 must be padded to
    // four digits to be readable again.
    const LocalDateTime times[] = {At(2026, 12, 23, 13, 36, 7, 654321), At(999, 1, 2, 3, 4, 5),
                                   At(2024, 2, 29), At(1969, 7, 20, 20, 17, 40)};
    const char* texts[] = {"2026-12-23T13:36:07", "0999-01-02T03:04:05", "2024-02-29T00:00:00",
                           "1969-07-20T20:17:40"};
    for (size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(times[i].ToIso8601(), texts[i]);
        const auto parsed = LocalDateTime::ParseIso8601(texts[i]);
        // Stops the test here on a failed parse, because the lines below dereference the result.
        ASSERT_TRUE(parsed);
        LocalDateTime whole = times[i];
        whole.microsecond = 0;
        EXPECT_TRUE(Same(*parsed, whole));
    }
}

TEST(LocalTimeTest, IsoFractionIsReadToTheMicrosecond) {
    // Digits count by decimal place, so .5 is 500000 and .000001 is 1. A seventh digit is cut off,
    // not rounded: .1234567 gives 123456, where rounding would give 123457.
    const std::pair<const char*, int> cases[] = {
        {"2026-12-23T13:36:07.5", 500000},      {"2026-12-23T13:36:07.000001", 1},
        {"2026-12-23T13:36:07.123456", 123456}, {"2026-12-23T13:36:07.1234567", 123456},
        {"2026-12-23T13:36:07.0", 0},
    };
    for (const auto& [text, micro] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = LocalDateTime::ParseIso8601(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->second, 7);
        EXPECT_EQ(parsed->microsecond, micro);
    }
}

TEST(LocalTimeTest, LeapDaysAreValidOnlyInLeapYears) {
    // Covers each branch of the rule: divisible by 4 (2024), by 100 but not 400 (1900), by 400
    // (2000), and by none of them (2023).
    const std::pair<int, bool> years[] = {{2024, true},  {2000, true},  {1600, true},  {2400, true},
                                          {2023, false}, {1900, false}, {2100, false}, {1800, false}};
    for (const auto& [year, leap] : years) {
        SCOPED_TRACE(year);
        const std::string y = std::to_string(year);
        EXPECT_EQ(LocalDateTime::ParseIso8601(y + "-02-29T12:00:00").has_value(), leap);
        EXPECT_TRUE(LocalDateTime::ParseIso8601(y + "-02-28T12:00:00"));
        EXPECT_FALSE(LocalDateTime::ParseIso8601(y + "-02-30T12:00:00"));
        // The day after Feb 28 is Feb 29 or Mar 1 by the same rule.
        const LocalDateTime next = LocalDateTime::FromMicros(At(year, 2, 28).ToMicros() + 86'400'000'000LL);
        EXPECT_EQ(next.month, leap ? 2 : 3);
        EXPECT_EQ(next.day, leap ? 29 : 1);
    }
}

TEST(LocalTimeTest, MalformedIsoTextIsRefused) {
    // The cases cover missing parts, wrong separators, zone suffixes, a point without digits,
    // surrounding spaces, wrong field widths, values out of range, full-width digits and
    // culture-styled text. The whole string has to match, so a valid beginning is not enough.
    const char* cases[] = {
        "",
        "2026-12-23",
        "2026-12-23T13:36",
        "2026-12-23 13:36:07",
        "2026-12-23t13:36:07",
        "2026-12-23T13:36:07Z",
        "2026-12-23T13:36:07+09:00",
        "2026-12-23T13:36:07.",
        "2026-12-23T13:36:07.12a",
        "2026-12-23T13:36:07 ",
        " 2026-12-23T13:36:07",
        "+2026-12-23T13:36:07",
        "26-12-23T13:36:07",
        "2026-1-23T13:36:07",
        "2026/12/23T13:36:07",
        "2026-12-23T1:36:07",
        "2026-13-01T00:00:00",
        "2026-00-10T00:00:00",
        "2026-04-31T00:00:00",
        "2026-12-32T00:00:00",
        "2026-12-00T00:00:00",
        "2026-12-23T24:00:00",
        "2026-12-23T12:60:00",
        "2026-12-23T12:00:60",
        "2026-12-23T-1:00:00",
        "２０２６-12-23T13:36:07",
        "2026. 12. 23. 오후 1:36:07",
        "12/23/2026 1:36:07 PM",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(LocalDateTime::ParseIso8601(text)) << text;
    }
}

TEST(LocalTimeTest, CultureStringsUseEachCulturesShortForm) {
    struct Case {
        const char* culture;
        LocalDateTime time;
        const char* expected;
    };
    // These times hit the edges of a 12-hour clock: 13 becomes 1 in the afternoon, 0 becomes 12 in
    // the morning, and 12 stays 12 in the afternoon.
    const LocalDateTime afternoon = At(2026, 12, 23, 13, 36, 7);
    const LocalDateTime midnight = At(2026, 1, 5, 0, 5, 9);
    const LocalDateTime noon = At(2026, 7, 4, 12, 0, 0);
    // Padding differs by culture: ja-JP pads month and day but not the hour, zh-CN pads neither,
    // and zh-TW pads the hour (01:36:07). The fr-FR row expects the same text as en-US.
    const Case cases[] = {
        {"ko-KR", afternoon, "2026. 12. 23. 오후 1:36:07"},
        {"ko-KR", midnight, "2026. 1. 5. 오전 12:05:09"},
        {"ko-KR", noon, "2026. 7. 4. 오후 12:00:00"},
        {"ja-JP", afternoon, "2026/12/23 13:36:07"},
        {"ja-JP", midnight, "2026/01/05 0:05:09"},
        {"zh-CN", afternoon, "2026/12/23 13:36:07"},
        {"zh-CN", midnight, "2026/1/5 0:05:09"},
        {"zh-TW", afternoon, "2026/12/23 下午 01:36:07"},
        {"zh-TW", midnight, "2026/1/5 上午 12:05:09"},
        {"zh-TW", noon, "2026/7/4 下午 12:00:00"},
        {"en-US", afternoon, "12/23/2026 1:36:07 PM"},
        {"en-US", midnight, "1/5/2026 12:05:09 AM"},
        {"en-US", noon, "7/4/2026 12:00:00 PM"},
        {"fr-FR", afternoon, "12/23/2026 1:36:07 PM"},
        {"", midnight, "1/5/2026 12:05:09 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.time.ToIso8601());
        EXPECT_EQ(c.time.ToCultureString(c.culture), c.expected);
    }
}

TEST(LocalTimeTest, InstalledClockIsReadUntilUninstalled) {
    int64_t elapsed = 0;
    // The clock keeps the address of elapsed, so changing the variable later moves the time
    // without installing the clock again.
    OffsetWallClock clock(At(2026, 12, 23, 23, 59, 59), &elapsed);
    LocalTime::Install(&clock);
    EXPECT_EQ(LocalTime::Now().ToIso8601(), "2026-12-23T23:59:59");
    // 1.5 s after 23:59:59 is 00:00:00.5 on the next day, so the carry runs through every time
    // field into the date.
    elapsed = 1'500'000;
    EXPECT_EQ(LocalTime::Now().ToIso8601(), "2026-12-24T00:00:00");
    EXPECT_EQ(LocalTime::Now().microsecond, 500000);
    // The shift adds to the elapsed time already counted: one day back from 2026-12-24T00:00:00.5.
    clock.Shift(-86'400'000'000LL);
    EXPECT_EQ(LocalTime::Now().ToIso8601(), "2026-12-23T00:00:00");

    LocalTime::Install(nullptr);
    // Back on the system clock: today's local time as the C library sees it.
    const std::time_t before = std::time(nullptr);
    const LocalDateTime now = LocalTime::Now();
    std::tm local{};
    ASSERT_TRUE(localtime_r(&before, &local));
    const LocalDateTime expected =
        At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Both sides hold local fields, so the zone offset cancels out. The C library time was read
    // first and has whole seconds only, so the difference is not negative and can near one second
    // even without delay; the 5 s limit leaves room for a slow run.
    const int64_t diff = now.ToMicros() - expected.ToMicros();
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, 5'000'000);
    EXPECT_GE(now.microsecond, 0);
    EXPECT_LT(now.microsecond, 1'000'000);
}

}  // namespace
}  // namespace nc
