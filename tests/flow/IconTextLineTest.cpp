// An icon and its amount centred together on their line, whatever the amount's length.
#include <gtest/gtest.h>

#include <string>

#include "flow/IconTextLine.h"
#include "platform/HeadlessHost.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"

namespace nc {
namespace {

TEST(IconTextLine, EstimatedWidthsGrowWithTheTextAndIgnoreMarkUp) {
    const float h = 0.36f;
    // No text must give exactly zero, because the layout below also has to centre an icon whose
    // amount is empty.
    EXPECT_EQ(IconTextLine::EstimateWidth("", h), 0.0f);
    EXPECT_LT(IconTextLine::EstimateWidth("6,480", h), IconTextLine::EstimateWidth("64,800", h));
    EXPECT_LT(IconTextLine::EstimateWidth("1,111", h), IconTextLine::EstimateWidth("11111", h))
        << "a comma is narrower than a digit";
    EXPECT_FLOAT_EQ(IconTextLine::EstimateWidth("<color=red>x180</color>", h),
                    IconTextLine::EstimateWidth("x180", h));
    // The width is proportional to the font height, so one set of letter widths serves every size.
    EXPECT_FLOAT_EQ(IconTextLine::EstimateWidth("x180", 2 * h), 2 * IconTextLine::EstimateWidth("x180", h));
    // "6,480" at 0.36 is drawn about 0.6 wide in the game's font.
    EXPECT_NEAR(IconTextLine::EstimateWidth("6,480", h), 0.65f, 0.1f);
}

struct Line : ::testing::Test {
    HeadlessHost host;
    IconTextLine* line = nullptr;
    UIRect* icon = nullptr;
    TextLabel* label = nullptr;

    void SetUp() override {
        host.world().RegisterScene("line", [this](World& w) {
            GameObject* o = w.CreateObject("Line");
            // The line stands away from the origin, so a layout that confused world and local
            // positions would miss the centre checks, which use local ones.
            o->transform().SetPosition({0.5f, 1, 0});
            GameObject* i = w.CreateObject("Icon", o);
            icon = EnsureRect(*i, {0.54f, 0.54f});
            GameObject* t = w.CreateObject("Text", o);
            // The label's box is much wider than its text. With left alignment the text starts at
            // the box's left edge, so that edge is what has to be placed.
            EnsureRect(*t, {2.8f, 0.5f});
            label = t->AddComponent<TextLabel>();
            label->fontSize = 0.36f;
            label->alignment = TextLabel::Alignment::Left;
            line = o->AddComponent<IconTextLine>();
            line->icon = icon;
            line->label = label;
            line->gap = 0.12f;
        });
        host.Load("line");
        host.Step();
    }
    // The pair's left and right ends around the line's middle.
    float LeftEnd() { return icon->transform().localPosition().x - icon->size.x * 0.5f; }
    float TextStart() {
        return label->transform().localPosition().x -
               label->gameObject().GetComponent<UIRect>()->size.x * 0.5f;
    }
    // The end of the text comes from the estimated width and not from the box, whose right edge
    // lies far beyond a short amount.
    float RightEnd() { return TextStart() + IconTextLine::EstimateWidth(label->text, label->fontSize); }
};

TEST_F(Line, ThePairIsCentredWithItsGapAndFollowsANewAmount) {
    // With an empty amount the gap remains: icon and gap take 0.54 + 0.12 = 0.66, so the ends lie
    // at -0.33 and 0.33.
    for (const char* amount : {"6,480", "x180", "1,234,567,890", ""}) {
        SCOPED_TRACE(std::string("'") + amount + "'");
        label->text = amount;
        // The layout follows the label during a step, so each new text needs one before it is
        // measured.
        host.Step();
        // Ends at equal distances on both sides of the middle add up to zero.
        EXPECT_NEAR(LeftEnd() + RightEnd(), 0.0f, 1e-5f) << "centred on the line";
        EXPECT_NEAR(TextStart() - (LeftEnd() + icon->size.x), 0.12f, 1e-5f) << "the gap";
        EXPECT_NEAR(icon->transform().localPosition().y, 0.0f, 1e-6f) << "on its line";
    }
    label->text = "6,480";
    host.Step();
    const float shortLeft = LeftEnd();
    label->text = "64,800,000";
    host.Step();
    EXPECT_LT(LeftEnd(), shortLeft) << "a longer amount pushes the icon out";
}

}  // namespace
}  // namespace nc
