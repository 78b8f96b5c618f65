// How the start scene settles the game's language: the device language, the stored choice in
// "System_Language", and the localization file that serves the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Prefs.h"

namespace nc {

// The file of a language name ("Korean" -> "localizedText_ko.json"); a name without a file of
// its own (English, Arabic, ...) gets "localizedText_en.json".
std::string LocalizationFileFor(std::string_view languageName);

// Every language file the game can load, English first.
std::vector<std::string> LocalizationFiles();

// Stores the device language in "System_Language" on the first start, and always for the
// languages that follow the device; otherwise the stored choice stands. Returns the file of the
// language now stored.
std::string ChooseLanguageFile(IPrefStore& prefs, std::string_view deviceLanguage);

}  // namespace nc
