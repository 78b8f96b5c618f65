// Local date and time, read from an injectable wall clock.
//
// The desktop host installs the system's local clock; the headless host and the tests install a
// clock that starts at a given local time and advances with game time. Times are civil local
// times (no zone arithmetic): differences are plain seconds between the two civil times.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nc {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int microsecond = 0;

    // Microseconds since 1970-01-01T00:00:00 of the same civil calendar.
    int64_t ToMicros() const;
    static LocalDateTime FromMicros(int64_t micros);

    // "YYYY-MM-DDTHH:MM:SS" (ISO 8601, no zone, whole seconds): the culture-independent form in
    // which the game stores time stamps.
    std::string ToIso8601() const;
    // Reads the form above (a trailing fraction ".ffffff" is accepted); nullopt when malformed or
    // not a real date.
    static std::optional<LocalDateTime> ParseIso8601(std::string_view text);

    // Text in a culture's usual short form ("ko-KR", "ja-JP", "zh-CN", "zh-TW", "en-US"; others
    // use "en-US"), e.g. "2026. 12. 23. 오후 1:36:07" for ko-KR, "12/23/2026 1:36:07 PM" for en-US.
    std::string ToCultureString(std::string_view culture) const;
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The operating system's local time.
class SystemWallClock final : public WallClock {
public:
    LocalDateTime Now() const override;
};

// A clock that starts at a given local time and advances with a microsecond counter the owner
// provides (the game clock), so "--now" runs and tests are reproducible.
class OffsetWallClock final : public WallClock {
public:
    OffsetWallClock(LocalDateTime start, const int64_t* elapsedMicros)
        : _startMicros(start.ToMicros()), _elapsed(elapsedMicros) {}
    LocalDateTime Now() const override {
        return LocalDateTime::FromMicros(_startMicros + (_elapsed ? *_elapsed : 0));
    }
    // Moves the start, as if the device clock were changed (tests of time away).
    void Shift(int64_t micros) { _startMicros += micros; }

private:
    int64_t _startMicros;
    const int64_t* _elapsed;
};

// The installed wall clock (the system clock when none is installed).
class LocalTime {
public:
    static void Install(const WallClock* clock);  // not owned; nullptr restores the system clock
    static LocalDateTime Now();
};

}  // namespace nc
