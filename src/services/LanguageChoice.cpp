/*
 * Maps a language name to its localization file and decides which name counts. ChooseLanguageFile
 * first updates the stored name from the device's, then reads the store back and looks up the
 * file, so the stored name alone determines the result. English has no table row: it is the answer
 * for whatever name the table lacks.
 */
#include "services/LanguageChoice.h"

#include "core/PrefKeys.h"

namespace nc {

namespace {

struct LanguageFile {
    std::string_view language, file;
};

constexpr LanguageFile kFiles[] = {
    {"Korean", "localizedText_ko.json"},
    {"Japanese", "localizedText_ja.json"},
    {"ChineseSimplified", "localizedText_ch.json"},
    {"ChineseTraditional", "localizedText_cht.json"},
    {"German", "localizedText_de.json"},
    {"French", "localizedText_fr.json"},
    {"Spanish", "localizedText_es.json"},
    {"Italian", "localizedText_it.json"},
    {"Portuguese", "localizedText_pt.json"},
    {"Indonesian", "localizedText_in.json"},
    {"Russian", "localizedText_ru.json"},
    {"Vietnamese", "localizedText_vi.json"},
    {"Thai", "localizedText_th.json"},
};

constexpr std::string_view kEnglishFile = "localizedText_en.json";

// These languages have no choice in the language window, so they always follow the device.
constexpr std::string_view kFollowDevice[] = {"Korean",  "Japanese",   "German",     "French",     "Spanish",
                                              "Italian", "Portuguese", "Indonesian", "Vietnamese", "Thai"};

}  // namespace

std::string LocalizationFileFor(std::string_view languageName) {
    for (const LanguageFile& f : kFiles)
        if (f.language == languageName) return std::string(f.file);
    return std::string(kEnglishFile);
}

std::vector<std::string> LocalizationFiles() {
    std::vector<std::string> files{std::string(kEnglishFile)};
    for (const LanguageFile& f : kFiles) files.emplace_back(f.file);
    return files;
}

// With "Russian" stored, a device set to German replaces it with "German", while a device set to
// English leaves it, since English is not in kFollowDevice.
std::string ChooseLanguageFile(IPrefStore& prefs, std::string_view deviceLanguage) {
    if (!prefs.HasKey(PrefKeys::System_Language)) prefs.SetString(PrefKeys::System_Language, deviceLanguage);
    for (std::string_view follows : kFollowDevice) {
        if (follows == deviceLanguage) {
            // Written on each call, not just the first, so an older stored choice cannot survive
            // for these languages.
            prefs.SetString(PrefKeys::System_Language, deviceLanguage);
            break;
        }
    }
    return LocalizationFileFor(prefs.GetString(PrefKeys::System_Language));
}

}  // namespace nc
