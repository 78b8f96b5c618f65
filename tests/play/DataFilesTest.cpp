// The shipped data files pass their check, and a broken value is reported with its file and
// field.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "scenes/DataReader.h"
#include "scenes/MainScene.h"

namespace nc {
namespace {

// Checks the data files at two levels. In process, CheckGameData runs over the assets in use, and
// a DataReader is given small JSON texts so that its messages can be compared. Out of process, a
// test copies the asset folder, damages one file in the copy and runs the real executable over it,
// then judges the exit code and standard error. The damage is done to the copy alone, which the
// test removes at its end.
TEST(DataFiles, ShippedFilesPassTheirCheck) {
    std::string error;
    EXPECT_TRUE(CheckGameData(error)) << error;
}

TEST(DataFiles, ProblemsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;  // the start of the message
    };
    const Case cases[] = {
        {R"({"a": {}})", "data/x.json: a.b is missing"},
        {R"({"a": {"b": "7"}})", "data/x.json: a.b is not an integer"},
        {R"({"a": {"b": 700}})", "data/x.json: a.b is 700, outside 0 to 399"},
        {R"({"list": [1, 2]})", "data/x.json: list has 2 entries, expected 9"},
        {R"({"c": "#12345"})", "data/x.json: c is not a colour"},
        {R"({"d": "12a"})", "data/x.json: d is not a string of decimal digits"},
        {R"({"v": [1]})", "data/x.json: v is not [x, y] or [x, y, z]"},
    };
    // The key found in a case's JSON picks the reader call, so the three cases with "a" all go
    // through Int with the range 0 to 399: a missing value, text instead of a number, and 700,
    // which is too large.
    for (const Case& c : cases) {
        DataReader r(nlohmann::json::parse(c.json), "data/x.json");
        std::string_view json = c.json;
        if (json.find("\"a\"") != std::string_view::npos) r.Int("a.b", 0, 399);
        if (json.find("list") != std::string_view::npos) r.ArraySize("list", 9);
        if (json.find("\"c\"") != std::string_view::npos) r.ColorHex("c");
        if (json.find("\"d\"") != std::string_view::npos) r.Digits("d");
        if (json.find("\"v\"") != std::string_view::npos) r.Vec("v");
        ASSERT_FALSE(r.ok()) << c.json;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with the expected text. What follows it is left open.
        EXPECT_EQ(r.error().rfind(c.expected, 0), 0u) << r.error();
    }
}

TEST(DataFiles, ThePathReachesIntoArraysAndOnlyTheFirstProblemIsKept) {
    DataReader r(nlohmann::json::parse(R"({"slots": [{"type": 1}, {"type": "x"}, {}]})"), "data/m.json");
    EXPECT_EQ(r.Int("slots[0].type", 0, 2), 1);
    EXPECT_TRUE(r.ok());
    r.Int("slots[1].type", 0, 2);
    // The third slot has no type at all, which is a second problem. The error must still name
    // slots[1], so a later failure does not overwrite the first.
    r.Int("slots[2].type", 0, 2);
    EXPECT_EQ(r.error(), "data/m.json: slots[1].type is not an integer");
}

struct GameRun {
    int exitCode = -1;
    std::string err;
};

// The game over another asset folder, as a player would start it; only its standard error kept.
GameRun RunGameOver(const std::filesystem::path& assets, const std::string& args) {
    // The assignment in front of the command holds for this one run. The order of the redirections
    // matters: standard error is joined to the pipe first, then standard output alone goes to
    // /dev/null. The other way round both would be lost.
    const std::string cmd =
        "NINECHESTS_ASSETS='" + assets.string() + "' " + NC_EXECUTABLE + " " + args + " 2>&1 >/dev/null";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.err.append(buf.data(), n);
    const int status = pclose(p);
    // A run ended by a signal has no exit status and gives -1, the same as one that could not be
    // started.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path CopyOfTheAssets(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("nc-assets-") + tag + "-" + std::to_string(::getpid()));
    // A copy left by an earlier process with the same id has to go first, since the recursive copy
    // fails on files that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(Assets::Root(), dir, std::filesystem::copy_options::recursive);
    return dir;
}

void EditPool(const std::filesystem::path& assets, const char* field, nlohmann::json value) {
    const auto file = assets / "data/pools.json";
    nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
    j["pools"][0][field] = std::move(value);
    // The unnamed stream is closed at the end of this statement, so the edited file is complete on
    // disk before a test starts the game over it.
    std::ofstream(file, std::ios::trunc) << j.dump(2);
}

TEST(DataFiles, TheGameWithABrokenDataFileSaysWhatIsWrongAndDoesNotStart) {
    const auto assets = CopyOfTheAssets("broken");
    EditPool(assets, "color", "gold");
    for (const char* args : {"--headless --seconds 5", "--check-data"}) {
        SCOPED_TRACE(args);
        const GameRun r = RunGameOver(assets, args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find("data/pools.json: pools[0].color is not a colour"), std::string::npos) << r.err;
    }
    std::filesystem::remove_all(assets);
}

TEST(DataFiles, ABrokenLanguageFileFailsTheCheckButTheGameFallsBackToEnglish) {
    const auto assets = CopyOfTheAssets("language");
    std::ofstream(assets / "localization/localizedText_de.json", std::ios::trunc) << "{broken";
    const GameRun check = RunGameOver(assets, "--check-data");
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find("localization/localizedText_de.json: not valid JSON"), std::string::npos)
        << check.err;
    // The same broken file is now met by a game asked to run in that language: it exits with 0 but
    // still names the file on standard error.
    const GameRun game = RunGameOver(assets, "--headless --seconds 2 --lang German");
    EXPECT_EQ(game.exitCode, 0) << game.err;
    EXPECT_NE(game.err.find("localizedText_de.json"), std::string::npos) << game.err;
    std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace nc
