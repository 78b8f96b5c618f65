// The shipped data files pass their check, and a broken value is reported with its file and
// field.
#include <gtest/gtest.h>

#include "scenes/DataReader.h"
#include "scenes/MainScene.h"

namespace nc {
namespace {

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
    for (const Case& c : cases) {
        DataReader r(nlohmann::json::parse(c.json), "data/x.json");
        std::string_view json = c.json;
        if (json.find("\"a\"") != std::string_view::npos) r.Int("a.b", 0, 399);
        if (json.find("list") != std::string_view::npos) r.ArraySize("list", 9);
        if (json.find("\"c\"") != std::string_view::npos) r.ColorHex("c");
        if (json.find("\"d\"") != std::string_view::npos) r.Digits("d");
        if (json.find("\"v\"") != std::string_view::npos) r.Vec("v");
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_EQ(r.error().rfind(c.expected, 0), 0u) << r.error();
    }
}

TEST(DataFiles, ThePathReachesIntoArraysAndOnlyTheFirstProblemIsKept) {
    DataReader r(nlohmann::json::parse(R"({"slots": [{"type": 1}, {"type": "x"}, {}]})"), "data/m.json");
    EXPECT_EQ(r.Int("slots[0].type", 0, 2), 1);
    EXPECT_TRUE(r.ok());
    r.Int("slots[1].type", 0, 2);
    r.Int("slots[2].type", 0, 2);
    EXPECT_EQ(r.error(), "data/m.json: slots[1].type is not an integer");
}

}  // namespace
}  // namespace nc
