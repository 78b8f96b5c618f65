// The data files the start scene reads for the managers that live across scenes: the font roles
// of data/fonts.json and the sound records of audio/sounds.json. The start scene builder and the
// data check read them through the same functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenes/DataReader.h"

namespace nc {

class LocalizationManager;

constexpr const char* kFontDataFile = "data/fonts.json";

// The localization manager's font fields, each set to the role fonts.json names for it.
struct FontValues {
    struct Field {
        std::string name;  // "_font_Korea"
        std::string LocalizationManager::*member;
        std::string role;
    };
    std::vector<Field> fields;

    // The role of a field by name, or fallback.
    std::string RoleOf(std::string_view field, std::string_view fallback) const;
};

// Roles (families, style, pixel size), the default role and one role for every font field.
FontValues ReadFontData(DataReader& data);
void ApplyFontValues(const FontValues& fonts, LocalizationManager& loc);

// Every record the sound manager plays, each with a clip file that exists under audio/.
void ReadSoundData(DataReader& data);

}  // namespace nc
