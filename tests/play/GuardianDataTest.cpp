// data/guardians.json and the guardians' pools under the data check, each broken in one way, and
// a game that starts with the guardian file broken: no guardians, nothing saved lost.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/PrefKeys.h"
#include "field/GuardianManager.h"
#include "platform/HeadlessHost.h"
#include "scenes/AssetCopy.h"
#include "scenes/MainScene.h"
#include "support/MainGame.h"

namespace nc {
namespace {

using Json = nlohmann::json;
using test::AssetCopy;

// Pools are looked up by name because their order in the list may change. The result is a
// reference into j, so what the caller does to it changes the document itself.
Json& PoolNamed(Json& j, const char* name) {
    for (Json& pool : j["pools"])
        if (pool["name"] == name) return pool;
    // ADD_FAILURE records the failure but does not leave the function, so something must still be
    // returned. The first pool stands in, and the test has failed whatever the edit then does to
    // it.
    ADD_FAILURE() << "no pool " << name;
    return j["pools"][0];
}

struct BrokenCase {
    const char* name;
    // Edits the parsed document in place and is handed to EditJson together with the file it
    // belongs to.
    std::function<void(Json&)> breakIt;
    const char* file;
    const char* expected;    // the start of the message: the file, then the field
    const char* field = "";  // also named in the message (a pool's place in its list varies)
};

const BrokenCase kCases[] = {
    {"an unlock price with letters", [](Json& j) { j["guardians"][2]["unlockCost"] = "4M"; },
     "data/guardians.json", "data/guardians.json: guardians[2].unlockCost"},
    {"a guardian too few", [](Json& j) { j["guardians"].erase(7); }, "data/guardians.json",
     "data/guardians.json: guardians"},
    {"a type too few", [](Json& j) { j["types"].erase(4); }, "data/guardians.json",
     "data/guardians.json: types"},
    {"a misspelt field",
     [](Json& j) {
         // The value is copied to the wrong name before the right one is erased, so only the name
         // is at fault and the message has to point at the missing fireRate.
         j["types"][0]["fireRat"] = j["types"][0]["fireRate"];
         j["types"][0].erase("fireRate");
     },
     "data/guardians.json", "data/guardians.json: types[0].fireRate"},
    {"a frame that is not drawn", [](Json& j) { j["types"][1]["idle"][0] = "guardian/no_such_pose"; },
     "data/guardians.json", "data/guardians.json: types[1].idle[0]"},
    {"no attack frames", [](Json& j) { j["types"][3]["attack"] = Json::array(); }, "data/guardians.json",
     "data/guardians.json: types[3].attack is empty"},
    {"a range of nothing", [](Json& j) { j["types"][2]["range"] = 0; }, "data/guardians.json",
     "data/guardians.json: types[2].range"},
    {"a bullet that stands still", [](Json& j) { PoolNamed(j, "Guardian_Bullet_01")["speed"] = 0; },
     "data/pools.json", "data/pools.json: pools[", "].speed"},
    {"a bullet without its trail", [](Json& j) { PoolNamed(j, "Guardian_Bullet_02").erase("tail"); },
     "data/pools.json", "data/pools.json: pools[", "].tail"},
};

TEST(GuardianData, EachBrokenFileIsRejectedNamingItsFileAndField) {
    // The asset copy is made anew in each pass, so every message comes from one broken field and
    // not from an earlier case's edit.
    for (const BrokenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        AssetCopy assets;
        assets.EditJson(c.file, c.breakIt);
        std::string error;
        EXPECT_FALSE(CheckGameData(error));
        // Searching backwards from position 0 can match only at the start: 0 means the message
        // begins with the expected text, npos that it does not.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        // The pool cases stop their prefix at "pools[" and look for the rest, such as "].speed",
        // here, which leaves the index between them free.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST(GuardianData, ABrokenGuardianFileLeavesTheFieldWithoutGuardiansAndTheSavedOnesAlone) {
    AssetCopy assets;
    assets.EditJson("data/guardians.json", [](Json& j) { j["types"].erase(4); });
    HeadlessHost host;
    // Time left in the save is what brings a guardian back at the start, so with an intact file
    // guardian 0 would be standing on the field here.
    host.store().SetInt("Guardian_Unlock0", 1);
    host.store().SetInt("Guardian_ShowTime0", 500);
    ASSERT_TRUE(OpenMainScene(host));
    host.RunFor(2.0);
    EXPECT_EQ(host.Get<GuardianManager>("GuardianManager")->Get_Guardian(0), nullptr);
    // Quitting comes before the store is read because the game also saves as it closes, and that
    // save must not write over the guardian's 500 seconds.
    host.Quit();
    EXPECT_EQ(host.store().GetInt("Guardian_ShowTime0"), 500) << "kept for when the file is mended";
    EXPECT_EQ(host.store().GetInt("Guardian_Unlock0"), 1);
}

}  // namespace
}  // namespace nc
