/*
 * Drives the UI widgets through simulated pointer input and direct calls, then checks the state
 * they report and the callbacks they fire. The fixtures turn world positions into screen
 * positions, queue one input event and advance the world by one frame, so a gesture is a chain of
 * such steps. Scroll tests build on the same helpers with a ready-made list. Tests of pure value
 * rules, such as clamping, listener dispatch, alpha and rich text parsing, skip the pointer and
 * call the widget code directly.
 */
#include "platform/Widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"

namespace nc {
namespace {

// Fixed step for every tick, so runs do not depend on real time: 60 ticks make one simulated
// second.
constexpr float kFrame = 1.0f / 60.0f;

struct WidgetFixture : ::testing::Test {
    World world;

    // Tests state positions in world units, the same units as the rects, and go through the camera
    // so no screen resolution is assumed.
    Vector2 Screen(Vector3 p) { return world.camera().WorldToScreenPoint(p); }
    // Queuing alone has no effect on the widgets until the tick that follows. Press, Move and
    // Release each spend exactly one frame and pass the same first argument, so together they form
    // one gesture.
    void Press(Vector3 p) {
        world.input().QueuePress(0, Screen(p));
        world.Tick(kFrame);
    }
    void Move(Vector3 p) {
        world.input().QueueMove(0, Screen(p));
        world.Tick(kFrame);
    }
    void Release(Vector3 p) {
        world.input().QueueRelease(0, Screen(p));
        world.Tick(kFrame);
    }
    // Takes two frames, with no move event in between even when the release point differs from the
    // press point.
    void Tap(Vector3 p, Vector3 releaseAt) {
        Press(p);
        Release(releaseAt);
    }
    void Tap(Vector3 p) { Tap(p, p); }

    // The rect is added before the widget so the size given here is the one in force; a later
    // EnsureRect on the same object would keep it.
    template <class W>
    W* MakeWidget(const char* name, Vector2 size, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        EnsureRect(*o, size);
        return o->AddComponent<W>();
    }
};

// --- button -----------------------------------------------------------------------------

TEST_F(WidgetFixture, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    // The button is 2 by 1 around the origin, so a release at (0.5, 0.2) is still over it while
    // one at y = 2 is well past its top edge at 0.5.
    struct Case {
        const char* name;
        bool interactable;
        int blockingGroupLevel;  // 0 none, 1 on the button, 2 parent, 3 grandparent
        bool groupEnabled;
        Vector3 releaseAt;
        int clicks;
    } cases[] = {
        {"plain", true, 0, true, {0.5f, 0.2f, 0}, 1},
        {"not interactable", false, 0, true, {0, 0, 0}, 0},
        {"own group off", true, 1, true, {0, 0, 0}, 0},
        {"parent group off", true, 2, true, {0, 0, 0}, 0},
        {"grandparent group off", true, 3, true, {0, 0, 0}, 0},
        {"disabled group does not block", true, 2, false, {0, 0, 0}, 1},
        {"released off the button", true, 0, true, {0, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* top = world.CreateObject("Canvas");
        GameObject* window = world.CreateObject("Window", top);
        auto* button = MakeWidget<Button>("Button", {2, 1}, window);
        button->interactable = c.interactable;
        if (c.blockingGroupLevel > 0) {
            // Picks the object that carries the group: level 1 is the button itself, 2 the window,
            // 3 the canvas. One blocking group anywhere on that chain must stop the click, unless
            // the group is disabled.
            GameObject* holder = c.blockingGroupLevel == 1   ? &button->gameObject()
                                 : c.blockingGroupLevel == 2 ? window
                                                             : top;
            auto* group = holder->AddComponent<CanvasGroup>();
            group->interactable = false;
            group->SetEnabled(c.groupEnabled);
        }
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        Tap({0, 0, 0}, c.releaseAt);
        EXPECT_EQ(clicks, c.clicks);
        // Every case puts its button at the origin, so the whole tree goes before the next case; a
        // leftover button would lie under the same tap.
        world.Destroy(top);
    }
}

TEST_F(WidgetFixture, ButtonIsPressedWhileHeldOverItAndTintsAccordingly) {
    auto* button = MakeWidget<Button>("Button", {2, 1});
    EXPECT_EQ(button->currentColor(), button->normalColor);
    Press({0, 0, 0});
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->currentColor(), button->pressedColor);
    // The finger is still down here: leaving the rect is enough to end the pressed state, without
    // waiting for the release.
    Move({0, 3, 0});  // slides off
    EXPECT_FALSE(button->pressed());
    Release({0, 3, 0});
    button->interactable = false;
    // Read with no tick after the flag changed, so the tint has to follow interactable at once.
    EXPECT_EQ(button->currentColor(), button->disabledColor);
    Press({0, 0, 0});
    EXPECT_FALSE(button->pressed());
    Release({0, 0, 0});
}

// Click() needs no pointer but still respects state: the first call counts, the second, on an
// inactive object, does not, which leaves a total of 1.
TEST_F(WidgetFixture, ProgrammaticClickFollowsTheSameRules) {
    auto* button = MakeWidget<Button>("Button", {2, 1});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->Click();
    button->gameObject().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

// --- scroll view ------------------------------------------------------------------------

// A viewport 2 units tall at the origin over a list 6 units tall, with one button at the top
// and one far below the viewport.
struct ScrollFixture : WidgetFixture {
    ScrollView* scroll = nullptr;
    GameObject* content = nullptr;
    Button* top = nullptr;
    Button* below = nullptr;
    int topClicks = 0, belowClicks = 0;

    void SetUp() override {
        GameObject* view = world.CreateObject("List");
        // The viewport spans y from -1 to 1. Top covers 0.45 to 0.95 and is visible; Below covers
        // -3.75 to -3.25 and is not.
        EnsureRect(*view, {2, 2});
        content = world.CreateObject("Content", view);
        top = MakeWidget<Button>("Top", {1.8f, 0.5f}, content);
        top->transform().SetLocalPosition({0, 0.7f, 0});
        top->onClick.AddListener([this] { ++topClicks; });
        below = MakeWidget<Button>("Below", {1.8f, 0.5f}, content);
        below->transform().SetLocalPosition({0, -3.5f, 0});
        below->onClick.AddListener([this] { ++belowClicks; });
        scroll = view->AddComponent<ScrollView>();
        scroll->content = content;
        // Content of 6 in a viewport of 2 leaves 4 units of scroll travel.
        scroll->contentHeight = 6;
        world.Tick(kFrame);
    }
};

TEST_F(ScrollFixture, DraggingMovesTheListWithTheFingerWithinItsEnds) {
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 4.0f);
    Press({0, -0.5f, 0});
    Move({0, 0.0f, 0});
    Move({0, 0.5f, 0});
    EXPECT_TRUE(scroll->dragging());
    // The finger rose from -0.5 to 0.5, so the offset is the full 1.0, including the travel made
    // before the drag was recognised. A positive offset moves the content up by the same amount.
    EXPECT_NEAR(scroll->offset(), 1.0f, 1e-3f);
    EXPECT_NEAR(content->transform().localPosition().y, 1.0f, 1e-3f);
    // Dragging down past the top stops at the top.
    Move({0, -0.9f, 0});
    // From offset 1.0 the finger drops 1.4 units, which would give -0.4; the offset is held at 0.
    EXPECT_NEAR(scroll->offset(), 0.0f, 1e-3f);
    Release({0, -0.9f, 0});
    for (int i = 0; i < 10; ++i) Move({0, 0.9f, 0});  // no finger down: nothing moves
    EXPECT_NEAR(scroll->offset(), 0.0f, 1e-3f);
    // SetOffset clamps immediately, with no tick needed: 100 becomes the maximum of 4.
    scroll->SetOffset(100);
    EXPECT_FLOAT_EQ(scroll->offset(), 4.0f);
}

TEST_F(ScrollFixture, AFlickCoastsSlowsAndStops) {
    Press({0, -0.9f, 0});
    // Steps of 0.2 per frame build up speed. The drag covers roughly 1.6 to 1.8 of the 4 units,
    // which leaves room to coast before the end of the list.
    for (float y = -0.7f; y <= 0.9f; y += 0.2f) Move({0, y, 0});
    // Taken before Release, because Release itself advances a frame and the coasting may already
    // show in it.
    const float atRelease = scroll->offset();
    Release({0, 0.9f, 0});
    for (int i = 0; i < 20; ++i) world.Tick(kFrame);
    const float coasted = scroll->offset();
    EXPECT_GT(coasted, atRelease);
    // Ten simulated seconds for the list to come to rest; the further second below must then leave
    // the offset unchanged.
    for (int i = 0; i < 600; ++i) world.Tick(kFrame);
    const float settled = scroll->offset();
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    EXPECT_FLOAT_EQ(scroll->offset(), settled);
    EXPECT_LE(settled, scroll->maxOffset());
}

// Three gestures on the same button: a plain tap, a 0.05 wobble that still clicks, and a 0.5 drag
// that does not. The count therefore stops at 2.
TEST_F(ScrollFixture, ATapClicksButADragThatScrolledDoesNot) {
    Tap({0, 0.7f, 0});
    EXPECT_EQ(topClicks, 1);
    Press({0, 0.7f, 0});
    Move({0, 0.75f, 0});  // under the drag threshold: still a tap
    Release({0, 0.7f, 0});
    EXPECT_EQ(topClicks, 2);
    Press({0, 0.7f, 0});
    Move({0, 0.2f, 0});
    Move({0, 0.7f, 0});  // back over the button, but the finger scrolled
    Release({0, 0.7f, 0});
    EXPECT_EQ(topClicks, 2);
}

TEST_F(ScrollFixture, EntriesOutsideTheViewportCannotBeTouchedUntilScrolledIn) {
    // "Below" sits at y -3.5, outside the viewport; what is under the finger there is not it.
    Tap({0, -3.5f, 0});
    EXPECT_EQ(belowClicks, 0);
    // Scrolling by 3.5 lifts Below from y = -3.5 to 0, the middle of the viewport, where the next
    // tap lands.
    scroll->SetOffset(3.5f);
    world.Tick(kFrame);
    Tap({0, 0.0f, 0});
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(ScrollFixture, TheWheelScrollsTheListUnderThePointerOnly) {
    world.input().QueueWheel(Screen({0, 0, 0}), -2);  // towards the user: down the list
    world.Tick(kFrame);
    // A negative wheel amount raises the offset, by wheelStep for each unit.
    EXPECT_NEAR(scroll->offset(), 2 * scroll->wheelStep, 1e-4f);
    world.input().QueueWheel(Screen({0, 4, 0}), -2);  // over nothing of the list
    world.Tick(kFrame);
    EXPECT_NEAR(scroll->offset(), 2 * scroll->wheelStep, 1e-4f);
    // Ten steps back is more than the two scrolled so far, so the offset stops at 0 instead of
    // going negative.
    world.input().QueueWheel(Screen({0, 0, 0}), 10);
    world.Tick(kFrame);
    EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

TEST_F(ScrollFixture, APressThatBeganOutsideTheListDoesNotScrollIt) {
    GameObject* other = world.CreateObject("Other");
    // The rect is made a raycast target so that something other than the list receives the press.
    EnsureRect(*other, {1, 1})->raycastTarget = true;
    other->transform().SetLocalPosition({0, 3, 0});
    Press({0, 3, 0});
    // The finger moves up, the direction that would raise the offset from 0. A downward drag would
    // prove nothing, since the offset is already at its lower end.
    Move({0, 3.5f, 0});
    Move({0, 4, 0});
    Release({0, 4, 0});
    EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

TEST(Listeners, InvokeRunsTheCallbacksRegisteredWhenItBeganAndSurvivesAThrow) {
    Listeners<int> event;
    std::vector<int> heard;
    // Swallows the log output during the test; the previous sink is put back before the checks.
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    event.AddListener([&](int v) {
        heard.push_back(v);
        // The callback goes on using its captures after removing itself, so Invoke must keep a
        // running callback alive even when the list is emptied under it.
        event.RemoveAllListeners();
        event.AddListener([&](int w) { heard.push_back(100 + w); });
    });
    event.AddListener([](int) { throw std::runtime_error("boom"); });
    event.AddListener([&](int v) { heard.push_back(10 + v); });
    event.Invoke(1);
    event.Invoke(2);
    Log::SetSink(previous);
    // Invoke(1) still runs all three original callbacks: 1, then the throw, then 11. Invoke(2)
    // finds only the replacement, which adds 102.
    EXPECT_EQ(heard, (std::vector<int>{1, 11, 102}));
}

// --- toggle ------------------------------------------------------------------------------

TEST_F(WidgetFixture, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
    auto* toggle = MakeWidget<Toggle>("Sound", {1, 1});
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap({0, 0, 0});
    EXPECT_TRUE(toggle->isOn());
    Tap({0, 0, 0});
    EXPECT_FALSE(toggle->isOn());
    toggle->SetIsOnWithoutNotify(true);  // a loaded setting
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOn(true);  // no change
    toggle->interactable = false;
    Tap({0, 0, 0});
    EXPECT_TRUE(toggle->isOn());
    // Being not interactable blocks the tap but not a call from code, so this change is heard as
    // the last false. The silent set and the set to the same value add nothing.
    toggle->SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
}

// --- slider --------------------------------------------------------------------------------

TEST(Slider, ValuesAreKeptInRange) {
    World world;
    auto* slider = world.CreateObject("Volume")->AddComponent<Slider>();
    // The bounds are sorted, giving 0 to 10. The listener is added afterwards, so any change
    // caused by this call is not in the record.
    slider->SetRange(10, 0);  // either order
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    struct Case {
        float set, expected;
    } cases[] = {{5, 5}, {-5, 0}, {15, 10}, {10, 10}, {std::nanf(""), 0}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    // Setting 15 gives 10, so the following 10 is no change and is missing here. NaN lands on the
    // minimum, 0.
    EXPECT_EQ(heard, (std::vector<float>{5, 0, 10, 0, 2.5f}));  // changes only
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // Shrinking the range pulls 2.5 down to 2 and notifies, the sixth entry. The silent set below
    // is clamped as well, from -1 to 0, but adds no seventh.
    slider->SetRange(0, 2);
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(heard.back(), 2.0f);
    slider->SetValueWithoutNotify(-1);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(WidgetFixture, SliderFollowsTheFingerAlongItsWidth) {
    auto* slider = MakeWidget<Slider>("Volume", {4, 0.5f});  // x from -2 to 2
    slider->SetRange(0, 10);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Press({-1, 0, 0});
    // The value follows the position along the width: x = -1 is 1 unit into 4, a quarter of 0 to
    // 10, so 2.5. At x = 1 it is three quarters, 7.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Move({1, 0.2f, 0});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // Once pressed, the slider keeps following a finger that has left its rect, and the value
    // stops at the end of the range.
    Move({2.7f, 1, 0});  // past the right end, off the rect
    EXPECT_EQ(slider->value(), 10.0f);
    Release({2.7f, 1, 0});
    slider->interactable = false;
    Press({-2, 0, 0});
    Release({-2, 0, 0});
    EXPECT_EQ(slider->value(), 10.0f);
    // One notification each for 2.5, 7.5 and 10. The release at the same spot and the press on the
    // disabled slider add none.
    ASSERT_EQ(heard.size(), 3u);
}

// --- images and groups --------------------------------------------------------------------

TEST(Image, FillAmountIsClamped) {
    Image image;
    struct Case {
        float set, expected;
    } cases[] = {{0.25f, 0.25f},
                 {-0.5f, 0},
                 {1.5f, 1},
                 {std::nanf(""), 0},  // 0/0 of an empty gauge
                 {std::numeric_limits<float>::infinity(), 1}};
    for (const Case& c : cases) {
        // NaN compares false with everything, so a clamp built on comparisons alone could let it
        // through; here it must become 0.
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << c.set;
    }
}

TEST(Widgets, EffectiveAlphaMultipliesEnabledGroupsUpTheParents) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* window = world.CreateObject("Window", canvas);
    GameObject* label = world.CreateObject("Label", window);
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* off = window->AddComponent<CanvasGroup>();
    off->alpha = 0;
    off->SetEnabled(false);
    label->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The disabled window group is skipped, not counted as 0: 0.5 * 0.5 = 0.25. Once enabled, its
    // 0 hides the label.
    EXPECT_FLOAT_EQ(EffectiveAlpha(*label), 0.25f);
    off->SetEnabled(true);
    EXPECT_EQ(EffectiveAlpha(*label), 0.0f);
    // Only the object's own group and those above it count, so the window's 0 does not reach the
    // canvas.
    EXPECT_FLOAT_EQ(EffectiveAlpha(*canvas), 0.5f);
}

TEST(Widgets, EnsureRectKeepsAnExistingRect) {
    World world;
    GameObject* o = world.CreateObject("O");
    UIRect* first = EnsureRect(*o, {3, 2});
    EXPECT_EQ(first->size, Vector2(3, 2));
    // The second size is ignored and the same rect comes back, so the call can be repeated without
    // resizing anything.
    EXPECT_EQ(EnsureRect(*o, {1, 1}), first);
    EXPECT_EQ(first->size, Vector2(3, 2));
}

// --- rich text ---------------------------------------------------------------------------

TEST(TextLabel, RichTextParsesIntoColouredRuns) {
    using Run = TextLabel::Run;
    const Color base{0.2f, 0.4f, 0.6f, 1};
    // Neighbouring runs of equal colour are expected as one, which is why an unknown colour name
    // yields a single "abc". Its closing tag must still pair with it, or the c would lose the
    // blue. Eight hex digits carry alpha, multiplied by the base alpha: 0x80 is 128/255, and at
    // half alpha 64/255.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    struct Case {
        const char* markup;
        Color base;
        std::vector<Run> runs;
    } cases[] = {
        {"plain", base, {{"plain", base}}},
        {"", base, {}},
        {"a<color=red>b</color>c", base, {{"a", base}, {"b", red}, {"c", base}}},
        {"<color=#00ff00>x<color=blue>y</color>z</color>", base, {{"x", green}, {"y", blue}, {"z", green}}},
        {"<color=#FF000080>h</color>", base, {{"h", Color(1, 0, 0, 128 / 255.0f)}}},
        {"<Color=BLUE>[TreasureBox] OnMouseDown()</Color>", base, {{"[TreasureBox] OnMouseDown()", blue}}},
        {"<color=\"red\">q</color>", base, {{"q", red}}},
        // A value we do not know is still a tag and keeps the enclosing colour.
        {"<color=blue>a<color=nosuch>b</color>c</color>", base, {{"abc", blue}}},
        {"<color=#12345>z</color>", base, {{"z", base}}},
        // Unclosed: to the end.
        {"x<color=red>rest", base, {{"x", base}, {"rest", red}}},
        // Not mark-up: shown as written.
        {"x</color>y", base, {{"x</color>y", base}}},
        {"<b>bold</b>", base, {{"<b>bold</b>", base}}},
        {"1 < 2 > 0", base, {{"1 < 2 > 0", base}}},
        {"<color=>e", base, {{"<color=>e", base}}},
        // The label's alpha fades the coloured runs as well.
        {"a<color=red>b</color>",
         base.WithAlpha(0.5f),
         {{"a", base.WithAlpha(0.5f)}, {"b", red.WithAlpha(0.5f)}}},
        {"<color=#ff000080>h</color>", Color(1, 1, 1, 0.5f), {{"h", Color(1, 0, 0, 64 / 255.0f)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        std::vector<Run> runs = TextLabel::ParseRichText(c.markup, c.base);
        // Guards the indexing of c.runs below. ASSERT leaves the whole test function, so the cases
        // after a mismatch do not run.
        ASSERT_EQ(runs.size(), c.runs.size());
        std::string plain;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6);
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6);
            plain += runs[i].text;
        }
        // PlainText must agree with the joined runs: recognised tags disappear, while text that is
        // not mark-up stays as written.
        EXPECT_EQ(TextLabel::PlainText(c.markup), plain);
    }
}

TEST(TextLabel, ALabelReportsWhatItShows) {
    World world;
    auto* label = world.CreateObject("Text_01")->AddComponent<TextLabel>();
    label->text = "+<color=yellow>1,234</color> gold";
    label->color = Color::White();
    EXPECT_EQ(label->plainText(), "+1,234 gold");
    // The runs are "+", "1,234" and " gold", so index 1 is the coloured one.
    ASSERT_EQ(label->runs().size(), 3u);
    EXPECT_EQ(label->runs()[1].color, Color(1, 1, 0, 1));
}

}  // namespace
}  // namespace nc
