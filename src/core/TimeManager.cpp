#include "core/TimeManager.h"

#include <string>

#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace nc {

TimeManager& TimeManager::Instance() {
    static TimeManager instance;
    return instance;
}

void TimeManager::SaveCurrentTime(std::string_view key) {
    const std::string text = LocalTime::Now().ToIso8601();
    Log::Info("[TimeManager] SaveCurrentTime() " + std::string(key) + " = " + text);
    Prefs::SetString(key, text);
}

double TimeManager::GetTimeSpan_Seconds(std::string_view key) {
    const std::string text = Prefs::GetString(key, "");
    if (text.empty()) return 0.0;
    const auto stamp = LocalDateTime::ParseIso8601(text);
    if (!stamp) {
        Log::Warning("[TimeManager] GetTimeSpan_Seconds() " + std::string(key) + " holds no time stamp: \"" +
                     text + "\"; counting no time passed");
        return 0.0;
    }
    const int64_t micros = LocalTime::Now().ToMicros() - stamp->ToMicros();
    return static_cast<double>(micros) / 1e6;
}

}  // namespace nc
