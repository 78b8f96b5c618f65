/*
 * Reads the font roles and the sound records through a DataReader and hands the roles on to a
 * LocalizationManager. ReadFontData collects the role names first, then checks the default role
 * and the role of each font field against them; ApplyFontValues later writes those roles into the
 * manager through member pointers. ReadSoundData returns nothing, so its outcome is the reader's
 * state alone. ReadFontData returns its fields after a failure too, so a caller has to look at
 * ok() before trusting them.
 */
#include "scenes/StartData.h"

#include "services/LocalizationManager.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

// Ties a key of the data file to the manager's member it fills, since C++ cannot look a member up
// by its name at run time.
struct FontField {
    const char* name;
    std::string LocalizationManager::*member;
};

using L = LocalizationManager;
// ReadFontData asks for "fields." plus the name for each row here, so a new row needs a matching
// entry in fonts.json.
const FontField kFontFields[] = {
    {"_font_English", &L::_font_English},
    {"_font_English_Dynamic", &L::_font_English_Dynamic},
    {"_font_Korea", &L::_font_Korea},
    {"_font_Korea_Dynamic", &L::_font_Korea_Dynamic},
    {"_font_Japan", &L::_font_Japan},
    {"_font_Japan_Dynamic", &L::_font_Japan_Dynamic},
    {"_font_Chinese", &L::_font_Chinese},
    {"_font_Chinese_Dynamic", &L::_font_Chinese_Dynamic},
    {"_font_Chinese_Traditional", &L::_font_Chinese_Traditional},
    {"_font_Spain", &L::_font_Spain},
    {"_font_Spain_Dynamic", &L::_font_Spain_Dynamic},
    {"_font_Italian", &L::_font_Italian},
    {"_font_Portuguese", &L::_font_Portuguese},
    {"_font_German", &L::_font_German},
    {"_font_French", &L::_font_French},
    {"_font_Russian", &L::_font_Russian},
    {"_font_Russian_Dynamic", &L::_font_Russian_Dynamic},
    {"_font_Vietnamese", &L::_font_Vietnamese},
    {"_font_Thai", &L::_font_Thai},
    {"_font_Indonesian", &L::_font_Indonesian},
    {"_font_NotoSans", &L::_font_NotoSans},
    {"_fontSDF_English", &L::_fontSDF_English},
    {"_fontSDF_Korea", &L::_fontSDF_Korea},
    {"_fontSDF_Japan", &L::_fontSDF_Japan},
    {"_fontSDF_Chinese", &L::_fontSDF_Chinese},
    {"_fontSDF_Chinese_Traditional", &L::_fontSDF_Chinese_Traditional},
};

constexpr int kMinPixelSize = 8;
constexpr int kMaxPixelSize = 200;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

FontValues ReadFontData(DataReader& data) {
    FontValues out;
    const std::vector<std::string> roles = data.Keys("roles");
    for (const std::string& role : roles) {
        // For a role "latin" with two families this reads roles.latin.families[0],
        // roles.latin.families[1], roles.latin.style and roles.latin.pixelSize. The values are
        // dropped; they are read here for the checks.
        const std::string at = "roles." + role;
        const size_t families = data.ArraySize(at + ".families");
        // The ok() test keeps a size that comes from an earlier failure from being reported as an
        // empty list.
        if (data.ok() && families == 0) data.Fail(at + ".families", "is empty");
        for (size_t i = 0; i < families; ++i) data.String(at + ".families[" + std::to_string(i) + "]");
        const std::string style = data.String(at + ".style");
        if (data.ok() && style != "regular" && style != "bold")
            data.Fail(at + ".style", "is not regular or bold");
        data.Int(at + ".pixelSize", kMinPixelSize, kMaxPixelSize);
    }
    const std::string defaultRole = data.String("defaultRole");
    if (data.ok() && !Contains(roles, defaultRole))
        data.Fail("defaultRole", "names the role \"" + defaultRole + "\", which roles does not have");
    for (const FontField& f : kFontFields) {
        const std::string at = std::string("fields.") + f.name;
        const std::string role = data.String(at);
        if (data.ok() && !Contains(roles, role))
            data.Fail(at, "names the role \"" + role + "\", which roles does not have");
        out.fields.push_back({f.name, f.member, role});
    }
    // Has to follow the reads above, or keys still to be read would count as unread.
    data.RejectUnread();
    return out;
}

std::string FontValues::RoleOf(std::string_view field, std::string_view fallback) const {
    // An entry with an empty role is passed over, so the fallback also covers a field whose role
    // could not be read.
    for (const Field& f : fields)
        if (f.name == field && !f.role.empty()) return f.role;
    return std::string(fallback);
}

void ApplyFontValues(const FontValues& fonts, LocalizationManager& loc) {
    // An empty role leaves the manager's present value in place.
    for (const FontValues::Field& f : fonts.fields)
        if (!f.role.empty()) loc.*(f.member) = f.role;
}

void ReadSoundData(DataReader& data) {
    // The paths come from the sound manager itself, so its list of records and this check cannot
    // drift apart.
    for (const std::string& at : SoundManager::RecordPaths()) {
        data.File(at + ".file", "audio");
        data.Float(at + ".seconds", 0, 3600);
    }
    data.RejectUnread();
}

}  // namespace nc
