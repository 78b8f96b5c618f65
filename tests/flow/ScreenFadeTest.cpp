// The rebirth screens (fade out, colour screen, fade in) and the overlay fade: how long each
// takes, what a second start does, and that a screen hidden mid-way can play again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/ColorScreen.h"
#include "flow/FadeController.h"
#include "flow/FadeIn.h"
#include "flow/FadeOut.h"
#include "platform/GameClock.h"
#include "platform/HeadlessHost.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"

namespace nc {
namespace {

// Opacity is zero so that a finished image with its alpha taken off can be compared with this
// colour directly.
constexpr Color kDark{0.1f, 0.05f, 0.02f, 0.0f};

struct ScreenFadeTest : ::testing::Test {
    HeadlessHost host;
    FadeOut* fadeOut = nullptr;
    FadeIn* fadeIn = nullptr;
    ColorScreen* colorScreen = nullptr;
    FadeController* controller = nullptr;

    // Makes one full-screen layer for a test and hands back its component. The object is left
    // hidden, so a test must activate it before it starts a fade, as the rebirth does.
    template <class T>
    static T* Layer(World& w, GameObject* canvas, const char* name) {
        GameObject* o = w.CreateObject(name, canvas);
        EnsureRect(*o, {40, 40});
        o->AddComponent<Image>()->color = kDark;
        auto* c = o->AddComponent<T>();
        o->SetActive(false);
        return c;
    }

    // The member pointers are filled while the scene is being built, so they are null until the
    // load has run. The tests use them only after that.
    void SetUp() override {
        host.world().RegisterScene("screens", [this](World& w) {
            GameObject* canvas = w.CreateObject("Canvas");
            fadeOut = Layer<FadeOut>(w, canvas, "FadeOut");
            fadeIn = Layer<FadeIn>(w, canvas, "FadeIn");
            colorScreen = Layer<ColorScreen>(w, canvas, "ColorScreen");
            controller = w.CreateObject("FadeController")->AddComponent<FadeController>();
            // The same name is expected as the overlay's sprite once a fade is running.
            controller->_fadeTexture = "ui/screen_fade";
        });
        host.Load("screens");
        host.Step();
    }
    // Works for the three rebirth screens, whose image sits on the same object as the component.
    // The overlay's alpha is read through the controller instead.
    static float Alpha(const Component* c) { return c->gameObject().GetComponent<Image>()->color.a; }
    // Frames until pred holds, at most `limit`.
    int FramesUntil(const std::function<bool()>& pred, int limit = 1000) {
        // A frame is run before the first check, so the smallest result is 1. When the limit is
        // reached the result is -1, which fails the frame counts expected by the callers.
        for (int i = 1; i <= limit; ++i) {
            host.Step();
            if (pred()) return i;
        }
        return -1;
    }
};

TEST_F(ScreenFadeTest, TheFadesRunTheirTimeEachWayAndKeepTheImagesColour) {
    // One row drives either fade through the same steps. The two classes are reached through
    // functions, so the loop needs to know only the opacity each starts from and ends at.
    struct Case {
        const char* name;
        std::function<Component*()> component;
        std::function<void(float)> start;
        std::function<bool()> playing;
        float from, to;
    };
    const Case cases[] = {
        {"fade out", [&] { return fadeOut; }, [&](float s) { fadeOut->StartFade(s); },
         [&] { return fadeOut->isPlaying; }, 0, 1},
        {"fade in", [&] { return fadeIn; }, [&](float s) { fadeIn->StartFade(s); },
         [&] { return fadeIn->isPlaying; }, 1, 0},
    };
    for (const Case& c : cases) {
        // Both lengths run on the same object, so the second pass also shows that a fade that
        // ended normally can be started again with another length.
        for (float seconds : {2.0f, 0.5f}) {
            SCOPED_TRACE(std::string(c.name) + " over " + std::to_string(seconds));
            Component* fade = c.component();
            fade->gameObject().SetActive(true);
            c.start(seconds);
            EXPECT_TRUE(c.playing());
            // At 60 frames a second, half the time is seconds * 30 frames: 60 for the long fade
            // and 15 for the short one.
            host.Step(static_cast<int>(seconds * 30));  // half way
            // A half-second fade moves about 0.033 a frame, so the tolerance is a little over one
            // frame of it.
            EXPECT_NEAR(Alpha(fade), (c.from + c.to) / 2, 0.04f);
            const int more = FramesUntil([&] { return !c.playing(); });
            const int total = static_cast<int>(seconds * 30) + more;
            // Two seconds should come to about 120 frames in all, 60 before the half-way check and
            // 60 after. Two frames are allowed for the first and last step.
            EXPECT_NEAR(total, seconds * 60, 2) << "frames";
            EXPECT_FLOAT_EQ(Alpha(fade), c.to);
            const Color color = fade->gameObject().GetComponent<Image>()->color;
            EXPECT_EQ(color.WithAlpha(0), kDark) << "only the opacity moves";
            fade->gameObject().SetActive(false);
        }
    }
}

// Sixty frames of a two-second fade leave half the opacity to go. At the new length of one second
// that half takes 30 frames, while a restart from clear would take about 60.
TEST_F(ScreenFadeTest, AStartWhilePlayingOnlyChangesItsLength) {
    fadeOut->gameObject().SetActive(true);
    fadeOut->StartFade(2.0f);
    host.Step(60);
    const float halfway = Alpha(fadeOut);
    fadeOut->StartFade(1.0f);  // the rest now runs twice as fast
    EXPECT_FLOAT_EQ(fadeOut->animTime, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(fadeOut), halfway) << "no second routine, no restart";
    const int more = FramesUntil([&] { return !fadeOut->isPlaying; });
    EXPECT_NEAR(more, 30, 2);
}

TEST_F(ScreenFadeTest, AScreenHiddenWhilePlayingPlaysAgainNextTime) {
    // The rebirth hides each screen when its time is up, which may be the frame before the fade
    // would have noticed its end itself.
    fadeOut->gameObject().SetActive(true);
    fadeOut->StartFade(2.0f);
    // 100 of 120 frames leave the image about 0.83 opaque, so the check for under 0.05 further
    // down can pass only if the new start resets it.
    host.Step(100);
    fadeOut->gameObject().SetActive(false);
    // Hiding alone must clear the flag. A start while it is set only changes the length, so a
    // stale flag would leave the next showing without a fade.
    EXPECT_FALSE(fadeOut->isPlaying);
    fadeOut->gameObject().SetActive(true);
    fadeOut->StartFade(2.0f);
    EXPECT_TRUE(fadeOut->isPlaying);
    EXPECT_LT(Alpha(fadeOut), 0.05f) << "from clear again";

    colorScreen->gameObject().SetActive(true);
    colorScreen->StartScreen(3.1f);
    host.Step(10);
    colorScreen->gameObject().SetActive(false);
    colorScreen->gameObject().SetActive(true);
    colorScreen->StartScreen(3.1f);
    EXPECT_TRUE(colorScreen->isPlaying);
}

TEST_F(ScreenFadeTest, TheColourScreenCoversAtOnceAndStaysUntilHidden) {
    colorScreen->gameObject().SetActive(true);
    colorScreen->StartScreen(3.1f);
    // Checked with no frame in between, so the cover is in place from the call itself.
    EXPECT_FLOAT_EQ(Alpha(colorScreen), 1.0f);
    EXPECT_TRUE(colorScreen->isPlaying);
    // The two runs end at 3.05 and 3.15 seconds, one on each side of the 3.1 asked for.
    host.RunFor(3.05);
    EXPECT_TRUE(colorScreen->isPlaying);
    host.RunFor(0.1);
    EXPECT_FALSE(colorScreen->isPlaying);
    EXPECT_FLOAT_EQ(Alpha(colorScreen), 1.0f) << "its owner hides it";
}

TEST_F(ScreenFadeTest, TheOverlayFadesOutHoldsAndFadesBackIn) {
    Image* overlay = controller->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(controller->_isFinished);
    EXPECT_FALSE(overlay->enabled()) << "nothing drawn while finished";

    controller->FadeOutIn();
    // Half of the one-second fade out, so the alpha is near 0.5.
    host.RunFor(0.5);
    EXPECT_TRUE(overlay->enabled());
    EXPECT_NEAR(overlay->color.a, 0.5f, 0.03f);
    EXPECT_EQ(overlay->sprite, "ui/screen_fade");
    host.RunFor(0.6);  // 1.1 s: covered and holding
    EXPECT_FLOAT_EQ(overlay->color.a, 1.0f);
    EXPECT_FALSE(controller->_isFinished);
    host.RunFor(0.35);  // 1.45 s: a quarter second into the half-second fade in
    EXPECT_NEAR(overlay->color.a, 0.5f, 0.05f);
    host.RunFor(0.4);  // 1.85 s: clear but still running
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);
    EXPECT_FALSE(controller->_isFinished);
    host.RunFor(0.4);  // 2.25 s
    EXPECT_TRUE(controller->_isFinished);
    EXPECT_FALSE(controller->_isFadeOutIn);
    // The overlay is checked one frame after the finish, because the finishing frame may still be
    // drawn.
    host.Step();
    EXPECT_FALSE(overlay->enabled());

    // Over the whole screen and over everything else.
    const Camera& camera = host.world().camera();
    controller->FadeOut(1.0f);
    host.Step();
    const UIRect* rect = controller->gameObject().GetComponent<UIRect>();
    // The camera gives half extents and the rectangle a full size, hence the doubling.
    EXPECT_GE(rect->size.x, 2 * camera.halfWidth());
    EXPECT_GE(rect->size.y, 2 * camera.halfHeight());
    EXPECT_EQ(host.world().roots().back().get(), &controller->gameObject());
}

TEST_F(ScreenFadeTest, AFadeOutAloneEndsOnceCovered) {
    controller->FadeOut(0.5f);
    // The start value is set by the call, before any frame has run.
    EXPECT_FLOAT_EQ(controller->_alphaValue, 0.0f);
    const int frames = FramesUntil([&] { return controller->_isFinished; });
    EXPECT_NEAR(frames, 30, 1);
    // The last step may carry the value past 1, so the check is for at least 1. The fade in below
    // allows the same under 0.
    EXPECT_GE(controller->_alphaValue, 1.0f);
    EXPECT_TRUE(controller->overlay()->enabled()) << "the covering frame is drawn";
    host.Step();
    EXPECT_FALSE(controller->overlay()->enabled());

    controller->FadeIn(0.25f);
    EXPECT_FLOAT_EQ(controller->_alphaValue, 1.0f);
    EXPECT_NEAR(FramesUntil([&] { return controller->_isFinished; }), 15, 1);
    EXPECT_LE(controller->_alphaValue, 0.0f);
}

}  // namespace
}  // namespace nc
