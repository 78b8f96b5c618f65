// The data check: every file the game loads, read by the same functions its builders call, so
// that the check cannot drift from what the game reads. Also run before every start, so that a
// broken file stops the game with its file and field instead of a half-built scene.
#include <set>
#include <string>
#include <vector>

#include "economy/ChestData.h"
#include "platform/Assets.h"
#include "scenes/AdsData.h"
#include "scenes/BirdField.h"
#include "scenes/DataReader.h"
#include "scenes/EnemyField.h"
#include "scenes/GuardianWindow.h"
#include "scenes/MainData.h"
#include "scenes/MainScene.h"
#include "scenes/Pools.h"
#include "scenes/ProgressionScreens.h"
#include "scenes/SettingsWindows.h"
#include "scenes/StartData.h"
#include "scenes/TacoField.h"
#include "scenes/TextStyles.h"
#include "scenes/TutorialScreen.h"
#include "services/LanguageChoice.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

struct DataFile {
    const char* file;
    void (*read)(DataReader&);
};

const DataFile kDataFiles[] = {
    {kSettingsDataFile, [](DataReader& d) { ReadSettingsData(d); }},
    {kFontDataFile, [](DataReader& d) { ReadFontData(d); }},
    {SoundManager::SOUNDS_FILE.data(), ReadSoundData},
    {kMainDataFile,
     [](DataReader& d) {
         MainValues v;
         ReadMainData(d, v);
     }},
    {kPoolDataFile, [](DataReader& d) { ReadPoolData(d); }},
    {kTextStyleDataFile, [](DataReader& d) { ReadTextStyleData(d); }},
    {kChestItemDataFile,
     [](DataReader& d) {
         ChestData probe;
         ReadChestItemData(d, probe);
     }},
    {kEnemyDataFile, CheckEnemyData},
    {kScreenDataFile, CheckScreenData},
    {kUpgradeDataFile, CheckUpgradeData},
    {kMapDataFile, CheckMapData},
    {kShopDataFile, CheckShopData},
    {kCollectionDataFile, CheckCollectionData},
    {kMissionDataFile, CheckMissionData},
    {kGuardianDataFile, CheckGuardianData},
    {kBirdDataFile, CheckBirdData},
    {kAdsDataFile, CheckAdsData},
    {kTacoDataFile, CheckTacoData},
    {kTutorialDataFile, CheckTutorialData},
};

// The first code point of text at i (advancing i); the text is valid UTF-8, as the parser checked.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    ++i;
    for (; extra > 0 && i < text.size(); --extra, ++i) cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

// What is wrong with a text of a language file, or empty. A line break is written as the two
// characters backslash and n, which the game turns into a break; a real one is a mistake.
std::string TextProblem(const std::string& text) {
    if (text.empty()) return "is empty";
    bool onlySpace = true;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            return cp == '\n' || cp == '\r' ? "holds a line break (write it as backslash and n)"
                                            : "holds the control character " + std::to_string(cp);
        if (cp == 0x2028 || cp == 0x2029) return "holds a line or paragraph separator";
        if (cp == 0xFEFF) return "holds a byte order mark";
        if (cp != ' ' && cp != 0xA0 && cp != 0x3000) onlySpace = false;
    }
    return onlySpace ? "is only spaces" : "";
}

// One language file: its keys in file order; problems stay in the reader.
std::vector<std::string> ReadLanguageFile(DataReader& data) {
    std::vector<std::string> keys;
    const size_t n = data.ArraySize("items");
    if (data.ok() && n == 0) data.Fail("items", "is empty");
    std::set<std::string> seen;
    for (size_t i = 0; i < n && data.ok(); ++i) {
        const std::string at = "items[" + std::to_string(i) + "]";
        const std::string key = data.String(at + ".key");
        const std::string value = data.String(at + ".value", true);
        if (!data.ok()) break;
        if (std::string p = TextProblem(key); !p.empty()) data.Fail(at + ".key", p);
        if (std::string p = TextProblem(value); !p.empty()) data.Fail(at + ".value", p);
        if (!seen.insert(key).second) data.Fail(at + ".key", "repeats the key \"" + key + "\"");
        keys.push_back(key);
    }
    data.RejectUnread();
    return keys;
}

bool Report(const DataReader& data, std::string& error) {
    if (data.ok()) return true;
    error = data.error();
    return false;
}

}  // namespace

bool CheckTextTables(const std::vector<std::string>& requiredKeys, std::string& error) {
    const std::string folder = std::string(LocalizationManager::LOCALIZATION_FOLDER) + "/";
    std::set<std::string> reference;
    std::string referenceFile;
    for (const std::string& file : LocalizationFiles()) {
        DataReader data(folder + file);
        const std::vector<std::string> keys = ReadLanguageFile(data);
        if (!Report(data, error)) return false;
        const std::set<std::string> set(keys.begin(), keys.end());
        if (referenceFile.empty()) {
            reference = set;
            referenceFile = data.fileName();
            for (const std::string& key : requiredKeys)
                if (!set.count(key)) {
                    error = data.fileName() + ": items has no key \"" + key + "\", which the game asks for";
                    return false;
                }
            continue;
        }
        for (const std::string& key : reference)
            if (!set.count(key)) {
                error =
                    data.fileName() + ": items has no key \"" + key + "\", which " + referenceFile + " has";
                return false;
            }
        for (size_t i = 0; i < keys.size(); ++i)
            if (!reference.count(keys[i])) {
                error = data.fileName() + ": items[" + std::to_string(i) + "].key \"" + keys[i] +
                        "\" is not in " + referenceFile;
                return false;
            }
    }
    return true;
}

bool CheckGameData(std::string& error, std::string* textProblem) {
    std::set<std::string> checked;
    std::vector<std::string> textKeys;
    for (const DataFile& f : kDataFiles) {
        DataReader data(f.file);
        f.read(data);
        if (!Report(data, error)) return false;
        checked.insert(f.file);
        textKeys.insert(textKeys.end(), data.textKeys().begin(), data.textKeys().end());
    }
    // A table that no builder reads is left over or misnamed.
    for (const std::string& name : Assets::ListFiles("data"))
        if (name[0] != '.' && !checked.count("data/" + name)) {
            error = "data/" + name + ": no part of the game reads this file (misnamed or left over?)";
            return false;
        }
    if (!textProblem) return CheckTextTables(textKeys, error);
    CheckTextTables(textKeys, *textProblem);
    return true;
}

}  // namespace nc
