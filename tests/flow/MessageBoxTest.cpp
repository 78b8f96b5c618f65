// The floating message box (pop, drift, shrink, restart), the four states of the cloud box and
// the alert dialogue built from its template.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/AlertViewController.h"
#include "flow/MessageBox.h"
#include "flow/MessageBox_Cloud.h"
#include "platform/GameClock.h"
#include "platform/HeadlessHost.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "services/LocalizationManager.h"

namespace nc {
namespace {

// Gives the number of steps needed to cover a time, rounded up, in whole microseconds so that
// float error cannot add or lose a frame. With a step of 0.02 s, 0.05 s gives (50000 + 19999) /
// 20000 = 3. The step must be greater than zero.
int FramesFor(double seconds, float stepSeconds) {
    const int64_t step = SecondsToMicros(stepSeconds);
    return static_cast<int>((SecondsToMicros(seconds) + step - 1) / step);
}

// A canvas with one floating box, as the main scene builds it.
struct MessageBoxTest : ::testing::Test {
    HeadlessHost host;
    MessageBox* box = nullptr;

    void SetUp() override {
        host.world().RegisterScene("boxes", [this](World& w) {
            GameObject* canvas = w.CreateObject("Canvas");
            GameObject* o = w.CreateObject("MsgBox_Alert", canvas);
            EnsureRect(*o, {4.8f, 0.8f});
            box = o->AddComponent<MessageBox>();
            box->_text_Msg = w.CreateObject("Text", o)->AddComponent<TextLabel>();
            // The box starts hidden, so that IsShown can only become true through a show.
            o->SetActive(false);
        });
        host.Load("boxes");
        host.Step();
    }
    // Later waits are written as a difference of two totals, such as Frames(2.0) - Frames(0.2).
    // Rounding up each part on its own could add a frame too many.
    int Frames(double seconds) { return FramesFor(seconds, host.stepSeconds()); }
    Vector3 Position() { return box->transform().position(); }
    float Scale() { return box->transform().localScale().x; }
};

TEST_F(MessageBoxTest, PopsAtItsPlaceDriftsUpAndShrinksAwayAfterItsDelay) {
    box->SetPosition({0.5f, -1.5f, 0});
    // Moves the box away from its set place, so the check after Show proves that the box is put
    // back there.
    box->transform().SetPosition({3, 3, 0});
    box->Show(2.0f);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(Position(), Vector3(0.5f, -1.5f, 0));
    EXPECT_FLOAT_EQ(Scale(), 0.1f);

    host.Step(Frames(0.2));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // After a tenth of the drift time the box must have started to rise, but by less than 0.1 of
    // its 0.5.
    EXPECT_GT(Position().y, -1.5f);
    EXPECT_LT(Position().y, -1.4f);

    host.Step(Frames(2.0) - Frames(0.2));
    EXPECT_NEAR(Position().y, -1.0f, 1e-4f) << "it drifts 0.5 up over 2 s";
    EXPECT_FLOAT_EQ(Position().x, 0.5f);
    EXPECT_TRUE(box->IsShown());
    // Halfway through the 0.2 s shrink the scale lies between full size and 0.1, and the box still
    // counts as shown.
    host.Step(Frames(0.1));
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_GT(Scale(), 0.1f);
    EXPECT_TRUE(box->IsShown());
    host.Step(Frames(2.2) - Frames(2.1));
    EXPECT_FALSE(box->IsShown()) << "up for 2 s, then 0.2 s shrinking";
}

TEST_F(MessageBoxTest, AShowWhileDriftingStartsOverFromThePop) {
    box->Show(2.0f);
    host.Step(Frames(1.0));
    ASSERT_GT(Position().y, -0.9f);
    box->Show(2.0f);
    // No place was set in this test, so the box returns to its default one, a full restart and not
    // a continued drift.
    EXPECT_EQ(Position(), Vector3(0, -1, 0));
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    // The first show would have ended 1.2 s from here; the box stays for the second one.
    host.Step(Frames(1.5));
    EXPECT_TRUE(box->IsShown());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // The second show ends at 2.0 + 0.2 = 2.2 s after its start. The box is checked just before
    // that, at 2.15 s, and then at the end.
    host.Step(Frames(2.15) - Frames(1.5));
    EXPECT_TRUE(box->IsShown());
    host.Step(Frames(2.2) - Frames(2.15));
    EXPECT_FALSE(box->IsShown());
}

TEST_F(MessageBoxTest, AShowWhileShrinkingStillRunsItsFullTime) {
    box->Show(0.5f);
    // The first show stays up for 0.5 s and would hide at 0.7 s, so 0.6 s falls in the middle of
    // its shrink.
    host.Step(Frames(0.6));
    ASSERT_LT(Scale(), 1.0f) << "shrinking";
    box->Show(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 0.1f);
    // Long enough for the old hide, due 0.1 s after the restart, and for the new 0.2 s pop.
    // Anything left of the first show would be visible here.
    host.Step(Frames(0.3));
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the first show's shrink was killed";
    host.Step(Frames(1.15) - Frames(0.3));
    EXPECT_TRUE(box->IsShown()) << "the first show's hide must not reach the second";
    host.Step(Frames(1.2) - Frames(1.15));
    EXPECT_FALSE(box->IsShown());
}

TEST_F(MessageBoxTest, AHeldBoxStandsStillAtItsPlaceUntilHidden) {
    box->SetPosition({0.5f, -1.5f, 0});
    box->ShowHeld();
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(Position(), Vector3(0.5f, -1.5f, 0));
    // A held box has its full size at once, without the pop from 0.1.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    host.Step(Frames(30.0));
    EXPECT_TRUE(box->IsShown()) << "no timed hide";
    EXPECT_EQ(Position(), Vector3(0.5f, -1.5f, 0)) << "no drift";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    box->Hide();
    EXPECT_FALSE(box->IsShown());
}

TEST_F(MessageBoxTest, HoldingABoxThatPopsStopsItsPopDriftAndHide) {
    box->Show(2.0f);
    // Half of the 0.2 s pop has run, so its scale, the drift and the timed hide are all pending
    // when the box is held.
    host.Step(Frames(0.1));
    box->ShowHeld();
    // Taken after the hold, so the test demands only that the box stays still from then on. The 3
    // s that follow exceed the 2.2 s of the timed show.
    const Vector3 at = Position();
    host.Step(Frames(3.0));
    EXPECT_TRUE(box->IsShown()) << "the timed show's hide must not reach the held box";
    EXPECT_EQ(Position(), at);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the pop's scale was killed";

    // And a timed show after a hide starts clean.
    box->Hide();
    box->Show(0.5f);
    // Hiding is due after 0.5 + 0.2 = 0.7 s, so this wait is comfortably past it.
    host.Step(Frames(0.9) + 1);
    EXPECT_FALSE(box->IsShown());
}

TEST_F(MessageBoxTest, TheTextTakesTheLanguagesDynamicFont) {
    auto* loc = host.world().CreateObject("LocalizationManager")->AddComponent<LocalizationManager>();
    // The two fonts get different names, so choosing the plain one would fail the check.
    loc->_font_Korea = "korean_plain";
    loc->_font_Korea_Dynamic = "korean_dynamic";
    // The language must be stored before SetText, which picks the font along with the text.
    Prefs::SetString("System_Language", "Korean");
    box->SetText("보상을 받았습니다");
    EXPECT_EQ(box->_text_Msg->text, "보상을 받았습니다");
    EXPECT_EQ(box->_text_Msg->fontId, "korean_dynamic");
}

// --- the cloud box ---------------------------------------------------------------------------

enum Part { Desc01 = 1, Desc02 = 2, Desc03 = 4, SaveDate = 8, Yes = 16, No = 32, Ok = 64 };

struct CloudCase {
    const char* name;
    // Called in this order on a new box, so a case can describe a path through several states and
    // not just one.
    std::vector<void (MessageBox_Cloud::*)()> steps;
    bool boxShown;
    int parts;  // shown parts after the last step (when the box is shown)
    int state;
};

struct CloudBoxTest : ::testing::TestWithParam<CloudCase> {};

TEST_P(CloudBoxTest, EachStateShowsOnlyItsOwnParts) {
    HeadlessHost host;
    World& w = host.world();
    GameObject* o = w.CreateObject("MsgBox_CloudSave");
    auto* box = o->AddComponent<MessageBox_Cloud>();
    box->_Desc_01 = w.CreateObject("Desc_01", o);
    box->_Desc_02 = w.CreateObject("Desc_02", o);
    box->_Desc_03 = w.CreateObject("Desc_03", o);
    box->_Save_Date = w.CreateObject("Save_Date", o)->AddComponent<TextLabel>();
    box->_Button_Yes = w.CreateObject("Yes", o)->AddComponent<Button>();
    box->_Button_No = w.CreateObject("No", o)->AddComponent<Button>();
    box->_Button_Ok = w.CreateObject("Ok", o)->AddComponent<Button>();
    // Hidden first, so that the box can only be visible if one of the steps opened it.
    o->SetActive(false);

    const CloudCase& c = GetParam();
    for (auto step : c.steps) (box->*step)();
    EXPECT_EQ(o->activeSelf(), c.boxShown);
    EXPECT_EQ(box->_state, c.state);
    // For a closed box only the box itself and its state count. The flags of its parts are left
    // open.
    if (!c.boxShown) return;
    const std::pair<GameObject*, int> parts[] = {
        {box->_Desc_01, Desc01},
        {box->_Desc_02, Desc02},
        {box->_Desc_03, Desc03},
        {&box->_Save_Date->gameObject(), SaveDate},
        {&box->_Button_Yes->gameObject(), Yes},
        {&box->_Button_No->gameObject(), No},
        {&box->_Button_Ok->gameObject(), Ok},
    };
    // Every part is compared, including those that must be off, so one left over from an earlier
    // state fails the case. It reads the part's own flag, whatever its parent's.
    for (auto& [part, bit] : parts) EXPECT_EQ(part->activeSelf(), (c.parts & bit) != 0) << part->name();
}

// Closing resets the state from 3 to 0. The reopened case goes from Confirm, with four parts on,
// to Connect with only Desc02, so closing and reopening must leave nothing behind. The case names
// become test names and must stay unique, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    States, CloudBoxTest,
    ::testing::Values(
        CloudCase{"Question", {&MessageBox_Cloud::Show_MsgBox}, true, Desc01 | Yes | No, 0},
        CloudCase{
            "Connecting", {&MessageBox_Cloud::Show_MsgBox, &MessageBox_Cloud::Show_Connect}, true, Desc02, 1},
        CloudCase{"Complete",
                  {&MessageBox_Cloud::Show_Connect, &MessageBox_Cloud::Show_Complete},
                  true,
                  Desc03 | Ok,
                  2},
        CloudCase{"ConfirmAfterConnecting",
                  {&MessageBox_Cloud::Show_Connect, &MessageBox_Cloud::Show_Confirm},
                  true,
                  Desc01 | SaveDate | Yes | No,
                  3},
        CloudCase{"Closed", {&MessageBox_Cloud::Show_Confirm, &MessageBox_Cloud::Close_MsgBox}, false, 0, 0},
        CloudCase{"ReopenedAfterClosing",
                  {&MessageBox_Cloud::Show_Confirm, &MessageBox_Cloud::Close_MsgBox,
                   &MessageBox_Cloud::Show_Connect},
                  true,
                  Desc02,
                  1}),
    [](const ::testing::TestParamInfo<CloudCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nc
