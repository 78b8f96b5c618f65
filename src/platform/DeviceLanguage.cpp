#include "platform/DeviceLanguage.h"

#include <cstdlib>

namespace nc {

std::string SystemLanguageFromLocale(std::string_view locale) {
    struct Entry {
        std::string_view prefix, name;
    };
    // Longer prefixes first, so that the Chinese regions win over plain "zh".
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
    };
    for (const Entry& e : kTable) {
        if (locale.substr(0, e.prefix.size()) != e.prefix) continue;
        // The prefix must end at a separator ("es_MX", "en.UTF-8") or at the end.
        if (locale.size() == e.prefix.size()) return std::string(e.name);
        char next = locale[e.prefix.size()];
        if (next == '_' || next == '.' || next == '@' || next == '-') return std::string(e.name);
    }
    return "English";
}

std::string DetectSystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return SystemLanguageFromLocale(v);
    }
    return "English";
}

}  // namespace nc
