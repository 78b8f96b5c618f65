#include "core/TimeManager.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "core/ComposeText.h"
#include "core/PrefKeys.h"
#include "platform/LocalTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace nc {

TimeManager& TimeManager::Instance() {
    static TimeManager instance;
    return instance;
}

namespace {

// The stamp under `key`, in microseconds; nullopt (logged when the text is no stamp) otherwise.
std::optional<int64_t> StampMicros(std::string_view caller, std::string_view key) {
    // A view, not a copy: the shop's refill clock reads its stamp every second.
    const std::string_view text = Prefs::GetStringView(key, "");
    if (text.empty()) return std::nullopt;
    const auto stamp = LocalDateTime::ParseIso8601(text);
    if (!stamp) {
        Log::Warning("[TimeManager] " + std::string(caller) + " " + std::string(key) +
                     " holds no time stamp: \"" + std::string(text) + "\"; counting no time passed");
        return std::nullopt;
    }
    return stamp->ToMicros();
}

// A stamp's text as LocalDateTime::ToIso8601 writes it, in fixed storage: every save writes two.
class StampText {
public:
    explicit StampText(const LocalDateTime& t) {
        const int n = std::snprintf(_text, sizeof _text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month,
                                    t.day, t.hour, t.minute, t.second);
        _size = n > 0 ? std::min(static_cast<size_t>(n), sizeof _text - 1) : 0;
    }
    std::string_view view() const { return {_text, _size}; }

private:
    char _text[96];  // any six ints
    size_t _size = 0;
};

}  // namespace

void TimeManager::SaveCurrentTime(std::string_view key) {
    // Never behind the latest time seen: a stamp written while the clock stands back would count
    // the time it stood back a second time once the clock is right again.
    LocalDateTime at = LocalTime::Now();
    if (const std::optional<int64_t> seen = StampMicros("SaveCurrentTime()", PrefKeys::LatestTimeSeen);
        seen && *seen > at.ToMicros())
        at = LocalDateTime::FromMicros(*seen);
    const StampText text(at);
    LogInfo(_logLine, "[TimeManager] SaveCurrentTime() ", key, " = ", text.view());
    Prefs::SetString(key, text.view());
}

double TimeManager::GetTimeSpan_Seconds(std::string_view key) {
    const std::optional<int64_t> stamp = StampMicros("GetTimeSpan_Seconds()", key);
    if (!stamp) return 0.0;
    return static_cast<double>(LocalTime::Now().ToMicros() - *stamp) / 1e6;
}

void TimeManager::MarkTimeSeen() {
    const LocalDateTime now = LocalTime::Now();
    const std::optional<int64_t> seen = StampMicros("MarkTimeSeen()", PrefKeys::LatestTimeSeen);
    if (seen && *seen >= now.ToMicros()) return;
    Prefs::SetString(PrefKeys::LatestTimeSeen, StampText(now).view());
}

double TimeManager::GetTimeSpanSinceSeen_Seconds(std::string_view key) {
    constexpr std::string_view caller = "GetTimeSpanSinceSeen_Seconds()";
    const std::optional<int64_t> stamp = StampMicros(caller, key);
    if (!stamp) return 0.0;
    const int64_t from = std::max(*stamp, StampMicros(caller, PrefKeys::LatestTimeSeen).value_or(*stamp));
    return static_cast<double>(LocalTime::Now().ToMicros() - from) / 1e6;
}

}  // namespace nc
