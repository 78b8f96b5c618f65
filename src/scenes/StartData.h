// The data files the start scene reads for the managers that live across scenes: the font roles
// of data/fonts.json and the sound records of audio/sounds.json. The start scene builder and the
// data check read them through the same functions.
#pragma once

#include <string>
#include <vector>

#include "scenes/DataReader.h"

namespace nc {

class LocalizationManager;

constexpr const char* kFontDataFile = "data/fonts.json";

// The localization manager's font fields, each set to the role fonts.json names for it.
struct FontValues {
    std::vector<std::pair<std::string LocalizationManager::*, std::string>> fields;
};

// Roles (families, style, pixel size), the default role and one role for every font field.
FontValues ReadFontData(DataReader& data);
void ApplyFontValues(const FontValues& fonts, LocalizationManager& loc);

// Every record the sound manager plays, each with a clip file that exists under audio/.
void ReadSoundData(DataReader& data);

}  // namespace nc
