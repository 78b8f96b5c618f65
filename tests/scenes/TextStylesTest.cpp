// The text style table: what it reads, what it refuses, and which labels of a scene it styles.
#include "scenes/TextStyles.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {
namespace {

using Json = nlohmann::json;

// A small valid table that the tests below load or break. It is parsed anew on each call, so a
// case that changes its copy leaves the next one intact.
Json Table() {
    return Json::parse(R"({
      "styles": {
        "amount": {"bold": true, "outline": 0.1, "outlineColor": "#102030FF", "shadow": [0.02, 0.06],
                   "shadowColor": "#00000080"},
        "caption": {"bold": false, "outline": 0.05, "outlineColor": "#000000C0", "shadow": [0, 0],
                    "shadowColor": "#00000000"}
      },
      "captions": "caption",
      "labels": {"Tap": "amount", "Popup/Text_01": "amount"}
    })");
}

// Reads the real data file, unlike the tests below, which pass their JSON in directly.
TEST(TextStyles, TheShippedTableReadsCleanly) {
    DataReader data(kTextStyleDataFile);
    const TextStyleValues values = ReadTextStyleData(data);
    EXPECT_TRUE(data.ok()) << data.error();
    EXPECT_FALSE(values.styles.empty());
}

TEST(TextStyles, BrokenTablesNameTheFieldAndStyleNothing) {
    struct Case {
        const char* path;  // JSON pointer of the value replaced
        Json value;
        const char* field;
    };
    // Each row makes one change to the valid table: an unknown style name, a number out of range,
    // a colour not in # form or an extra key.
    const Case cases[] = {
        {"/captions", "no_such_style", "captions"},
        {"/labels/Tap", "no_such_style", "labels.Tap"},
        {"/styles/amount/outline", 0.9, "styles.amount.outline"},
        {"/styles/amount/outlineColor", "black", "styles.amount.outlineColor"},
        {"/styles/amount/shadow", Json::array({0.0, 2.0}), "styles.amount.shadow"},
        {"/styles/amount/glow", 1, "styles.amount.glow"},  // a key nothing reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Json table = Table();
        // The pointer replaces a value that exists and adds one that doesn't, which is how glow
        // gets into the amount style.
        table[Json::json_pointer(c.path)] = c.value;
        DataReader data(table, "data/text_styles.json");
        const TextStyleValues values = ReadTextStyleData(data);
        EXPECT_NE(data.error().find(c.field), std::string::npos) << data.error();
        // One bad field empties the whole result: the caption style is dropped too, although no
        // row touches it.
        EXPECT_TRUE(values.styles.empty());
    }
}

TEST(TextStyles, LabelsAreStyledByNameByParentAndNameAndAsButtonCaptions) {
    DataReader data(Table(), "data/text_styles.json");
    const TextStyleValues values = ReadTextStyleData(data);
    ASSERT_TRUE(data.ok()) << data.error();

    World world;
    auto label = [&](const char* name, GameObject* parent) {
        GameObject* o = world.CreateObject(name, parent);
        return o->AddComponent<TextLabel>();
    };
    TextLabel* tap = label("Tap", nullptr);
    // Two labels share the name Text_01, so only the parent in "Popup/Text_01" can tell them
    // apart.
    TextLabel* popupText = label("Text_01", world.CreateObject("Popup"));
    TextLabel* otherText = label("Text_01", world.CreateObject("Window"));
    GameObject* button = world.CreateObject("Button_Buy");
    button->AddComponent<Button>();
    TextLabel* caption = label("Text", button);
    TextLabel* note = label("Desc", button);                  // a note a button holds is no caption
    GameObject* copy = world.Instantiate(tap->gameObject());  // "Tap(Clone)"
    // The styles go to the labels that exist at this moment, so every object, the copy included,
    // has to be made first.
    ApplyTextStyles(world, values);

    EXPECT_TRUE(tap->bold);
    EXPECT_FLOAT_EQ(tap->outlineWidth, 0.1f);
    // The hex pairs 10, 20, 30 and FF are 16, 32, 48 and 255, each divided by 255.
    EXPECT_EQ(tap->outlineColor, (Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
    EXPECT_FLOAT_EQ(tap->shadowOffset.y, 0.06f);
    EXPECT_TRUE(copy->GetComponent<TextLabel>()->bold);
    EXPECT_TRUE(popupText->bold);
    EXPECT_FALSE(otherText->bold);
    EXPECT_FLOAT_EQ(otherText->outlineWidth, 0);
    // An unstyled label isn't bold either, as otherText shows, so it is the outline of 0.05 that
    // proves the caption style arrived.
    EXPECT_FALSE(caption->bold);
    EXPECT_FLOAT_EQ(caption->outlineWidth, 0.05f);
    EXPECT_FLOAT_EQ(note->outlineWidth, 0);
}

}  // namespace
}  // namespace nc
