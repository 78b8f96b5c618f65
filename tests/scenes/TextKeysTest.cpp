// Every text key the game's code names is in every language: the keys are gathered from the
// sources (quoted names like "UI_BUTTON_OK"; "CHEST_ITEM_" is the start of numbered keys) and
// handed to the same language check that --check-data runs with the keys named in data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "scenes/MainScene.h"

namespace nc {
namespace {

namespace fs = std::filesystem;

// Quoted upper-case names with an underscore; store keys and the engine's environment names
// look the same but are not texts, so their files are left out.
std::set<std::string> KeysNamedInTheSources() {
    const fs::path src = fs::path(NC_ASSET_DIR).parent_path() / "src";
    const std::regex name("\"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+_?)\"");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        if (p.parent_path().filename() == "platform" ||
            p.parent_path().parent_path().filename() == "platform" || p.filename() == "PrefKeys.h")
            continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), name), end; it != end; ++it) keys.insert((*it)[1]);
    }
    return keys;
}

TEST(TextKeys, EveryKeyTheCodeNamesIsInEveryLanguage) {
    const std::set<std::string> named = KeysNamedInTheSources();
    ASSERT_GT(named.size(), 50u) << "the sources were not found under " << NC_ASSET_DIR;
    std::ifstream in(Assets::Path("localization/localizedText_en.json"));
    const nlohmann::json english = nlohmann::json::parse(in);
    std::vector<std::string> required;
    for (const std::string& key : named) {
        if (key.back() != '_') {
            required.push_back(key);
            continue;
        }
        // The start of numbered keys: at least the first of them must exist.
        bool found = false;
        for (const auto& item : english["items"])
            found = found || item["key"].get<std::string>().rfind(key, 0) == 0;
        EXPECT_TRUE(found) << "no text key starts with " << key;
    }
    std::string error;
    EXPECT_TRUE(CheckTextTables(required, error)) << error;
}

TEST(TextKeys, AKeyNoLanguageHasIsNamedWithTheEnglishFile) {
    std::string error;
    EXPECT_FALSE(CheckTextTables({"UI_BUTTON_OK", "NOT_A_TEXT_OF_THE_GAME"}, error));
    EXPECT_EQ(error,
              "localization/localizedText_en.json: items has no key \"NOT_A_TEXT_OF_THE_GAME\", which the "
              "game asks "
              "for");
}

}  // namespace
}  // namespace nc
