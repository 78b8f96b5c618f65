// The data reader's own rules: members nothing read, sprites and files that must exist, text keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/DataReader.h"

namespace nc {
namespace {

using Json = nlohmann::json;

// Two members are left unread here, a.c and list[1].y, and error() holds just the first of them.
// The _comment member is not read either, yet it is not reported.
TEST(DataReader, MembersNothingReadAreReportedInFileOrder) {
    DataReader r(
        Json::parse(R"({"_comment": "notes", "a": {"b": 1, "c": 2}, "list": [{"x": 1}, {"x": 2, "y": 3}]})"),
        "data/t.json");
    r.Int("a.b");
    r.ArraySize("list");
    r.Int("list[0].x");
    r.Int("list[1].x");
    r.RejectUnread();
    EXPECT_EQ(r.error(), "data/t.json: a.c is not read by the game (a misspelt or left-over key?)");

    // An element of which nothing was read is named as a whole, so the error says list[1] and not
    // list[1].x. Consume takes in everything below table, while ArraySize leaves the elements to
    // be read.
    DataReader whole(
        Json::parse(R"({"v": [1, 2], "table": {"deep": [1]}, "list": [{"x": 1}, {"x": 2, "y": 3}]})"),
        "data/t.json");
    whole.Vec("v");
    whole.Consume("table");
    whole.ArraySize("list");
    whole.Int("list[0].x");
    whole.RejectUnread();
    EXPECT_EQ(whole.error(), "data/t.json: list[1] is not read by the game (a misspelt or left-over key?)");
}

TEST(DataReader, SpritesAndFilesMustExistInTheAssetFolder) {
    DataReader r(Json::parse(R"({"good": "ui/gem", "bad": "ui/no_such_picture", "clip": "coin.ogg"})"),
                 "data/t.json");
    // Both good names are read first and ok() is checked before the bad one, so the error below
    // can only come from the missing sprite.
    EXPECT_EQ(r.Sprite("good"), "ui/gem");
    EXPECT_EQ(r.File("clip", "audio"), "coin.ogg");
    EXPECT_TRUE(r.ok()) << r.error();
    r.Sprite("bad");
    // rfind with position 0 tests only the start of the message, so its ending may change freely.
    EXPECT_EQ(r.error().rfind("data/t.json: bad names the sprite \"ui/no_such_picture\"", 0), 0u)
        << r.error();
}

TEST(DataReader, TextKeysNamedInDataAreKeptForTheLanguageCheck) {
    DataReader r(Json::parse(R"({"entries": [{"title": "SHOP_TITLE_INVEN"}, {"title": "MAP_TEXT1"}]})"),
                 "data/t.json");
    // The keys come back in the order they were read.
    r.ArraySize("entries");
    r.TextKey("entries[0].title");
    r.TextKey("entries[1].title");
    EXPECT_EQ(r.textKeys(), (std::vector<std::string>{"SHOP_TITLE_INVEN", "MAP_TEXT1"}));
}

}  // namespace
}  // namespace nc
