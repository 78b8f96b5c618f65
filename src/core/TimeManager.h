// Time stamps under preference keys, and the seconds passed since one was written.
//
// A stamp is the local date and time as "YYYY-MM-DDTHH:MM:SS". The form does not depend on the
// language or the device's culture, so a language change between writing and reading never
// breaks the offline reward.
//
// The device clock can be set back and forward again. So that time already counted (played,
// or paid as the offline reward) is never counted again, the latest time seen ("LatestTimeSeen")
// never moves back, no stamp is written behind it, and the offline reward counts from it when it
// is later than its own stamp.
#pragma once

#include <string>
#include <string_view>

namespace nc {

class TimeManager {
public:
    static TimeManager& Instance();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    // Writes the current local time under `key`, or the latest time seen while the clock stands
    // before it.
    void SaveCurrentTime(std::string_view key);
    // Seconds from the stamp under `key` to now, with fractions; negative when the clock was set
    // back. 0 when the key is missing or empty, and 0 (logged) when it holds no readable stamp:
    // callers take 0 as "no time passed".
    double GetTimeSpan_Seconds(std::string_view key);

    // Raises the latest time seen to now; a clock set back leaves it where it is. Called when
    // time up to now has been counted: at every save, and once the offline reward is paid.
    void MarkTimeSeen();
    // Like GetTimeSpan_Seconds, but counted from the later of the stamp under `key` and the
    // latest time seen: negative while the clock stands before either, 0 when `key` holds no
    // stamp.
    double GetTimeSpanSinceSeen_Seconds(std::string_view key);

private:
    TimeManager() = default;
    std::string _logLine;  // every save's debug line, composed without allocating once grown
};

// The culture whose date pattern a date shown to the player is written in (LocalDateTime's
// ToCultureString), picked by "System_Language".
constexpr std::string_view CultureOfLanguage(std::string_view language) {
    if (language == "Korean") return "ko-KR";
    if (language == "Japanese") return "ja-JP";
    if (language == "ChineseSimplified") return "zh-CN";
    if (language == "ChineseTraditional") return "zh-TW";
    return "en-US";
}

}  // namespace nc
