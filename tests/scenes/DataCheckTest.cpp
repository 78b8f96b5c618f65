// The data check over a copy of the shipped assets with one file broken per case: each broken
// copy is rejected with a message naming the file and the field, and the shipped files pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/AssetCopy.h"
#include "scenes/MainScene.h"

namespace nc {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::AssetCopy;

// The path is relative to the asset root, as AssetCopy takes it and as the messages print it. A
// key missing from all languages is reported against this file.
constexpr const char* kEnglish = "localization/localizedText_en.json";

// Takes a text out of all fourteen languages.
void DropKeyEverywhere(const AssetCopy& a, const char* key) {
    // EditJson() rewrites each file under its own name, so the folder gains and loses no entries
    // while it is being walked. Dropping the key from one language alone would raise the different
    // message for a language that lacks a key.
    for (const auto& entry : fs::directory_iterator(a.Path("localization")))
        if (entry.path().extension() == ".json")
            a.EditJson("localization/" + entry.path().filename().string(), [key](Json& j) {
                Json& items = j["items"];
                // After an erase the next item slides into place i, so i steps back to meet it
                // again. At i = 0 the unsigned index wraps round and ++i brings it back to 0.
                for (size_t i = 0; i < items.size(); ++i)
                    if (items[i]["key"] == key) items.erase(i--);
            });
}

// One way to spoil a fresh copy of the assets, with the message it must cause. breakIt takes a
// const copy because the edits go to the files on disk, not to the object.
struct BrokenCase {
    const char* name;
    std::function<void(const AssetCopy&)> breakIt;
    // It may stop before a part that depends on the shipped data, such as an index that moves when
    // a file gets longer.
    const char* expected;  // the start of the message: the file, then the field
};

const BrokenCase kCases[] = {
    {"a word for a pool colour",
     [](const AssetCopy& a) {
         a.EditJson("data/pools.json", [](Json& j) { j["pools"][0]["color"] = "gold"; });
     },
     "data/pools.json: pools[0].color is not a colour"},
    {"a text pool far too tall",
     [](const AssetCopy& a) { a.EditJson("data/pools.json", [](Json& j) { j["pools"][0]["height"] = 99; }); },
     "data/pools.json: pools[0].height is out of range"},
    {"an unknown sprite name",
     [](const AssetCopy& a) {
         a.EditJson("data/pools.json", [](Json& j) { j["pools"][2]["sprite"] = "effect/no_such_picture"; });
     },
     "data/pools.json: pools[2].sprite names the sprite \"effect/no_such_picture\""},
    {"a field a pool kind does not have",
     [](const AssetCopy& a) { a.EditJson("data/pools.json", [](Json& j) { j["pools"][4]["life"] = 1.0; }); },
     "data/pools.json: pools[4].life is not read"},
    {"a broken sounds file", [](const AssetCopy& a) { a.Write("audio/sounds.json", "{broken"); },
     "audio/sounds.json: not valid JSON"},
    {"a sound clip that is not there",
     [](const AssetCopy& a) {
         // The record holds a name relative to the audio folder, so no_such.ogg is reported as
         // audio/no_such.ogg.
         a.EditJson("audio/sounds.json", [](Json& j) { j["effects"]["coin"]["file"] = "no_such.ogg"; });
     },
     "audio/sounds.json: effects.coin.file names audio/no_such.ogg"},
    {"a sound record that no one plays",
     [](const AssetCopy& a) {
         // The new record copies a valid one, so its name, which nothing asks for, is the sole
         // fault.
         a.EditJson("audio/sounds.json", [](Json& j) { j["effects"]["kazoo"] = j["effects"]["coin"]; });
     },
     "audio/sounds.json: effects.kazoo is not read"},
    {"a broken fonts file", [](const AssetCopy& a) { a.Write("data/fonts.json", "{broken"); },
     "data/fonts.json: not valid JSON"},
    {"a font field naming no role",
     [](const AssetCopy& a) {
         a.EditJson("data/fonts.json", [](Json& j) { j["fields"]["_font_Korea"] = "hangul"; });
     },
     "data/fonts.json: fields._font_Korea names the role \"hangul\""},
    {"a broken English file", [](const AssetCopy& a) { a.Write(kEnglish, "{broken"); },
     "localization/localizedText_en.json: not valid JSON"},
    {"a language file without items",
     [](const AssetCopy& a) { a.Write("localization/localizedText_th.json", R"({"texts": []})"); },
     "localization/localizedText_th.json: items is missing"},
    {"a key twice in one language",
     [](const AssetCopy& a) {
         // The copy goes to the end of the list, so its index is the old item count; the expected
         // text stops at the bracket to stay independent of that count.
         a.EditJson("localization/localizedText_de.json",
                    [](Json& j) { j["items"].push_back(j["items"][0]); });
     },
     "localization/localizedText_de.json: items["},
    {"a language missing a key",
     [](const AssetCopy& a) {
         a.EditJson("localization/localizedText_ja.json", [](Json& j) { j["items"].erase(0); });
     },
     "localization/localizedText_ja.json: items has no key"},
    {"a language with a key English lacks",
     [](const AssetCopy& a) {
         a.EditJson("localization/localizedText_ko.json", [](Json& j) {
             // As items is an array, nlohmann turns the two name-value pairs into one object and
             // appends it, which gives the shape of an ordinary text entry.
             j["items"].push_back({{"key", "EXTRA_KEY"}, {"value", "x"}});
         });
     },
     "localization/localizedText_ko.json: items["},
    {"a raw line break in a text",
     [](const AssetCopy& a) {
         // dump() writes the break as an escape, so the file stays valid JSON and the fault
         // appears only in the parsed text.
         a.EditJson("localization/localizedText_fr.json", [](Json& j) { j["items"][3]["value"] = "a\nb"; });
     },
     "localization/localizedText_fr.json: items[3].value holds a line break"},
    {"an empty text",
     [](const AssetCopy& a) {
         a.EditJson("localization/localizedText_es.json", [](Json& j) { j["items"][5]["value"] = ""; });
     },
     "localization/localizedText_es.json: items[5].value is empty"},
    {"a text key the data names but no language has",
     [](const AssetCopy& a) {
         // The edit is in upgrades.json, but the message names the English file, because that is
         // where the wanted key is absent.
         a.EditJson("data/upgrades.json", [](Json& j) { j["skills"][1]["name"] = "NO_SUCH_TEXT"; });
     },
     "localization/localizedText_en.json: items has no key \"NO_SUCH_TEXT\""},
    {"an artifact whose name no language has",
     [](const AssetCopy& a) { DropKeyEverywhere(a, "CHEST_ITEM_01"); },
     "localization/localizedText_en.json: items has no key \"CHEST_ITEM_01\", which the game asks for"},
    {"a misspelt key",
     [](const AssetCopy& a) {
         // The edit leaves two faults, a missing field and a stray one under the misspelt name.
         // The message for the missing field must come first. The value is copied before the
         // erase, which would otherwise take it away.
         a.EditJson("data/main.json", [](Json& j) {
             j["hud"]["counterTextHieght"] = j["hud"]["counterTextHeight"];
             j["hud"].erase("counterTextHeight");
         });
     },
     "data/main.json: hud.counterTextHeight is missing"},
    {"a key that nothing reads",
     [](const AssetCopy& a) {
         a.EditJson("data/main.json", [](Json& j) { j["hud"]["tapTextHeight"] = 0.36; });
     },
     "data/main.json: hud.tapTextHeight is not read"},
    {"a potion that costs nothing",
     [](const AssetCopy& a) { a.EditJson("data/main.json", [](Json& j) { j["boosts"]["priceGems"] = 0; }); },
     "data/main.json: boosts.priceGems is 0, outside 1 to"},
    {"a member written twice",
     [](const AssetCopy& a) {
         // Written as raw text because a parsed JSON object keeps one value per name, so
         // EditJson() could not produce a repeated member.
         a.Write(
             "data/settings.json",
             R"({"versionCheckUrl": "", "storePageUrl": "", "communityPageUrl": "", "storePageUrl": ""})");
     },
     "data/settings.json: the member \"storePageUrl\" is repeated"},
    {"a byte order mark",
     [](const AssetCopy& a) { a.Write("data/shop.json", "\xEF\xBB\xBF" + a.Text("data/shop.json")); },
     "data/shop.json: starts with a byte order mark"},
    {"a chest table with a stray member",
     [](const AssetCopy& a) {
         a.EditJson("data/chest_items.json", [](Json& j) { j["sea"] = Json::array(); });
     },
     "data/chest_items.json: sea is not read"},
    {"a collection picture that is not there",
     [](const AssetCopy& a) {
         a.EditJson("data/chest_items.json", [](Json& j) { j["sprites"][0] = "item/item_999"; });
     },
     "data/chest_items.json: sprites[0] names the sprite"},
    {"a mission target below the level before it",
     [](const AssetCopy& a) {
         // Targets must rise strictly from level to level, so the fourth one set to 1 breaks the
         // order and is the index reported.
         a.EditJson("data/missions.json", [](Json& j) { j["missions"][0]["targets"][3] = 1; });
     },
     "data/missions.json: missions[0].targets[3] must be above the level before it"},
    {"a mission ladder listed twice",
     [](const AssetCopy& a) {
         // The list keeps its length but now holds type 0 twice and lacks the type that stood
         // here; the repeat is what must be reported.
         a.EditJson("data/missions.json", [](Json& j) { j["missions"][1]["type"] = 0; });
     },
     "data/missions.json: missions[1].type repeats the mission type 0"},
    {"a mission ladder short of a reward",
     [](const AssetCopy& a) {
         a.EditJson("data/missions.json", [](Json& j) { j["missions"][2]["rewards"].erase(0); });
     },
     "data/missions.json: missions[2].rewards"},
    {"a mission ladder missing",
     [](const AssetCopy& a) { a.EditJson("data/missions.json", [](Json& j) { j["missions"].erase(6); }); },
     "data/missions.json: missions"},
    {"a mission paying no gems",
     [](const AssetCopy& a) {
         a.EditJson("data/missions.json", [](Json& j) { j["missions"][4]["rewards"][0] = 0; });
     },
     "data/missions.json: missions[4].rewards[0] is 0, outside 1 to"},
    {"a word for a star colour",
     [](const AssetCopy& a) {
         a.EditJson("data/missions.json", [](Json& j) { j["starColors"]["C"] = "pink"; });
     },
     "data/missions.json: starColors.C is not a colour"},
    {"a mission text no language has", [](const AssetCopy& a) { DropKeyEverywhere(a, "MISSION_NPC"); },
     "localization/localizedText_en.json: items has no key \"MISSION_NPC\", which the game asks for"},
    {"an enemy kind without a pool",
     [](const AssetCopy& a) {
         a.EditJson("data/enemies.json", [](Json& j) { j["kinds"][3]["pool"] = "NPC_99"; });
     },
     "data/enemies.json: kinds[3].pool names 'NPC_99', which is no pool of kind \"npc\""},
    {"an enemy pool that cannot grow",
     [](const AssetCopy& a) {
         // The pool is found by its name, yet the message gives its position, 28, in the shipped
         // list.
         a.EditJson("data/pools.json", [](Json& j) {
             for (Json& pool : j["pools"])
                 if (pool["name"] == "NPC_04") pool["fixed"] = true;
         });
     },
     "data/pools.json: pools[28].fixed must be false for an enemy pool"},
    {"an enemy pool whose copies area shells would miss",
     [](const AssetCopy& a) {
         a.EditJson("data/pools.json", [](Json& j) {
             for (Json& pool : j["pools"])
                 if (pool["name"] == "NPC_04") pool["name"] = "Goblin_04";
         });
         // The enemy kind is renamed along with its pool. Otherwise the check could stop at a kind
         // whose pool does not exist and never show that the name itself is refused.
         a.EditJson("data/enemies.json", [](Json& j) { j["kinds"][4]["pool"] = "Goblin_04"; });
     },
     "data/pools.json: pools[28].name must contain \"NPC\" for an enemy pool"},
    {"an enemy pool no kind takes",
     [](const AssetCopy& a) {
         // The added pool has a valid name, kind, size and flags, so what remains wrong is that no
         // enemy kind refers to it. The fault is therefore reported in enemies.json, not in
         // pools.json.
         a.EditJson("data/pools.json", [](Json& j) {
             j["pools"].push_back(
                 {{"name", "NPC_18"}, {"kind", "npc"}, {"size", 1}, {"fixed", false}, {"ui", false}});
         });
     },
     "data/enemies.json: kinds has no kind for the enemy pool 'NPC_18'"},
    {"an enemy kind too many",
     [](const AssetCopy& a) {
         a.EditJson("data/enemies.json", [](Json& j) { j["kinds"].push_back(j["kinds"][0]); });
     },
     "data/enemies.json: kinds"},
    {"an enemy dropping an artifact without a picture",
     [](const AssetCopy& a) {
         a.EditJson("data/enemies.json", [](Json& j) { j["kinds"][5]["itemID2"] = 195; });
     },
     "data/enemies.json: kinds[5].itemID2 is artifact 195, which has no picture"},
    {"an artifact dropped by four enemy kinds",
     [](const AssetCopy& a) {
         // Three kinds may share an artifact. Kinds 0 to 2 use up that allowance for artifact 40,
         // so the fourth, kinds[3], is the one named.
         a.EditJson("data/enemies.json", [](Json& j) {
             for (int k = 0; k < 4; ++k) j["kinds"][k]["itemID1"] = 40;
         });
     },
     "data/enemies.json: kinds[3].itemID1 makes artifact 40 dropped by more than 3 kinds"},
    {"an enemy short of a walking frame",
     [](const AssetCopy& a) {
         // Takes away the fourth frame. The list as a whole is then too short, so the expected
         // text names walk without an index.
         a.EditJson("data/enemies.json", [](Json& j) { j["kinds"][0]["walk"].erase(3); });
     },
     "data/enemies.json: kinds[0].walk"},
    {"a data file that nothing reads", [](const AssetCopy& a) { a.Write("data/leftover.json", "{}"); },
     "data/leftover.json: no part of the game reads this file"},
    {"a data file missing", [](const AssetCopy& a) { fs::remove(a.Path("data/screen.json")); },
     "data/screen.json: cannot be read"},
};

// The baseline for the table below: if the untouched copy failed, a broken copy could be rejected
// for a fault that was there before the edit.
TEST(DataCheck, TheShippedFilesPass) {
    AssetCopy assets;
    std::string error;
    EXPECT_TRUE(CheckGameData(error)) << error;
}

TEST(DataCheck, EachBrokenFileIsRejectedNamingItsFileAndField) {
    for (const BrokenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round, so faults do not pile up; its destructor removes the folder
        // and restores the asset root. The folder name depends on the process id alone, so two
        // copies alive at once in one process would share and delete the same folder.
        AssetCopy assets;
        c.breakIt(assets);
        std::string error;
        EXPECT_FALSE(CheckGameData(error));
        // rfind() with position 0 can match at the very start alone, so this is a prefix test: 0
        // when the message begins with the expected text, npos otherwise.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace nc
