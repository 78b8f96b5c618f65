/*
 * Turns calendar fields into a count of microseconds and back, writes and parses them as text, and
 * supplies the current local time. The count treats the local fields as they stand, with no zone
 * applied, so it orders local times but is no UTC instant. The time zone enters in
 * SystemWallClock::Now alone, through localtime_r. LocalTime::Now asks the installed clock, or the
 * system one when none is installed.
 */
#include "platform/LocalTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace nc {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kMicrosPerDay = kSecondsPerDay * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at its very end.
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down for negative years, which keeps yoe
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the shifted year is 1969: era 4, yoe
    // 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct CivilDate {
    int64_t year;
    unsigned month, day;
};

// The inverse (civil_from_days).
constexpr CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days before dividing by 365. Day 0 has doe 135080: (135080 - 92 + 3 - 0) /
    // 365 = 369, which leaves doy 306, mp 10, and so the first of January.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// C++ division truncates toward zero, so an inexact quotient of mixed signs is lowered by one: -7
// / 2 gives -3, and this gives -4.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1 to 12, as it indexes the table; ParseIso8601 checks that before it calls.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `pos`.
bool ReadFixed(std::string_view text, size_t pos, size_t count, int& out) {
    // Signs and spaces are refused, unlike with the usual number parsers, and out changes only on
    // success.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!IsDigit(text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

// Hours 0 and 12 both read as 12, and 13 reads as 1.
int To12Hour(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

// The pattern must take its values as int. snprintf returns the length it wanted, which can exceed
// the buffer, so the length is capped at the 95 characters that fit; a negative result gives an
// empty string.
std::string Format(const char* pattern, int a, int b, int c, int d, int e, int f) {
    char buffer[96];
    int n = std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d, e, f);
    return n > 0 ? std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1)) : std::string();
}

// The pattern must take three ints, a string and three more ints, in that order, since the
// day-half marker stands between date and time.
std::string FormatMeridiem(const char* pattern, int a, int b, int c, const char* meridiem, int h, int mi,
                           int s) {
    char buffer[96];
    int n = std::snprintf(buffer, sizeof buffer, pattern, a, b, c, meridiem, h, mi, s);
    return n > 0 ? std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1)) : std::string();
}

// Null means the system clock. The pointer is not owned.
const WallClock* g_clock = nullptr;

}  // namespace

// The fields are taken as valid; nothing is checked here.
int64_t LocalDateTime::ToMicros() const {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    return seconds * kMicrosPerSecond + microsecond;
}

LocalDateTime LocalDateTime::FromMicros(int64_t micros) {
    const int64_t days = FloorDiv(micros, kMicrosPerDay);
    // For micros = -1 the floored day is -1 and inDay is 86399999999, so the result is the last
    // microsecond of 1969 rather than a negative time of day.
    const int64_t inDay = micros - days * kMicrosPerDay;  // 0 .. one day, also before 1970
    const CivilDate date = CivilFromDays(days);
    LocalDateTime t;
    t.year = static_cast<int>(date.year);
    t.month = static_cast<int>(date.month);
    t.day = static_cast<int>(date.day);
    const int64_t secondsInDay = inDay / kMicrosPerSecond;
    t.hour = static_cast<int>(secondsInDay / 3600);
    t.minute = static_cast<int>(secondsInDay / 60 % 60);
    t.second = static_cast<int>(secondsInDay % 60);
    t.microsecond = static_cast<int>(inDay % kMicrosPerSecond);
    return t;
}

// Microseconds are not written, so parsing the text again gives the time at the whole second.
std::string LocalDateTime::ToIso8601() const {
    return Format("%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
}

std::optional<LocalDateTime> LocalDateTime::ParseIso8601(std::string_view text) {
    // Exactly "YYYY-MM-DDTHH:MM:SS", optionally ".f..."; no zone, as the stamps are local time.
    LocalDateTime t;
    if (text.size() < 19) return std::nullopt;
    if (!ReadFixed(text, 0, 4, t.year) || text[4] != '-' || !ReadFixed(text, 5, 2, t.month) ||
        text[7] != '-' || !ReadFixed(text, 8, 2, t.day) || text[10] != 'T' ||
        !ReadFixed(text, 11, 2, t.hour) || text[13] != ':' || !ReadFixed(text, 14, 2, t.minute) ||
        text[16] != ':' || !ReadFixed(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    if (text.size() > 19) {
        // A dot needs at least one digit after it, and no other character may follow the seconds.
        if (text[19] != '.' || text.size() == 20) return std::nullopt;
        int micros = 0;
        int scale = 100'000;
        for (size_t i = 20; i < text.size(); ++i) {
            if (!IsDigit(text[i])) return std::nullopt;
            // The first digit counts 100000 microseconds, the next 10000: ".25" gives 200000 +
            // 50000. After six digits scale is 0.
            micros += (text[i] - '0') * scale;  // digits past the sixth are dropped
            scale /= 10;
        }
        t.microsecond = micros;
    }
    // The month is tested before DaysInMonth uses it. No lower bound is needed for the time
    // fields, since ReadFixed yields no negative numbers.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

// A culture not listed gets month/day/year with AM or PM. Five minutes past midnight shows hour 12
// in the twelve-hour forms and 0 in the ja-JP and zh-CN ones.
std::string LocalDateTime::ToCultureString(std::string_view culture) const {
    const int h12 = To12Hour(hour);
    const bool pm = hour >= 12;
    if (culture == "ko-KR") {
        return FormatMeridiem("%d. %d. %d. %s %d:%02d:%02d", year, month, day, pm ? "오후" : "오전", h12,
                              minute, second);
    }
    if (culture == "ja-JP")
        return Format("%d/%02d/%02d %d:%02d:%02d", year, month, day, hour, minute, second);
    if (culture == "zh-CN") return Format("%d/%d/%d %d:%02d:%02d", year, month, day, hour, minute, second);
    if (culture == "zh-TW") {
        return FormatMeridiem("%d/%d/%d %s %02d:%02d:%02d", year, month, day, pm ? "下午" : "上午", h12,
                              minute, second);
    }
    return Format("%d/%d/%d %d:%02d:%02d", month, day, year, h12, minute, second) + (pm ? " PM" : " AM");
}

LocalDateTime SystemWallClock::Now() const {
    using namespace std::chrono;
    const int64_t sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Rounded down, so the microseconds left over are never negative, even for a clock before
    // 1970.
    const int64_t wholeSeconds = FloorDiv(sinceEpoch, kMicrosPerSecond);
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds);
    std::tm local{};
    LocalDateTime t;
    if (localtime_r(&seconds, &local) == nullptr) {
        // No zone data: the UTC time is the best local time we can give.
        return LocalDateTime::FromMicros(sinceEpoch);
    }
    // The C library counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
    t.microsecond = static_cast<int>(sinceEpoch - wholeSeconds * kMicrosPerSecond);
    return t;
}

// The clock must outlive its use here; installing null returns to the system clock.
void LocalTime::Install(const WallClock* clock) {
    g_clock = clock;
}

LocalDateTime LocalTime::Now() {
    if (g_clock) return g_clock->Now();
    static const SystemWallClock system;
    return system.Now();
}

}  // namespace nc
