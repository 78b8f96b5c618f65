/*
 * Checks tweens by ticking a World by hand and reading the objects, components and callback
 * counters they act on. The tests go from ease values and exact end values through delays, loops,
 * pausing and killing to destroyed targets, callbacks that change the set of tweens, paths, camera
 * shakes and allocation. A tween is configured right after it is made and moves when the World
 * ticks; the returned handle is then used to pause, restart, kill or query it. Where a value is
 * expected at a given moment, steps of an eighth of a second are mostly used, so that the sums
 * come out exact.
 */
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

// A sixtieth has no exact binary form, so this step suits tests that count frames or allow a
// tolerance.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kEighth = 0.125f;  // a step that adds up to whole seconds without rounding

// One Tick per frame, so Step(world, 4, kEighth) moves the world on by half a second in four
// updates.
void Step(World& w, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) w.Tick(dt);
}

// Runs frames until the tween dies; gives up after maxFrames.
int RunUntilDead(World& w, const TweenHandle& h, int maxFrames = 10000, float dt = kFrame) {
    // A tween that is already dead gives 0 frames. One that does not end gives maxFrames, so a
    // test goes on to its checks instead of hanging.
    int frames = 0;
    while (h.IsActive() && frames < maxFrames) {
        w.Tick(dt);
        ++frames;
    }
    return frames;
}

// --- eases -----------------------------------------------------------------------------

TEST(Ease, TableOfValues) {
    // The values follow from the formulas: OutQuint at 0.25 is 1 - 0.75^5 = 0.7626953125,
    // InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875, InOutQuint at 0.25 is 16 * 0.25^5 = 0.015625.
    // The Default rows fit 1 - (1 - t)^2.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0, 0},
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 1, 1},
        {Ease::OutQuint, 0, 0},
        {Ease::OutQuint, 0.25f, 0.7626953125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutQuint, 1, 1},
        {Ease::Default, 0, 0},
        {Ease::Default, 0.25f, 0.4375f},
        {Ease::Default, 0.5f, 0.75f},
        {Ease::Default, 1, 1},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 1, 1},
        // Out of range times are held at the ends.
        {Ease::OutQuint, -0.5f, 0},
        {Ease::Linear, 1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, c.t), c.expected);
    }
}

// Half way through, the default ease gives 1 - 0.5^2 = 0.75 and OutQuint 1 - 0.5^5 = 0.96875, so
// the two objects show which ease was in use.
TEST(Ease, TweensUseTheDefaultEaseUnlessTold) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    Tween::MoveBy(*a, {1, 0, 0}, 1.0f);
    Tween::MoveBy(*b, {1, 0, 0}, 1.0f).SetEase(Ease::OutQuint);
    Step(world, 4, kEighth);  // half way
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.75f);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 0.96875f);
}

// --- end values -------------------------------------------------------------------------

struct Targets {
    // These pointers borrow from the World of the current case and are gone with it, so a case
    // must not keep them.
    GameObject* object;
    TextLabel* label;
    Image* image;
    SpriteRenderer* sprite;
    CanvasGroup* group;
};

// Ends are compared with ==, so the last update has to write the end value itself; an interpolated
// result that is off by one rounding fails.
TEST(Tween, EveryKindEndsExactlyOnItsEndValue) {
    // Odd starting values so that a lerp's rounding would show.
    const Vector3 start{0.1f, 0.7f, -0.3f};
    const Color startColour{0.3f, 0.6f, 0.9f, 0.7f};
    // make starts a tween of 0.5 s on one of the targets. The two predicates test for the exact
    // end and the exact start, so both can be false on the way.
    struct Case {
        const char* name;
        std::function<TweenHandle(Targets&)> make;
        std::function<bool(Targets&)> atEnd;
        std::function<bool(Targets&)> atStart;
    };
    const Vector3 delta{0.3f, -1.9f, 0.2f};
    // A relative tween treats its argument as an offset from the start: scale 1 with 0.1 ends at
    // 1.1, where the absolute form would end at 0.1. Fades must change alpha alone, hence the
    // comparison of the full colour.
    const Case cases[] = {
        {"move by", [&](Targets& t) { return Tween::MoveBy(*t.object, delta, 0.5f); },
         [&](Targets& t) { return t.object->transform().localPosition() == start + delta; },
         [&](Targets& t) { return t.object->transform().localPosition() == start; }},
        {"local move to",
         [](Targets& t) {
             return Tween::LocalMoveTo(*t.object, {3.3f, -0.1f, 0}, 0.5f);
         },
         [](Targets& t) { return t.object->transform().localPosition() == Vector3(3.3f, -0.1f, 0); },
         [&](Targets& t) { return t.object->transform().localPosition() == start; }},
        {"local move x", [](Targets& t) { return Tween::LocalMoveX(*t.object, -10.1f, 0.5f); },
         [&](Targets& t) {
             // y and z have to keep their starting values, so the whole vector is compared and not
             // just x.
             return t.object->transform().localPosition() == Vector3(-10.1f, start.y, start.z);
         },
         [&](Targets& t) { return t.object->transform().localPosition() == start; }},
        {"scale to", [](Targets& t) { return Tween::ScaleTo(*t.object, 3.2f, 0.5f); },
         [](Targets& t) { return t.object->transform().localScale() == Vector3(3.2f, 3.2f, 3.2f); },
         [](Targets& t) { return t.object->transform().localScale() == Vector3::One(); }},
        {"scale to relative", [](Targets& t) { return Tween::ScaleTo(*t.object, 0.1f, 0.5f).SetRelative(); },
         [](Targets& t) { return t.object->transform().localScale() == Vector3(1.1f, 1.1f, 1.1f); },
         [](Targets& t) { return t.object->transform().localScale() == Vector3::One(); }},
        {"fade label", [](Targets& t) { return Tween::FadeTo(*t.label, 0.1f, 0.5f); },
         [&](Targets& t) { return t.label->color == startColour.WithAlpha(0.1f); },
         [&](Targets& t) { return t.label->color == startColour; }},
        {"fade image", [](Targets& t) { return Tween::FadeTo(*t.image, 0, 0.5f); },
         [&](Targets& t) { return t.image->color == startColour.WithAlpha(0); },
         [&](Targets& t) { return t.image->color == startColour; }},
        {"fade sprite", [](Targets& t) { return Tween::FadeTo(*t.sprite, 1, 0.5f); },
         [&](Targets& t) { return t.sprite->color == startColour.WithAlpha(1); },
         [&](Targets& t) { return t.sprite->color == startColour; }},
        {"fade group", [](Targets& t) { return Tween::FadeTo(*t.group, 0.3f, 0.5f); },
         [](Targets& t) { return t.group->alpha == 0.3f; },
         [](Targets& t) { return t.group->alpha == 0.7f; }},
        {"colour image",
         [](Targets& t) {
             return Tween::ColorTo(*t.image, {0.1f, 0.2f, 0.3f, 0.4f}, 0.5f);
         },
         [](Targets& t) { return t.image->color == Color(0.1f, 0.2f, 0.3f, 0.4f); },
         [&](Targets& t) { return t.image->color == startColour; }},
        {"fill", [](Targets& t) { return Tween::FillTo(*t.image, 0.3f, 0.5f); },
         [](Targets& t) { return t.image->fillAmount() == 0.3f; },
         [](Targets& t) { return t.image->fillAmount() == 0.9f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new World per case, because the tweens act on the same fields and would otherwise
        // start from the former case's end.
        World world;
        GameObject* o = world.CreateObject("Target");
        o->transform().SetLocalPosition(start);
        Targets t{o, o->AddComponent<TextLabel>(), o->AddComponent<Image>(),
                  o->AddComponent<SpriteRenderer>(), o->AddComponent<CanvasGroup>()};
        t.label->color = t.image->color = t.sprite->color = startColour;
        t.group->alpha = 0.7f;
        t.image->SetFillAmount(0.9f);
        int completions = 0;
        TweenHandle h = c.make(t).OnComplete([&] { ++completions; });
        // One long tick of 15 frames is 0.25 s, the middle of each 0.5 s tween, so the value may
        // be at neither end.
        world.Tick(kFrame * 15);
        EXPECT_FALSE(c.atStart(t)) << "did not move";
        EXPECT_FALSE(c.atEnd(t)) << "jumped to the end";
        RunUntilDead(world, h);
        EXPECT_TRUE(c.atEnd(t));
        EXPECT_EQ(completions, 1);
    }
}

// The canvas sits at (1, 1) with scale 0.5, so the world target (0, 1) is (-2, 0) in local terms.
// Writing the target as a local position would put the box at (1, 1.5) instead.
TEST(Tween, MoveToReachesTheWorldPositionUnderAScaledParent) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->transform().SetLocalScale({0.5f, 0.5f, 1});
    canvas->transform().SetLocalPosition({1, 1, 0});
    GameObject* box = world.CreateObject("Box", canvas);
    box->transform().SetPosition({0, 12, 0});
    TweenHandle h = Tween::MoveTo(*box, {0, 1, 0}, 0.35f);
    RunUntilDead(world, h);
    // Compared with a tolerance, since the position goes through the parent's scale and back and
    // may pick up rounding.
    EXPECT_NEAR(box->transform().position().x, 0, 1e-6);
    EXPECT_NEAR(box->transform().position().y, 1, 1e-6);
}

// On a canvas of scale 0.5, moving by 0.6 local units covers 0.3 in the world, while a relative
// MoveTo covers the full 0.6. Callers that mix the two up are off by the canvas scale.
TEST(Tween, UnderAScaledCanvasMoveByIsInCanvasUnitsAndRelativeMoveToInWorldUnits) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject* local = world.CreateObject("Local", canvas);
    GameObject* worldly = world.CreateObject("World", canvas);
    TweenHandle a = Tween::MoveBy(*local, {0, 0.6f, 0}, 2.0f);
    TweenHandle b = Tween::MoveTo(*worldly, {0, 0.6f, 0}, 2.0f).SetRelative();
    RunUntilDead(world, a);
    RunUntilDead(world, b);
    EXPECT_NEAR(local->transform().position().y, 0.3f, 1e-6);
    EXPECT_NEAR(worldly->transform().position().y, 0.6f, 1e-6);
}

// The getter supplies the start value and the setter receives each new one. A quarter of the way
// from 2.5 to -1 is 2.5 - 3.5 * 0.25 = 1.625.
TEST(Tween, GenericFloatTweenWritesThroughItsSetter) {
    World world;
    GameObject* owner = world.CreateObject("Owner");
    float value = 2.5f;
    TweenHandle h = Tween::To(
                        *owner, [&] { return value; }, [&](float v) { value = v; }, -1.0f, 1.0f)
                        .SetEase(Ease::Linear);
    Step(world, 2, kEighth);
    EXPECT_FLOAT_EQ(value, 2.5f - 3.5f * 0.25f);
    RunUntilDead(world, h);
    EXPECT_EQ(value, -1.0f);
}

// --- timing -----------------------------------------------------------------------------

// Makes a tween and starts a WaitSeconds of the same length at a chosen point of a frame.
struct Starter : ComponentOf<Starter> {
    // The phase of the frame in which start is called, so that a test can begin a tween before or
    // after other work of the same frame.
    enum class When { Update, LateUpdate } when = When::Update;
    // Compared for equality, so start runs in one frame and needs no flag to stop it from running
    // again. The test ticks two frames first, which makes its next Tick the third.
    int atFrame = 3;
    std::function<void()> start;
    void Update(float) override {
        if (start && when == When::Update && world().clock().FrameCount() == static_cast<uint64_t>(atFrame))
            start();
    }
    void LateUpdate(float) override {
        if (start && when == When::LateUpdate &&
            world().clock().FrameCount() == static_cast<uint64_t>(atFrame))
            start();
    }
    // Stores the number of the frame in which the wait resumed. The caller's variable has to live
    // until then, since the coroutine keeps the bare pointer.
    Routine Wait(float seconds, uint64_t* frame) {
        co_await WaitSeconds(seconds);
        *frame = world().clock().FrameCount();
    }
};

// An exception from a setter must not leave the update or stop the clock of its tween: 0.5 s in
// steps of an eighth makes four calls, each of which throws, and the tween is over after the
// fourth.
TEST(Tween, AThrowingSetterIsLoggedEachTimeAndTheTweenStillEnds) {
    // Switched on because a check below reads the log; the former setting is put back at the end
    // for the tests that follow.
    const bool wasEnabled = Log::IsEnabled();
    Log::SetEnabled(true);
    {
        LogCapture log;
        World world;
        GameObject* owner = world.CreateObject("Owner");
        int calls = 0;
        // Declared ahead of the tween so that the setter can capture it. The setter reads it
        // during a Tick, by which time the assignment below has been made.
        TweenHandle selfKilled;
        TweenHandle h = Tween::To(
            *owner, [] { return 0.0f; },
            [&](float) {
                ++calls;
                throw std::runtime_error("no value");
            },
            1.0f, 0.5f);
        selfKilled = Tween::To(
            *owner, [] { return 0.0f; }, [&](float) { selfKilled.Kill(); }, 1.0f, 0.5f);
        Step(world, 2, kEighth);
        EXPECT_FALSE(selfKilled.IsActive());  // a setter may end its own tween
        // Two frames, two calls: the first exception did not take the tween out of the updates.
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(log.HasError("[Tween] a tween's setter threw: no value"));
        // Capped at 100 frames, so a tween that failed to end would show up as a wrong number of
        // calls.
        RunUntilDead(world, h, 100, kEighth);
        EXPECT_EQ(calls, 4);  // every frame up to and with the last, which ends it
    }
    Log::SetEnabled(wasEnabled);
}

// Game code pairs a tween with a wait of the same length, so both must finish in the same frame
// wherever they were started: in Update, in LateUpdate, between two frames or in another tween's
// callback.
TEST(Tween, CompletesOnceInTheFrameAWaitOfTheSameLengthResumes) {
    enum Where { InUpdate, InLateUpdate, BetweenFrames, InACallback };
    for (Where where : {InUpdate, InLateUpdate, BetweenFrames, InACallback}) {
        SCOPED_TRACE(where);
        World world;
        GameObject* o = world.CreateObject("O");
        auto* starter = o->AddComponent<Starter>();
        // Zero means not ended yet. Checking waitEnded against 0 below is needed, or two things
        // that did not finish would compare as equal.
        uint64_t waitEnded = 0, tweenEnded = 0;
        int completions = 0;
        Vector3 seenInCreationFrame{-1, -1, -1};
        TweenHandle h;
        auto start = [&] {
            h = Tween::MoveBy(*o, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
                ++completions;
                tweenEnded = world.clock().FrameCount();
                // The end value has to be written before the callback runs, so code in it can rely
                // on the final position.
                EXPECT_EQ(o->transform().localPosition(), Vector3(1, 0, 0));
            });
            starter->StartCoroutine(starter->Wait(1.0f, &waitEnded));
        };
        if (where == InUpdate || where == InLateUpdate) {
            starter->when = where == InUpdate ? Starter::When::Update : Starter::When::LateUpdate;
            starter->start = start;
        }
        Step(world, 2);
        if (where == BetweenFrames) start();
        // A tween of no length finishes in the next Tick, so start is called from within the tween
        // update itself and adds a tween while the others are being processed.
        if (where == InACallback) Tween::MoveBy(*o, {0, 0, 0}, 0.0f).OnComplete(start);
        world.Tick(kFrame);
        if (where == InUpdate) seenInCreationFrame = o->transform().localPosition();
        // 200 frames are more than three seconds, well past the one second needed, so a second
        // completion would be seen too.
        Step(world, 200);
        EXPECT_EQ(completions, 1);
        EXPECT_NE(waitEnded, 0u);
        EXPECT_EQ(tweenEnded, waitEnded);
        if (where == InUpdate) {
            EXPECT_EQ(seenInCreationFrame, Vector3(0, 0, 0));  // time zero in that frame
        }
    }
}

// The full run is 0.5 s of delay and 0.5 s of fade. The start value is read when the delay ends,
// so changes made to the label while it waits are kept and not undone by the first step.
TEST(Tween, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    World world;
    GameObject* o = world.CreateObject("Text");
    auto* label = o->AddComponent<TextLabel>();
    int completions = 0;
    TweenHandle h = Tween::FadeTo(*label, 0, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    Step(world, 3, kEighth);  // 0.375 s: still waiting
    EXPECT_EQ(label->color.a, 1.0f);
    label->color.a = 0.8f;    // changed during the delay: the fade starts from here
    Step(world, 3, kEighth);  // 0.75 s: half way through the fade
    // Half of 0.8 is 0.4. A start value taken when the tween was made would give 0.5 here.
    EXPECT_FLOAT_EQ(label->color.a, 0.4f);
    Step(world, 1, kEighth);
    EXPECT_EQ(completions, 0);
    Step(world, 1, kEighth);  // 1.0 s
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(label->color.a, 0.0f);
    EXPECT_FALSE(h.IsActive());
}

// --- loops ------------------------------------------------------------------------------

TEST(Tween, LoopValuesAtOneAndAHalfDurations) {
    // One move of 2 along x, looped twice, checked at the boundary, in the middle of the second
    // loop and at the end. The ease is what tells the types apart: half way with OutQuad is 0.75,
    // so both types show 1.5 there, but their ends are 0 and 2.
    struct Case {
        LoopType type;
        Ease ease;
        float atOne;         // x after 1 s of a 1 s move by 2: the second loop's start
        float atOneAndHalf;  // after 1.5 s
        float atEnd;         // after the second loop
    } cases[] = {
        {LoopType::Yoyo, Ease::Linear, 2.0f, 1.0f, 0.0f},
        {LoopType::Yoyo, Ease::OutQuad, 2.0f, 1.5f, 0.0f},  // backward with the ease: 2 * E(0.5)
        {LoopType::Restart, Ease::Linear, 0.0f, 1.0f, 2.0f},
        {LoopType::Restart, Ease::OutQuad, 0.0f, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" +
                     std::to_string(static_cast<int>(c.ease)));
        World world;
        GameObject* o = world.CreateObject("O");
        int completions = 0;
        TweenHandle h =
            Tween::MoveBy(*o, {2, 0, 0}, 1.0f).SetEase(c.ease).SetLoops(2, c.type).OnComplete([&] {
                ++completions;
            });
        // Eight eighths are exactly 1 s. That instant belongs to the second loop: Restart has
        // jumped back to 0, while Yoyo is at 2 and about to turn.
        Step(world, 8, kEighth);
        EXPECT_EQ(o->transform().localPosition().x, c.atOne);
        EXPECT_EQ(completions, 0);
        Step(world, 4, kEighth);
        EXPECT_FLOAT_EQ(o->transform().localPosition().x, c.atOneAndHalf);
        Step(world, 4, kEighth);
        EXPECT_EQ(completions, 1);
        // Two yoyo loops lead back to the start, so completing such a tween must write 0 and not
        // the target of 2.
        EXPECT_EQ(o->transform().localPosition().x, c.atEnd);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST(Tween, LoopsFollowTheirOwnTimeThroughUnevenFramesAndARestart) {
    // A 0.3 s yoyo, five times, after a 0.2 s delay: the value at each frame follows from the
    // tween's time alone, however the frames cut it (a long one passes several loops).
    constexpr int64_t kDelay = 200000, kDuration = 300000;
    constexpr int kLoops = 5;
    // A model of the tween in whole microseconds. At 750000 the active time is 550000: one full
    // loop and 250000 of 300000, a fraction of 0.8333. Loop 1 is odd and runs backward, so x is 3
    // * (1 - 0.8333) = 0.5.
    auto expected = [&](int64_t elapsed) {
        if (elapsed < kDelay) return 0.0f;
        const int64_t active = elapsed - kDelay;
        if (active / kDuration >= kLoops) return 3.0f;  // an odd count ends at the far end
        const float f = static_cast<float>(static_cast<double>(active % kDuration) / kDuration);
        return 3 * ((active / kDuration) % 2 ? 1 - f : f);
    };
    World world;
    GameObject* o = world.CreateObject("O");
    int completions = 0;
    TweenHandle h = Tween::MoveBy(*o, {3, 0, 0}, 0.3f)
                        .SetEase(Ease::Linear)
                        .SetDelay(0.2f)
                        .SetLoops(kLoops, LoopType::Yoyo)
                        .SetAutoKill(false)
                        .OnComplete([&] { ++completions; });
    // 0.7 s covers more than two loops of 0.3 s in one tick, while the short frames land inside a
    // loop; the list repeats, so the cuts fall at different points.
    const float frames[] = {kFrame, 0.05f, 0.7f, kFrame, 1 / 30.0f, 0.31f};
    int64_t elapsed = 0;
    for (int round = 0; round < 2; ++round) {
        // The delay and five loops take 1.7 s. Going on for 0.1 s more also checks that the
        // finished tween holds its end value.
        for (int i = 0; elapsed < kDelay + kLoops * kDuration + 100000; ++i) {
            const float dt = frames[i % std::size(frames)];
            world.Tick(dt);
            // Each step is turned into microseconds before it is added, so the model does not
            // gather the error of a long float sum.
            elapsed += SecondsToMicros(dt);
            ASSERT_FLOAT_EQ(o->transform().localPosition().x, expected(elapsed))
                << round << " at " << elapsed;
        }
        // Without SetAutoKill(false) the tween would be gone by now and the handle could not
        // restart it. The second round expects the count to reach 2, so OnComplete has to survive
        // the restart.
        EXPECT_EQ(completions, round + 1);
        h.Restart();  // from the start, with its delay, counting its loops anew
        EXPECT_EQ(o->transform().localPosition().x, 0.0f);
        elapsed = 0;
    }
}

TEST(Tween, EndlessYoyoNeverCompletes) {
    World world;
    GameObject* arrow = world.CreateObject("Arrow");
    arrow->transform().SetLocalPosition({0.05f, 2.1f, 0});
    bool completed = false;
    TweenHandle h = Tween::MoveBy(*arrow, {0, -0.1f, 0}, 0.3f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnComplete([&] { completed = true; });
    float lowest = 10, highest = -10;
    // 18 frames make up the 0.3 s of one pass. In each frame the arrow moves 0.1 / 18, about
    // 0.0056, which is how far the sampled extremes may stay from the real ends.
    for (int i = 0; i < 100 * 18 + 7; ++i) {  // 100 durations and a bit
        world.Tick(kFrame);
        lowest = std::min(lowest, arrow->transform().localPosition().y);
        highest = std::max(highest, arrow->transform().localPosition().y);
    }
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FALSE(completed);
    // It bobs between its two ends (to within a frame's step of 0.0056) and never beyond.
    EXPECT_GE(lowest, 2.0f - 1e-5f);
    EXPECT_LE(highest, 2.1f + 1e-5f);
    EXPECT_LT(lowest, 2.006f);
    EXPECT_GT(highest, 2.094f);
    h.Kill(true);  // nothing to complete: it stops where it is
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
}

// --- kill, pause, restart --------------------------------------------------------------

TEST(Tween, KillLeavesTheValueAndKillCompleteJumpsToTheEnd) {
    // Both forms of Kill start from the same state: two eighths into a linear move of 4, at x = 1.
    // A plain Kill stays at 1 and calls nothing; Kill(true) writes 4 and calls OnComplete once.
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        World world;
        GameObject* o = world.CreateObject("O");
        int completions = 0;
        TweenHandle h =
            Tween::MoveBy(*o, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Step(world, 2, kEighth);
        h.Kill(complete);
        EXPECT_EQ(o->transform().localPosition().x, complete ? 4.0f : 1.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_FALSE(h.IsActive());
        // Time passes well beyond the original length, to show that a killed tween neither writes
        // nor completes later.
        Step(world, 20, kEighth);
        EXPECT_EQ(o->transform().localPosition().x, complete ? 4.0f : 1.0f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        h.Kill(true);  // a dead handle does nothing
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

// During the delay no start value has been read yet. Completing has to read it first and then add
// the offset, (1, 1) + (0, 2) = (1, 3); skipping that step would lose the object's own position.
TEST(Tween, KillCompleteDuringTheDelayStillEndsRelativeToTheStart) {
    World world;
    GameObject* o = world.CreateObject("O");
    o->transform().SetLocalPosition({1, 1, 0});
    TweenHandle h = Tween::MoveBy(*o, {0, 2, 0}, 1.0f).SetDelay(5);
    world.Tick(kFrame);
    h.Kill(true);
    EXPECT_EQ(o->transform().localPosition(), Vector3(1, 3, 0));
}

// Paused time does not count: the 2.5 s spent at x = 0.25 are not made up for, and two more
// eighths lead to 0.5. A paused tween is still active, so IsActive() alone does not tell whether
// it moves.
TEST(Tween, PauseHoldsAndPlayResumes) {
    World world;
    GameObject* o = world.CreateObject("O");
    TweenHandle h = Tween::MoveBy(*o, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(world, 2, kEighth);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Step(world, 20, kEighth);
    EXPECT_EQ(o->transform().localPosition().x, 0.25f);
    h.Play();
    Step(world, 2, kEighth);
    EXPECT_EQ(o->transform().localPosition().x, 0.5f);
}

// With auto-kill off, a finished tween is both active and complete, and waits for a restart.
// Restart goes back to the recorded start of 0; reading the start again from the object at 1 would
// make the second run end at 2.
TEST(Tween, KeptTweenRestartsFromItsFirstStartAndCompletesAgain) {
    World world;
    GameObject* o = world.CreateObject("O");
    int completions = 0;
    TweenHandle h = Tween::MoveBy(*o, {1, 0, 0}, 0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
    Step(world, 8, kEighth);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(o->transform().localPosition().x, 1.0f);
    h.Restart();
    EXPECT_EQ(o->transform().localPosition().x, 0.0f);  // back to where it first started, not 1 further
    Step(world, 8, kEighth);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(o->transform().localPosition().x, 1.0f);
}

TEST(Tween, PausedEndlessPulseResumesWhereItStopped) {
    // The blitz pulse: made once, paused when the blitz ends and played again at the next.
    World world;
    GameObject* img = world.CreateObject("img1");
    img->transform().SetLocalScale({2.8f, 2.8f, 2.8f});
    TweenHandle pulse = Tween::ScaleTo(*img, 3.2f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // The first pass from 2.8 to 3.2 takes 0.25 s and the way back has used half of its time, so
    // the scale is half way between the ends.
    Step(world, 3, kEighth);  // 0.375 s: on the way back, at 3.0
    EXPECT_FLOAT_EQ(img->transform().localScale().x, 3.0f);
    pulse.Pause();
    // Set to an exact 3, so that the check after ten frames can use == and any write by the paused
    // tween would show.
    img->transform().SetLocalScale({3, 3, 3});
    Step(world, 10, kEighth);
    EXPECT_EQ(img->transform().localScale().x, 3.0f);
    pulse.Play();
    Step(world, 1, kEighth);  // 0.5 s of its own time: back at 2.8
    EXPECT_FLOAT_EQ(img->transform().localScale().x, 2.8f);
}

// Killing the first tween before making the second lets the second take its slot. A handle
// therefore has to recognise its own tween and not just a position, or the late Kill and Pause
// would hit the new one.
TEST(Tween, AHandleToAKilledTweenNeverReachesTheOneReusingItsSlot) {
    World world;
    GameObject* o = world.CreateObject("O");
    TweenHandle old = Tween::MoveBy(*o, {1, 0, 0}, 1.0f);
    old.Kill();
    TweenHandle next = Tween::MoveBy(*o, {0, 1, 0}, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.Pause();
    EXPECT_TRUE(next.IsPlaying());
}

// Tweens on a component belong to the component's object: the move of A and the fade of its label
// go together and are both counted in the result. B's tween is left as the single active one.
TEST(Tween, KillAllTakesEveryTweenOfOneObjectOnly) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    auto* label = a->AddComponent<TextLabel>();
    int completions = 0;
    Tween::MoveBy(*a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween::FadeTo(*label, 0, 1.0f).OnComplete([&] { ++completions; });
    TweenHandle other = Tween::MoveBy(*b, {1, 0, 0}, 1.0f);
    world.Tick(kFrame);
    EXPECT_EQ(world.tweens().KillAll(a->handle(), true), 2);
    // The second argument asks for completion, so both callbacks have run and both end values are
    // written by the time KillAll returns.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a->transform().localPosition().x, 1.0f);
    EXPECT_EQ(label->color.a, 0.0f);
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(world.tweens().activeCount(), 1u);
}

// --- safety -------------------------------------------------------------------------------

TEST(Tween, ADestroyedTargetEndsItsTweensQuietly) {
    // In either mode the tweens of a destroyed object stop without a callback. The flag changes
    // what is logged: with safe mode off the loss is reported as an error, with it on nothing is.
    for (bool safeMode : {true, false}) {
        SCOPED_TRACE(safeMode);
        LogCapture log;
        World world;
        world.tweens().Init(false, safeMode, TweenLogBehaviour::ErrorsOnly);
        GameObject* o = world.CreateObject("Popup");
        auto* label = o->AddComponent<TextLabel>();
        auto* image = o->AddComponent<Image>();
        int completions = 0;
        TweenHandle fade = Tween::FadeTo(*label, 0, 1.0f).OnComplete([&] { ++completions; });
        TweenHandle fill = Tween::FillTo(*image, 0, 1.0f).OnComplete([&] { ++completions; });
        Tween::MoveBy(*o, {0, 1, 0}, 1.0f).OnComplete([&] { ++completions; });
        world.Tick(kFrame);
        world.Destroy(o);  // outside a frame: gone at once, the memory freed
        fill.Kill(true);   // must not write the freed image nor call back
        // Two seconds for tweens of one second: had any of them lived on, it would have completed
        // by now.
        Step(world, 120);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(fade.IsActive());
        EXPECT_EQ(world.tweens().activeCount(), 0u);
        EXPECT_EQ(log.Texts(LogLevel::Error).empty(), safeMode);
    }
}

// Here the object destroys itself from its own Update, in the middle of a frame, before the 0.1 s
// are over. The tween must neither complete nor stay in the list.
TEST(Tween, ATargetDestroyedInAFrameDiesAtTheNextUpdate) {
    World world;
    GameObject* o = world.CreateObject("Coin");
    bool completed = false;
    Tween::MoveBy(*o, {0, 1, 0}, 0.1f).OnComplete([&] { completed = true; });
    struct Killer : ComponentOf<Killer> {
        void Update(float) override { world().Destroy(&gameObject()); }
    };
    o->AddComponent<Killer>();
    Step(world, 30);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().activeCount(), 0u);
}

// Callbacks run while the tweens are being updated, so killing, adding and clearing from inside
// them must not upset that loop.
TEST(Tween, CallbacksMayKillAndCreateTweens) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    // Declared first, because the callbacks capture these handles by reference and use them after
    // the assignments below.
    TweenHandle first, second, third;
    int thirdDone = 0;
    second = Tween::MoveBy(*b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    first = Tween::MoveBy(*a, {1, 0, 0}, 0.25f).OnComplete([&] {
        first.Kill(true);                                             // itself, already finishing
        second.Kill();                                                // another, mid-way
        for (int i = 0; i < 50; ++i) Tween::ScaleTo(*a, 2.0f, 0.5f);  // enough to move the slots
        third = Tween::MoveBy(*a, {0, 1, 0}, 0.25f).OnComplete([&] {
            ++thirdDone;
            world.tweens().KillAll(a->handle());
        });
    });
    Step(world, 2, kEighth);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // Two eighths of a linear move by 10 make 2.5, so second had its step in this frame before the
    // callback of first killed it.
    EXPECT_EQ(b->transform().localPosition().x, 2.5f);
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(a->transform().localPosition().y, 0.0f);  // not advanced in the update that made it
    Step(world, 2, kEighth);
    EXPECT_EQ(thirdDone, 1);
    EXPECT_EQ(a->transform().localPosition().y, 1.0f);
    // The fifty scale tweens last 0.5 s and would still be running; the KillAll in third's
    // callback ended them.
    EXPECT_EQ(world.tweens().activeCount(), 0u);
}

// The parent is switched off before the first tick, and the fade still runs to its end: tweens
// follow the World's time, not the active state of their object.
TEST(Tween, ATweenKeepsRunningOnAnInactiveObject) {
    World world;
    GameObject* parent = world.CreateObject("Window");
    GameObject* child = world.CreateObject("Panel", parent);
    auto* group = child->AddComponent<CanvasGroup>();
    TweenHandle h = Tween::FadeTo(*group, 0, 0.5f);
    parent->SetActive(false);
    RunUntilDead(world, h);
    EXPECT_EQ(group->alpha, 0.0f);
}

// --- path and shake -------------------------------------------------------------------

TEST(Tween, PathPassesThroughEachPointAtItsShareOfTheLength) {
    // Linear tweens along a curve move at an even speed, so a point is reached at its share of the
    // length. In "straight" the first leg is 1 of 3 units, a third of 1.5 s, which is 0.5 s or
    // four eighths.
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        float seconds;
        int eighthsToInterior;  // when the first interior point is reached
        Vector3 halfWay;        // where the object is half way in time (NaN x: not checked)
    } cases[] = {
        // Symmetric arch: the top is half way along.
        {"arch", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 1.0f, 4, {1, 1, 0}},
        // Straight, uneven legs: a third of the length is a third of the time, at an even speed.
        {"straight", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 1.5f, 4, {1.5f, 0, 0}},
        // The taco shower: starting at its own position, bending on the way to a chest.
        {"shower", {{0, -2, 0}, {0.6f, -0.5f, 0}, {1.4f, 0.4f, 0}, {2, 2, 0}}, 1.0f, -1, {NAN, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* o = world.CreateObject("Effect");
        o->transform().SetPosition(c.points.front());
        bool done = false;
        Tween::PathMove(*o, c.points, c.seconds).SetEase(Ease::Linear).OnComplete([&] { done = true; });
        float nearest = 1e9f;
        // The lengths are whole multiples of an eighth, 8 or 12 steps, so the division is exact
        // and the cast drops nothing.
        const int total = static_cast<int>(c.seconds / kEighth);
        for (int i = 1; i <= total; ++i) {
            world.Tick(kEighth);
            Vector3 p = o->transform().position();
            if (i == c.eighthsToInterior) {
                EXPECT_NEAR(p.x, c.points[1].x, 1e-4);
                EXPECT_NEAR(p.y, c.points[1].y, 1e-4);
            }
            // Comparing a NaN would fail whatever the position, so a case without a known middle
            // is skipped here.
            if (i * 2 == total && !std::isnan(c.halfWay.x)) {
                EXPECT_NEAR(p.x, c.halfWay.x, 1e-3);
                EXPECT_NEAR(p.y, c.halfWay.y, 1e-3);
            }
            // Checked after each tick: false until the last one and true with it, so an early
            // completion fails as well as a late one.
            EXPECT_EQ(done, i == total);
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(o->transform().position(), c.points.back());
        // Every interior point lies on the curve.
        for (size_t k = 1; k + 1 < c.points.size(); ++k) {
            // A second World walks the path in 4000 small steps. The longest path is over 4.5
            // units, a little more than 0.001 per step, so if the curve meets the point some
            // sample comes within about half of that.
            World w2;
            // The probe is left at the origin and not put on the first point: the positions have
            // to come from the path.
            GameObject* probe = w2.CreateObject("Probe");
            Tween::PathMove(*probe, c.points, 1.0f).SetEase(Ease::Linear);
            nearest = 1e9f;
            for (int i = 0; i < 4000; ++i) {
                w2.Tick(1.0f / 4000);
                nearest = std::min(nearest, Vector3::Distance(probe->transform().position(), c.points[k]));
            }
            EXPECT_LT(nearest, 1e-3) << "point " << k;
        }
    }
}

// An empty path gives an inactive handle and one error in the log, so the caller may chain further
// calls on a handle but will see nothing move.
TEST(Tween, PathNeedsAPoint) {
    World world;
    GameObject* o = world.CreateObject("O");
    LogCapture log;
    EXPECT_FALSE(Tween::PathMove(*o, {}, 1.0f).IsActive());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST(Tween, CameraShakeStaysWithinStrengthAndEndsAtRest) {
    // A fixed seed makes the shake the same on each run, so the bounds below do not pass or fail
    // by chance.
    Random::InitState(7);
    World world;
    Camera& camera = world.camera();
    bool done = false;
    TweenHandle h = Tween::ShakeCamera(camera, 1.0f, 0.15f, 30, 90).OnComplete([&] { done = true; });
    float largest = 0, largestLate = 0;
    // 59 of the 60 frames in a second, which stops one short of the end; the tick after the loop
    // completes the shake.
    for (int i = 0; i < 59; ++i) {
        world.Tick(kFrame);
        float m = camera.shakeOffset.Length();
        largest = std::max(largest, m);
        // Collects the last frames, from the 46th on, apart from the rest, to show that the shake
        // weakens toward its end.
        if (i >= 45) largestLate = std::max(largestLate, m);
        EXPECT_EQ(camera.shakeOffset.z, 0.0f);
    }
    // A lower bound as well, since an offset that stayed at zero would pass the upper one.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.15f + 1e-6f);
    EXPECT_LT(largestLate, largest);  // fading out
    EXPECT_FALSE(done);
    world.Tick(kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(camera.shakeOffset, Vector3::Zero());
    EXPECT_FALSE(h.IsActive());
}

// A killed move stays where it was, but a shake is an offset that nothing else would clear, so
// even a plain Kill sets it back to zero.
TEST(Tween, AKilledShakePutsTheCameraBackAtRest) {
    Random::InitState(3);
    World world;
    TweenHandle h = Tween::ShakeCamera(world.camera(), 1.0f, 0.5f, 20);
    Step(world, 10);
    // Makes sure there is an offset to clear; without it the last check could pass for a shake
    // that had not begun.
    ASSERT_NE(world.camera().shakeOffset, Vector3::Zero());
    h.Kill();
    EXPECT_EQ(world.camera().shakeOffset, Vector3::Zero());
}

// Creating the second World takes over from the first, so a shake for the first one's camera is
// turned down with an inactive handle and one error instead of moving a camera the running World
// does not own.
TEST(Tween, ShakeOfAnotherWorldsCameraIsRefused) {
    World first;
    Camera& foreign = first.camera();
    World second;  // now the running one
    LogCapture log;
    EXPECT_FALSE(Tween::ShakeCamera(foreign, 1.0f, 0.1f).IsActive());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

// --- allocation -----------------------------------------------------------------------------

TEST(Tween, UpdatesAllocateNothingInSteadyState) {
    Random::InitState(1);
    World world;
    // Room for the 200 endless tweens made below and the few short ones alive at a time: a scale
    // of 0.1 s lives for about six frames and a new one comes with each frame.
    world.tweens().Reserve(256);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = world.CreateObject("O");
        o->AddComponent<Image>();
        objects.push_back(o);
        // Lengths from 0.3 to 1.29 s spread the turning points over different frames, so loops
        // keep ending throughout the measured stretch.
        Tween::MoveBy(*o, {0, 1, 0}, 0.3f + 0.01f * i).SetLoops(-1, LoopType::Yoyo);
        Tween::FadeTo(*o->GetComponent<Image>(), 0, 0.5f).SetLoops(-1, LoopType::Restart);
    }
    auto churn = [&](int frame) {
        // Short tweens made and finished as events happen, without callbacks.
        GameObject* o = objects[static_cast<size_t>(frame) % objects.size()];
        Tween::ScaleTo(*o, 1.2f, 0.1f);
        // Each shake lasts 0.5 s and the next comes 60 frames later, so one is over before another
        // begins.
        if (frame % 60 == 0) Tween::ShakeCamera(world.camera(), 0.5f, 0.1f, 20);
    };
    // Two seconds of the same load before the count starts, so that whatever grows on first use
    // has grown by then.
    for (int i = 0; i < 120; ++i) {
        churn(i);
        world.Tick(kFrame);
    }
    // The measured stretch makes and finishes tweens as well as updating them, so starting one
    // from a slot that has become free must not allocate either.
    size_t before = test::AllocationCount();
    for (int i = 0; i < 600; ++i) {
        churn(i);
        world.Tick(kFrame);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // The endless pairs on the 100 objects must all still be running; otherwise the zero above
    // would have been measured on less work than intended.
    EXPECT_GE(world.tweens().activeCount(), 200u);
}

}  // namespace
}  // namespace nc
