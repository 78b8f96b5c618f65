// data/taco.json and data/tutorial.json under the data check, each broken in one way, and a game
// started with either broken: no taco comes, the guide's steps still move on without its hints.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameRecord.h"
#include "field/TacoManager.h"
#include "flow/TutorialManager.h"
#include "platform/HeadlessHost.h"
#include "scenes/AssetCopy.h"
#include "scenes/MainScene.h"
#include "support/MainGame.h"

namespace nc {
namespace {

using Json = nlohmann::json;
using test::AssetCopy;

// Pairs one edit of a data file with the start of the message it must cause. The first test runs
// the cases through CheckGameData; the later two break a file the same way and then start a game
// on it. In each test the edit goes into an AssetCopy before anything reads the data.
struct BrokenCase {
    const char* name;
    const char* file;
    std::function<void(Json&)> breakIt;
    const char* expected;  // the start of the message: the file, then the field
};

// Each edit spoils a single field, so the message can name only that field. Erasing index 2 of the
// burst, for example, leaves the other frames valid and only their number wrong.
const BrokenCase kCases[] = {
    {"a taco frame that is not drawn", "data/taco.json", [](Json& j) { j["taco"]["idle"][1] = "taco/nope"; },
     "data/taco.json: taco.idle[1]"},
    {"a burst a frame short", "data/taco.json", [](Json& j) { j["taco"]["burst"].erase(2); },
     "data/taco.json: taco.burst"},
    {"a taco of no size", "data/taco.json",
     [](Json& j) {
         j["taco"]["size"] = Json::array({0, 1});
     },
     "data/taco.json: taco.size"},
    {"a timer of no time", "data/taco.json", [](Json& j) { j["spawnDelay"] = 0; },
     "data/taco.json: spawnDelay"},
    {"a misspelt spark", "data/taco.json",
     [](Json& j) {
         // The block is kept under the wrong key, so the message must name the missing "spark",
         // not the unknown "sparks".
         j["sparks"] = j["spark"];
         j.erase("spark");
     },
     "data/taco.json: spark"},
    {"an arrow that is not drawn", "data/tutorial.json",
     [](Json& j) { j["arrow"]["sprite"] = "tutorial/nope"; }, "data/tutorial.json: arrow.sprite"},
    {"a bob of no time", "data/tutorial.json", [](Json& j) { j["arrow"]["bobSeconds"] = 0; },
     "data/tutorial.json: arrow.bobSeconds"},
    {"a hint box without its place", "data/tutorial.json", [](Json& j) { j["hint"].erase("position"); },
     "data/tutorial.json: hint.position"},
};

TEST(VisitorGuideData, EachBrokenFileIsRejectedNamingItsFileAndField) {
    for (const BrokenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, or the breaks would pile up and an earlier one could be
        // reported instead.
        AssetCopy assets;
        assets.EditJson(c.file, c.breakIt);
        std::string error;
        EXPECT_FALSE(CheckGameData(error));
        // rfind from position 0 matches only at the very start, so this is a prefix test; the rest
        // of the message is free.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(VisitorGuideData, ABrokenTacoFileBringsNoTaco) {
    AssetCopy assets;
    assets.EditJson("data/taco.json", [](Json& j) { j["taco"]["burst"].erase(0); });
    HeadlessHost host;
    for (int i = 0; i < 9; ++i) host.store().SetInt("Chest_Level" + std::to_string(i), 1);
    ASSERT_TRUE(OpenMainScene(host));
    // Ten minutes of game time, with all nine chests at level 1.
    host.RunFor(600);
    EXPECT_EQ(host.Get<TacoManager>("TacoManager")->Taco(), nullptr);
}

TEST(VisitorGuideData, ABrokenTutorialFileStillMovesTheGuideOnWithoutItsHints) {
    AssetCopy assets;
    assets.EditJson("data/tutorial.json", [](Json& j) { j["arrow"].erase("size"); });
    HeadlessHost host;
    ASSERT_TRUE(OpenMainScene(host));
    host.RunFor(3.5);
    auto* tutorial = host.Get<TutorialManager>("TutorialManager");
    // No alert box was built, yet the step below is reached both in memory and in the store.
    EXPECT_EQ(tutorial->_msgBox_Alert, nullptr);
    EXPECT_EQ(tutorial->_tutorialStep, TutorialManager::kStepFirstHint);
    EXPECT_EQ(host.store().GetInt("TutorialStep"), TutorialManager::kStepFirstHint);
}

}  // namespace
}  // namespace nc
