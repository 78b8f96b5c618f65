// The device language as the platform names it ("Korean", "English", "Arabic", ...), read from
// the desktop's locale variables (LC_ALL, LC_MESSAGES, LANG, in that order).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nc {

// The fourteen languages the game has texts for, by the names the device reports.
inline constexpr std::array<std::string_view, 14> kGameLanguages = {
    "Korean",  "Japanese", "ChineseSimplified", "ChineseTraditional", "English", "German",     "French",
    "Spanish", "Italian",  "Portuguese",        "Indonesian",         "Russian", "Vietnamese", "Thai"};

// "ko_KR.UTF-8" -> "Korean", "zh_TW" -> "ChineseTraditional", "zh_CN" -> "ChineseSimplified",
// "ar_EG" -> "Arabic" (a language the game has no texts for keeps its own name; the game shows
// English for it), a language without a name here -> "Unknown", empty, "C" or "POSIX" ->
// "English".
std::string SystemLanguageFromLocale(std::string_view locale);
std::string DetectSystemLanguage();

// One of the fourteen names, matched without regard to case ("korean" -> "Korean").
std::optional<std::string_view> GameLanguageNamed(std::string_view name);

}  // namespace nc
