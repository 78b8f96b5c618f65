// The device language as the platform names it ("Korean", "English", ...), read from the
// desktop's locale variables (LC_ALL, LC_MESSAGES, LANG, in that order).
#pragma once

#include <string>
#include <string_view>

namespace nc {

// "ko_KR.UTF-8" -> "Korean", "zh_TW" -> "ChineseTraditional", "zh_CN" -> "ChineseSimplified",
// unknown or empty -> "English".
std::string SystemLanguageFromLocale(std::string_view locale);
std::string DetectSystemLanguage();

}  // namespace nc
