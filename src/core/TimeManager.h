// Time stamps under preference keys, and the seconds passed since one was written.
//
// A stamp is the local date and time as "YYYY-MM-DDTHH:MM:SS". The form does not depend on the
// language or the device's culture, so a language change between writing and reading never
// breaks the offline reward.
#pragma once

#include <string_view>

namespace nc {

class TimeManager {
public:
    static TimeManager& Instance();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    // Writes the current local time under `key`.
    void SaveCurrentTime(std::string_view key);
    // Seconds from the stamp under `key` to now, with fractions; negative when the clock was set
    // back. 0 when the key is missing or empty, and 0 (logged) when it holds no readable stamp:
    // callers take 0 as "no time passed".
    double GetTimeSpan_Seconds(std::string_view key);

private:
    TimeManager() = default;
};

}  // namespace nc
