// The timed potion button and the blitz button: when they respond, how their gauges fill, and
// the blitz button's pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "flow/CoolTimeButton.h"
#include "flow/CoolTimeButtonBlitz.h"
#include "platform/GameClock.h"
#include "platform/HeadlessHost.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

namespace nc {
namespace {

// Runs a call in its Update of one chosen frame; made before the button, so it updates first.
class FrameCall : public ComponentOf<FrameCall> {
public:
    // With no call set, the component does nothing, whatever the frame number. The test matches on
    // equality, so the number has to be that of a frame still to come.
    uint64_t frame = 0;
    std::function<void()> call;
    void Update(float) override {
        if (world().clock().FrameCount() == frame && call) call();
    }
};

HeadlessHost::Config Step(float seconds) {
    HeadlessHost::Config c;
    c.stepSeconds = seconds;
    return c;
}

// A button with its own image and button; the cool-down button finds them itself.
CoolTimeButton* MakePotionButton(World& world, float coolTime) {
    // The object stays inactive until the image, the button and the length are in place, so the
    // component wakes with everything it looks for on its own object.
    GameObject* o = world.CreateObject("Button_Potion");
    o->SetActive(false);
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    auto* cool = o->AddComponent<CoolTimeButton>();
    cool->coolTime = coolTime;
    o->SetActive(true);
    return cool;
}

// The first frame whose frame times since the start add up to `seconds`.
int FramesToReach(double seconds, float stepSeconds) {
    // Works in whole microseconds and rounds the division up, so no float error builds up. For 6.5
    // s at 16667 us: (6500000 + 16666) / 16667 gives 390.
    const int64_t step = SecondsToMicros(stepSeconds);
    const int64_t target = SecondsToMicros(seconds);
    return static_cast<int>((target + step - 1) / step);
}

// --- the potion button ------------------------------------------------------------------

TEST(CoolTimeButton, RespondsAgainInTheFirstFrameThatReachesItsTime) {
    struct Case {
        const char* name;
        float step;
        bool startInsideFrame;  // started by a component updating earlier in the same frame
        int expectedFrames;
    };
    // 390 frames of 16667 us are 6.500130 s, 389 only 6.483463 s. 325 frames of 20 ms and 65 of
    // 0.1 s reach exactly 6.5 s, where subtracting float frame times leaves a sliver for one
    // frame more.
    const Case cases[] = {
        {"1/60 s between frames", 1.0f / 60.0f, false, 390},
        {"1/60 s inside a frame", 1.0f / 60.0f, true, 390},
        {"10 ms, exactly 6.5 s", 0.01f, false, 650},
        {"10 ms inside a frame", 0.01f, true, 650},
        {"20 ms, exactly 6.5 s", 0.02f, false, 325},
        {"0.1 s, exactly 6.5 s", 0.1f, false, 65},
        {"0.5 s, exactly 6.5 s", 0.5f, false, 13},
        {"1/30 s", 1.0f / 30.0f, false, 196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the table against the helper. At 1/30 s a frame is 33333 us, so 195 frames give
        // 6.499935 s, just short, and the answer is 196.
        ASSERT_EQ(FramesToReach(6.5, c.step), c.expectedFrames);
        HeadlessHost host(Step(c.step));
        World& world = host.world();
        FrameCall* starter = world.CreateObject("Starter")->AddComponent<FrameCall>();
        CoolTimeButton* button = MakePotionButton(world, 6.5f);
        ASSERT_EQ(button->img, button->gameObject().GetComponent<Image>());
        ASSERT_EQ(button->btn, button->gameObject().GetComponent<Button>());
        host.Step(3);
        if (c.startInsideFrame) {
            // The starter runs in the next frame, ahead of the button's own Update. That frame's
            // time must not count: at 10 ms the button would otherwise be ready after 649 further
            // frames instead of 650.
            starter->frame = world.clock().FrameCount() + 1;
            starter->call = [button] { button->StartCoolTime(); };
            host.Step(1);
        } else {
            button->StartCoolTime();
        }
        EXPECT_TRUE(button->IsCoolTime());
        EXPECT_FALSE(button->btn->interactable);
        EXPECT_FALSE(button->CheckCoolTime());

        // One frame before the end the button must still be blocked, and the single step after it
        // must free it. The pair pins the exact frame, so an early or a late end both fail.
        host.Step(c.expectedFrames - 1);
        EXPECT_TRUE(button->IsCoolTime());
        EXPECT_FALSE(button->btn->interactable);
        EXPECT_GT(button->leftTime, 0.0f);
        EXPECT_LT(button->img->fillAmount(), 1.0f);

        host.Step(1);
        EXPECT_FALSE(button->IsCoolTime());
        EXPECT_TRUE(button->btn->interactable);
        EXPECT_TRUE(button->CheckCoolTime());
        // Compared exactly: the end sets the left time to 0 and leaves no small remainder,
        // positive or negative.
        EXPECT_EQ(button->leftTime, 0.0f);
        EXPECT_FLOAT_EQ(button->img->fillAmount(), 1.0f);
    }
}

TEST(CoolTimeButton, TheImageFillsWithTheTimeGone) {
    HeadlessHost host(Step(0.01f));
    CoolTimeButton* button = MakePotionButton(host.world(), 6.5f);
    host.Step(1);
    button->StartCoolTime();
    host.Step(1);
    EXPECT_NEAR(button->img->fillAmount(), 0.01f / 6.5f, 1e-6f);
    // With the frame already run this makes 325 frames of 10 ms, or 3.25 s, half of 6.5 s. The 162
    // after it make 487 frames, or 4.87 s.
    host.Step(324);  // 3.25 s
    EXPECT_FLOAT_EQ(button->leftTime, 3.25f);
    EXPECT_FLOAT_EQ(button->img->fillAmount(), 0.5f);
    host.Step(162);
    EXPECT_NEAR(button->img->fillAmount(), 4.87f / 6.5f, 1e-6f);
}

TEST(CoolTimeButton, ResetEndsTheTimerAtOnceAndAStartBeginsAgainFromFull) {
    HeadlessHost host;
    CoolTimeButton* button = MakePotionButton(host.world(), 30.0f);
    host.Step(1);
    button->StartCoolTime();
    host.RunFor(5.0);
    button->ResetCoolTime();
    EXPECT_FALSE(button->IsCoolTime());
    EXPECT_TRUE(button->btn->interactable);
    EXPECT_EQ(button->leftTime, 0.0f);
    EXPECT_FLOAT_EQ(button->img->fillAmount(), 1.0f);
    // Further frames must not bring the ended timer back to life or empty the image again.
    host.Step(10);
    EXPECT_FALSE(button->IsCoolTime());
    EXPECT_FLOAT_EQ(button->img->fillAmount(), 1.0f);

    // A new length, started afresh: it runs its whole time, not what was left of the last one.
    button->SetCoolTime(8.0f);
    button->StartCoolTime();
    EXPECT_EQ(button->leftTime, 8.0f);
    // At the default step 8 s take 480 frames, so the button is still waiting after 479 and ready
    // after one more.
    host.Step(FramesToReach(8.0, host.stepSeconds()) - 1);
    EXPECT_TRUE(button->IsCoolTime());
    host.Step(1);
    EXPECT_FALSE(button->IsCoolTime());
}

TEST(CoolTimeButton, ALeftTimeWrittenFromOutsideCountsDownFromThere) {
    HeadlessHost host(Step(0.01f));
    CoolTimeButton* button = MakePotionButton(host.world(), 30.0f);
    host.Step(1);
    button->StartCoolTime();
    host.Step(100);
    // After 100 frames 29 s were left. The written 0.5 s replaces them: 49 frames of 10 ms leave
    // 0.01 s, and the fiftieth ends the timer.
    button->leftTime = 0.5f;
    host.Step(49);
    EXPECT_TRUE(button->IsCoolTime());
    EXPECT_NEAR(button->leftTime, 0.01f, 1e-6f);
    host.Step(1);
    EXPECT_FALSE(button->IsCoolTime());
}

TEST(CoolTimeButton, ATimerOfNoLengthEndsAtOnceInsteadOfRunningForever) {
    for (float length : {0.0f, -3.0f}) {
        SCOPED_TRACE(length);
        HeadlessHost host;
        CoolTimeButton* button = MakePotionButton(host.world(), length);
        host.Step(1);
        // The timer must end inside this call, before any frame runs. The two steps afterwards
        // check that no Update starts it again.
        button->StartCoolTime();
        EXPECT_FALSE(button->IsCoolTime());
        EXPECT_TRUE(button->btn->interactable);
        host.Step(2);
        EXPECT_FALSE(button->IsCoolTime());
    }
}

// --- the blitz button --------------------------------------------------------------------

struct BlitzButton : ::testing::Test {
    HeadlessHost host;
    CoolTimeButtonBlitz* blitz = nullptr;
    Image* back = nullptr;
    Image* tapGauge = nullptr;
    Image* timeGauge = nullptr;

    void SetUp() override {
        World& world = host.world();
        GameObject* o = world.CreateObject("Button_Blitz");
        o->SetActive(false);
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        auto image = [&](const char* name) {
            GameObject* child = world.CreateObject(name, o);
            // 3 is the gauge's resting scale. The pulse swings around it from 2.8 to 3.2, and the
            // tests expect exactly 3 again whenever the pulse is stopped.
            child->transform().SetLocalScale({3, 3, 3});
            return child->AddComponent<Image>();
        };
        back = image("Back");
        tapGauge = image("TapGauge");
        timeGauge = image("TimeGauge");
        blitz = o->AddComponent<CoolTimeButtonBlitz>();
        // The images are assigned by hand, while the button component is left for the blitz button
        // to find by itself. This and SetMaxTap come before the object is switched on.
        blitz->img_back = back;
        blitz->img1 = tapGauge;
        blitz->img2 = timeGauge;
        blitz->SetMaxTap(1600);
        o->SetActive(true);
        host.Step(1);
    }
    bool responds() const { return blitz->btn->interactable; }
    float gaugeScale() const { return tapGauge->gameObject().transform().localScale().x; }
    bool backShown() const { return back->gameObject().activeSelf(); }
};

TEST_F(BlitzButton, ComesOnReset) {
    ASSERT_EQ(blitz->btn, blitz->gameObject().GetComponent<Button>());
    EXPECT_FALSE(responds());
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(timeGauge->fillAmount(), 0.0f);
}

TEST_F(BlitzButton, TapsFillTheGaugeAndAFullGaugeRespondsAndPulses) {
    blitz->SetTap(800);
    host.Step(1);
    EXPECT_EQ(blitz->_curTap, 800);
    EXPECT_FALSE(responds());
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.5f);
    EXPECT_FALSE(blitz->_tweener.IsActive());

    // The count is capped at the maximum, so 2500 is stored as 1600. Reaching it makes the button
    // respond and starts the pulse at 2.8 within the call; the gauge's fill is read one step
    // later.
    blitz->SetTap(2500);
    EXPECT_EQ(blitz->_curTap, 1600);
    EXPECT_TRUE(responds());
    EXPECT_TRUE(blitz->_tweener.IsPlaying());
    EXPECT_FALSE(backShown());
    EXPECT_FLOAT_EQ(gaugeScale(), 2.8f);
    host.Step(1);
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 1.0f);
    // Back and forth between 2.8 and 3.2, a quarter second each way.
    float lowest = 10, highest = 0;
    // Sixty frames are about one second, two full swings of the pulse. The tolerance of 0.03
    // allows for frames that miss the exact turning points.
    for (int i = 0; i < 60; ++i) {
        host.Step(1);
        lowest = std::min(lowest, gaugeScale());
        highest = std::max(highest, gaugeScale());
    }
    EXPECT_NEAR(lowest, 2.8f, 0.03f);
    EXPECT_NEAR(highest, 3.2f, 0.03f);

    // Fewer taps afterwards store the count and leave the button as it was.
    blitz->SetTap(800);
    EXPECT_EQ(blitz->_curTap, 800);
    EXPECT_TRUE(responds());
}

TEST_F(BlitzButton, StartCountsTheBlitzDownAndResetsAtTheEnd) {
    // Fills the count to the maximum at once, without taps. Starting the cool time below then
    // empties the tap gauge, shows the back image and stops the pulse at its resting scale.
    blitz->StartActivate();
    EXPECT_EQ(blitz->_curTap, 1600);
    EXPECT_TRUE(responds());
    host.Step(5);
    blitz->SetCoolTime(16.0f);
    blitz->StartCoolTime();
    EXPECT_TRUE(blitz->IsCoolTime());
    EXPECT_FALSE(responds());
    EXPECT_TRUE(backShown());
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.0f);
    EXPECT_FALSE(blitz->_tweener.IsPlaying());
    EXPECT_FLOAT_EQ(gaugeScale(), 3.0f);

    const int frames = FramesToReach(16.0, host.stepSeconds());
    ASSERT_EQ(frames, 960);
    // Half of the 960 frames fills the time gauge to one half. Then 960 - 481 = 479 more make 959,
    // with the blitz still running, and one last step ends it and clears the tap count.
    host.Step(480);
    EXPECT_NEAR(timeGauge->fillAmount(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.0f);
    host.Step(frames - 481);
    EXPECT_TRUE(blitz->IsCoolTime());
    host.Step(1);
    EXPECT_FALSE(blitz->IsCoolTime());
    EXPECT_FALSE(responds());
    EXPECT_EQ(blitz->_curTap, 0);
    EXPECT_FALSE(backShown());
    EXPECT_FLOAT_EQ(timeGauge->fillAmount(), 0.0f);
}

TEST_F(BlitzButton, ResetEmptiesAFullButton) {
    blitz->SetTap(1600);
    host.Step(10);
    ASSERT_TRUE(responds());
    blitz->ResetCoolTime();
    EXPECT_FALSE(responds());
    EXPECT_EQ(blitz->_curTap, 0);
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(timeGauge->fillAmount(), 0.0f);
    host.Step(10);
    EXPECT_FALSE(responds());
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.0f);
    // The emptied gauge refills at rest, not pulsing.
    EXPECT_FALSE(blitz->_tweener.IsPlaying());
    EXPECT_FLOAT_EQ(gaugeScale(), 3.0f);
    // 400 of 1600 taps fill a quarter of the gauge, and the scale stays at 3 because the pulse
    // belongs to a full gauge.
    blitz->SetTap(400);
    host.Step(10);
    EXPECT_FLOAT_EQ(gaugeScale(), 3.0f);
    EXPECT_FLOAT_EQ(tapGauge->fillAmount(), 0.25f);
}

TEST_F(BlitzButton, LaterFillsResumeTheSamePulse) {
    blitz->SetTap(1600);
    // Counted once the first fill has made the pulse. If a later fill made a new tween beside the
    // paused one, the number would grow in each round; it has to stay the same.
    const size_t tweens = host.world().tweens().activeCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        blitz->SetCoolTime(0.5f);
        blitz->StartCoolTime();
        // The 0.5 s blitz is over after 0.6 s, which leaves the button empty, so the next SetTap
        // is a real refill.
        host.RunFor(0.6);
        ASSERT_FALSE(blitz->IsCoolTime());
        blitz->SetTap(1600);
        EXPECT_TRUE(blitz->_tweener.IsPlaying());
        EXPECT_EQ(host.world().tweens().activeCount(), tweens);
        // Resumed where it was paused: at the resting scale, not back at 2.8.
        EXPECT_FLOAT_EQ(gaugeScale(), 3.0f);
    }
}

}  // namespace
}  // namespace nc
