/*
 * Turns the locale variables of the environment into a language name. DetectSystemLanguage picks
 * the variable and SystemLanguageFromLocale looks its value up in a fixed table, while
 * GameLanguageNamed separately checks a name against the game's own list.
 */
#include "platform/DeviceLanguage.h"

#include <cstdlib>

#include "platform/Markup.h"

namespace nc {

std::string SystemLanguageFromLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.") return "English";
    struct Entry {
        std::string_view prefix, name;
    };
    // Longer prefixes first, so that the Chinese regions win over plain "zh". Besides the
    // game's fourteen, the languages a device can report, so that the stored choice says what
    // the device really is.
    static constexpr Entry kTable[] = {
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh_MO", "ChineseTraditional"},
        {"zh_Hant", "ChineseTraditional"},
        {"zh", "ChineseSimplified"},
        {"ko", "Korean"},
        {"ja", "Japanese"},
        {"de", "German"},
        {"fr", "French"},
        {"es", "Spanish"},
        {"it", "Italian"},
        {"pt", "Portuguese"},
        {"id", "Indonesian"},
        {"in", "Indonesian"},
        {"ru", "Russian"},
        {"vi", "Vietnamese"},
        {"th", "Thai"},
        {"en", "English"},
        {"af", "Afrikaans"},
        {"ar", "Arabic"},
        {"eu", "Basque"},
        {"be", "Belarusian"},
        {"bg", "Bulgarian"},
        {"ca", "Catalan"},
        {"cs", "Czech"},
        {"da", "Danish"},
        {"nl", "Dutch"},
        {"et", "Estonian"},
        {"fo", "Faroese"},
        {"fi", "Finnish"},
        {"el", "Greek"},
        {"he", "Hebrew"},
        {"iw", "Hebrew"},
        {"hu", "Hungarian"},
        {"is", "Icelandic"},
        {"lv", "Latvian"},
        {"lt", "Lithuanian"},
        {"nb", "Norwegian"},
        {"nn", "Norwegian"},
        {"no", "Norwegian"},
        {"pl", "Polish"},
        {"ro", "Romanian"},
        {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"},
        {"bs", "SerboCroatian"},
        {"sh", "SerboCroatian"},
        {"sk", "Slovak"},
        {"sl", "Slovenian"},
        {"sv", "Swedish"},
        {"tr", "Turkish"},
        {"uk", "Ukrainian"},
    };
    // The first entry that fits wins, so the order of the table matters: "zh_TW.UTF-8" would come
    // out as ChineseSimplified if plain "zh" stood above "zh_TW". substr stops at the end of a
    // short locale, which then simply fails to match.
    for (const Entry& e : kTable) {
        if (locale.substr(0, e.prefix.size()) != e.prefix) continue;
        // The prefix must end at a separator ("es_MX", "en.UTF-8") or at the end.
        if (locale.size() == e.prefix.size()) return std::string(e.name);
        // Without this test "fil_PH" would match "fi" and be called Finnish; its next character is
        // "l", so the search goes on and ends at "Unknown".
        char next = locale[e.prefix.size()];
        if (next == '_' || next == '.' || next == '@' || next == '-') return std::string(e.name);
    }
    return "Unknown";
}

std::string DetectSystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first variable that passes decides, even when its language has no entry: LC_ALL=eo
        // with LANG=ko_KR gives "Unknown", not Korean.
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return SystemLanguageFromLocale(v);
    }
    return "English";
}

// The result views the constant list and not the argument, so it stays valid after `name` is gone
// and has the list's spelling.
std::optional<std::string_view> GameLanguageNamed(std::string_view name) {
    for (std::string_view known : kGameLanguages)
        if (markup::EqualsIgnoreCase(known, name)) return known;
    return std::nullopt;
}

}  // namespace nc
