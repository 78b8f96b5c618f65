// The animator: states moved by triggers and bools, loops and one-shots, sprite frames, curves,
// events, and what it gives back when switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace nc {
namespace {

using Mode = AnimatorCondition::Mode;

// A transition with one condition and no wait for the clip's end: it may be taken in the middle of
// a clip.
AnimatorTransition On(std::string to, Mode mode, std::string parameter) {
    return {std::move(to), {{mode, std::move(parameter)}}};
}
// A transition without conditions, whose last flag makes it wait for the end of the clip. It is
// how a one-shot returns to another state.
AnimatorTransition AtEnd(std::string to) {
    return {std::move(to), {}, true};
}

// The members build on one another in the order they are declared: the world makes the object, and
// the object carries the sprite. The animator stays null until a test calls Attach, and the
// world's object owns it.
struct AnimatorFixture : ::testing::Test {
    World world;
    GameObject* object = world.CreateObject("Guardian");
    SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
    Animator* animator = nullptr;
    std::vector<std::string> events;

    // Added only once the controller exists, as a scene builder would.
    Animator* Attach(AnimatorControllerData data) {
        animator = object->AddComponent<Animator>();
        animator->controller = AnimatorController::Build(std::move(data));
        // The default listener records names in the fixture. A test that wants another has to set
        // it after Attach, or this line would replace it.
        animator->onEvent = [this](const std::string& name) { events.push_back(name); };
        // The component was added before it had a controller, so it has to be bound again. Binding
        // also looks up the children that the clips name, which is why the missing-child warning
        // is there before the first frame.
        animator->Rebind();
        return animator;
    }
    // Frames of `seconds` until `total` seconds have passed.
    void Run(float seconds, double total) {
        // The small slack keeps rounding in the summed time from adding a frame: 0.375 s in steps
        // of 0.125 is three frames. A total that is no multiple of the step runs over by part of a
        // frame.
        const double end = world.clock().TimeSeconds() + total - 1e-9;
        while (world.clock().TimeSeconds() < end) world.Tick(seconds);
    }
};

// Idle loops two frames a second; the trigger "Attack" plays a half-second strike that comes
// back to Idle when it ends.
AnimatorControllerData GuardianData() {
    // Idle lasts one second, two frames at two a second, and Attack half a second, two frames at
    // four a second. The strike hangs on the any-state list, so Idle needs no transition of its
    // own. Attack stays the second state, as another test reaches it by its index.
    AnimatorControllerData d;
    d.states.push_back({"Idle", AnimationClip::SpriteSequence({"guard/idle_0", "guard/idle_1"}, 2, true)});
    d.states.push_back({"Attack",
                        AnimationClip::SpriteSequence({"guard/attack_0", "guard/attack_1"}, 4, false),
                        {AtEnd("Idle")}});
    d.anyState.push_back(On("Attack", Mode::Trigger, "Attack"));
    return d;
}

TEST_F(AnimatorFixture, ATriggerPlaysTheOneShotAndItReturnsWhenItEnds) {
    Attach(GuardianData());
    // Steps of 0.125 s are exact in binary, so the state times add up without error and the test
    // can ask for exactly 0 when the strike ends.
    world.Tick(0.125f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(sprite->sprite, "guard/idle_0");

    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    world.Tick(0.125f);  // taken in the same frame, which already plays in the new state
    EXPECT_EQ(animator->currentState(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));  // used up
    EXPECT_EQ(sprite->sprite, "guard/attack_0");
    world.Tick(0.125f);
    EXPECT_EQ(sprite->sprite, "guard/attack_1");  // 0.25 s: the second frame's time
    world.Tick(0.125f);
    EXPECT_EQ(animator->currentState(), "Attack");
    world.Tick(0.125f);  // 0.5 s: the clip ends and Idle starts from its beginning
    EXPECT_EQ(animator->currentState(), "Idle");
    // The strike's four frames end exactly at 0.5 s, so no time is left over for Idle.
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0);
    EXPECT_EQ(sprite->sprite, "guard/idle_0");

    // A trigger set during the strike does not restart it; it waits and strikes again after.
    animator->SetTrigger("Attack");
    world.Tick(0.125f);
    animator->SetTrigger("Attack");
    // One frame of the strike has already run, so these three bring it to 0.5 s and back to Idle.
    // The second trigger is still set at that point, and the next frame uses it.
    Run(0.125f, 0.375);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    world.Tick(0.125f);
    EXPECT_EQ(animator->currentState(), "Attack");

    // ResetTrigger takes back a trigger not yet used.
    Run(0.125f, 0.5);
    // The four frames above finish the running strike and play one frame of Idle, so this trigger
    // could be taken at once if it were not withdrawn.
    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    world.Tick(0.125f);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorFixture, ALongFramePlaysTheRestOfItInTheNextState) {
    Attach(GuardianData());
    world.Tick(0.1f);
    animator->SetTrigger("Attack");
    // The time beyond a clip's end is carried into the next state and not dropped, so slow frames
    // do not stretch the animation.
    world.Tick(0.8f);  // 0.5 s of strike, then 0.3 s of Idle
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(animator->stateTime(), 0.3, 1e-6);
}

TEST_F(AnimatorFixture, ABoolHoldsAStateForAsLongAsItIsSet) {
    AnimatorControllerData d;
    AnimationClip bounce;
    bounce.loop = true;
    bounce.length = 0.4f;
    // The scale goes from 1 to 1.2 and back within 0.4 s, so it is a factor that ends each pass
    // where it began.
    bounce.AddScale({{0, 1}, {0.2f, 1.2f}, {0.4f, 1}});
    // Fever is never declared as a parameter. Its use in a condition is enough to make it a bool
    // that starts false, while Calm, which no condition uses, has to be declared below to exist.
    d.states.push_back({"Idle", {}, {On("Fever", Mode::If, "Fever")}});
    d.states.push_back({"Fever", bounce, {On("Idle", Mode::IfNot, "Fever")}});
    d.parameters.push_back({"Calm", false, true});
    Attach(std::move(d));
    EXPECT_TRUE(animator->GetBool("Calm"));  // declared default
    EXPECT_FALSE(animator->GetBool("Fever"));

    animator->SetBool("Fever", true);
    EXPECT_TRUE(animator->GetBool("Fever"));
    // Three seconds are seven and a half passes of the 0.4 s clip, so the end of a pass does not
    // leave the state while the bool is set.
    Run(0.05f, 3.0);  // many loops
    EXPECT_EQ(animator->currentState(), "Fever");
    animator->SetBool("Fever", false);
    world.Tick(0.05f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1);  // the bounce let go of the scale
}

TEST_F(AnimatorFixture, SpriteFramesAtBoundaryTimesLoopingOrHeld) {
    struct Case {
        float seconds;
        const char* looping;
        const char* once;
    };
    // Four frames a second, a second long; a key's own time shows that key's frame.
    const Case cases[] = {{0.0f, "f0", "f0"},  {0.2499f, "f0", "f0"}, {0.25f, "f1", "f1"},
                          {0.5f, "f2", "f2"},  {0.999f, "f3", "f3"},  {1.0f, "f0", "f3"},
                          {1.25f, "f1", "f3"}, {2.75f, "f3", "f3"},   {3.0f, "f0", "f3"}};
    for (bool loop : {true, false})
        for (const Case& c : cases) {
            // Each case has a world of its own, so its time is reached in a single frame from the
            // start. Even a frame of no length has to show the first sprite, and a long one has to
            // skip to the right frame.
            World w;
            GameObject* o = w.CreateObject("Bird");
            auto* r = o->AddComponent<SpriteRenderer>();
            auto* a = o->AddComponent<Animator>();
            AnimatorControllerData d;
            d.states.push_back({"Fly", AnimationClip::SpriteSequence({"f0", "f1", "f2", "f3"}, 4, loop)});
            a->controller = AnimatorController::Build(std::move(d));
            w.Tick(c.seconds);
            EXPECT_EQ(r->sprite, loop ? c.looping : c.once) << c.seconds << (loop ? " looping" : " once");
        }
}

TEST_F(AnimatorFixture, EveryFrameShowsTheSpritesOfItsStateTimeWhateverTheSpeed) {
    // Two tracks changing at different keys; each frame must show what its state time picks.
    const std::vector<float> bodyKeys{0, 0.25f, 0.5f, 0.75f}, shadowKeys{0, 0.4f, 0.7f};
    // The plain rule the animator is held to: the last key not later than the time. At a looping
    // state time of 1.3 the clip stands at 0.3, so the body shows frame 1, whose key is 0.25, and
    // the shadow still shows 0, as its next key is 0.4. A one-shot is held at 1 and gives 3 and 2.
    auto expected = [](const std::vector<float>& keys, double stateTime, bool loop) {
        // The time is narrowed to float because the keys are floats, so both sides of a comparison
        // at a key have the same precision.
        const float t = static_cast<float>(loop ? std::fmod(stateTime, 1.0) : std::min(stateTime, 1.0));
        size_t frame = 0;
        while (frame + 1 < keys.size() && keys[frame + 1] <= t) ++frame;
        return std::to_string(frame);
    };
    for (bool loop : {true, false}) {
        World w;
        GameObject* o = w.CreateObject("Bird");
        auto* body = o->AddComponent<SpriteRenderer>();
        auto* shadow = w.CreateObject("Shadow", o)->AddComponent<SpriteRenderer>();
        AnimationClip clip;
        clip.loop = loop;
        clip.length = 1;
        SpriteTrack bodyTrack{"", {}}, shadowTrack{"Shadow", {}};
        for (size_t i = 0; i < bodyKeys.size(); ++i)
            bodyTrack.frames.push_back({bodyKeys[i], std::to_string(i)});
        for (size_t i = 0; i < shadowKeys.size(); ++i)
            shadowTrack.frames.push_back({shadowKeys[i], std::to_string(i)});
        clip.sprites = {bodyTrack, shadowTrack};
        AnimatorControllerData d;
        d.states.push_back({"Fly", clip});
        auto* a = o->AddComponent<Animator>();
        a->controller = AnimatorController::Build(std::move(d));
        for (int frame = 0; frame < 600; ++frame) {
            // Each frame now advances 0.05 s of state time instead of a sixtieth, and the next
            // change slows it to about 0.006 s.
            if (frame == 150) a->speed = 3;
            if (frame == 300) a->speed = 0.37f;
            // By now the one-shot has long held its last sprites, so Play has to bring back the
            // first ones. The 180 frames left at speed 0.37 cover about 1.11 s, enough to pass
            // each key again and reach the end.
            if (frame == 420) a->Play("Fly");  // back to the first frames at once
            w.Tick(1 / 60.0f);
            // The state time comes from the animator after the frame, so the test checks that
            // sprites and time agree without working out the speed changes itself.
            const double time = a->stateTime();
            // The check is fatal so that one wrong frame ends the test instead of repeating the
            // failure for hundreds of frames.
            ASSERT_EQ(body->sprite, expected(bodyKeys, time, loop)) << frame << (loop ? " looping" : " once");
            ASSERT_EQ(shadow->sprite, expected(shadowKeys, time, loop))
                << frame << (loop ? " looping" : " once");
        }
    }
}

TEST_F(AnimatorFixture, CurvesMoveScaleTurnAndColourThenGiveItBack) {
    // The starting pose avoids zeros and ones in x, y and scale, so the test can tell how a curve
    // combines: position is added to it, scale multiplies it, and colour replaces it.
    object->transform().SetLocalPosition({3, 4, 1});
    object->transform().SetLocalScale({2, 2, 1});
    sprite->color = {0.5f, 0.5f, 0.5f, 1};
    GameObject* glow = world.CreateObject("Glow", object);
    auto* glowImage = glow->AddComponent<Image>();  // an interface picture takes colour too
    glowImage->color = {1, 1, 0, 0.25f};

    AnimationClip shake;
    shake.length = 2;  // the keys end at 1: the last values hold
    shake.AddCurve(AnimatedProperty::PositionX, {{0, 0}, {1, 2}});
    // At 0.25 s the curve has not reached its first key and gives -1, so y is 4 - 1 = 3. At 0.75 s
    // it is halfway from -1 to 1 and gives 0, so y is 4.
    shake.AddCurve(AnimatedProperty::PositionY, {{0.5f, -1}, {1, 1}});  // before its first key: -1
    shake.AddCurve(AnimatedProperty::Rotation,
                   {{0, 0, Ease::OutQuad}, {1, 90}});  // the ease leads from its key
    shake.AddScale({{0, 1, Ease::InQuad}, {1, 1.5f}});
    shake.AddColor({{0, Color{1, 1, 1, 1}}, {1, Color{1, 0, 0, 0.5f}}});
    // The last argument names the child to drive. Only the alpha is keyed, so the yellow of the
    // picture has to survive.
    shake.AddCurve(AnimatedProperty::ColorA, {{0, 0}, {1, 1}}, "Glow");
    AnimatorControllerData d;
    d.states.push_back({"Idle", {}, {On("Shake", Mode::Trigger, "Go")}});
    d.states.push_back({"Shake", shake, {On("Idle", Mode::Trigger, "Stop")}});
    Attach(std::move(d));
    // The first frame settles in Idle. The trigger is then taken in the first frame of the loop
    // below, all of which counts as time in the shake.
    world.Tick(0.1f);
    animator->SetTrigger("Go");

    struct Case {
        float seconds;  // into the shake
        float x, y, degrees, scale;
        Color color;
        float glowAlpha;
    };
    // Rotation eases out from 0 to 90; scale eases in from 1 to 1.5 of the scale it had (2).
    const float turn1 = 90 * EaseValue(Ease::OutQuad, 0.25f), turn3 = 90 * EaseValue(Ease::OutQuad, 0.75f);
    // InQuad squares the progress: 0.25 gives 0.0625 and 0.75 gives 0.5625. On the object's scale
    // of 2 that makes 2.0625 and 2.5625.
    const float scale1 = 2 * (1 + 0.5f * 0.0625f), scale3 = 2 * (1 + 0.5f * 0.5625f);
    const Case cases[] = {
        {0.25f, 3.5f, 3, turn1, scale1, {1, 0.75f, 0.75f, 0.875f}, 0.25f},
        {0.75f, 4.5f, 4, turn3, scale3, {1, 0.25f, 0.25f, 0.625f}, 0.75f},
        {1.5f, 5, 5, 90, 3, {1, 0, 0, 0.5f}, 1},
    };
    float played = 0;
    for (const Case& c : cases) {
        // Only the difference to the previous case is played, 0.25, 0.5 and 0.75 s, so a single
        // playback passes through all the cases.
        world.Tick(c.seconds - played);
        played = c.seconds;
        const Transform& t = object->transform();
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-5) << c.seconds;
        EXPECT_NEAR(t.localPosition().y, c.y, 1e-5) << c.seconds;
        // No curve drives z, so it keeps its value exactly while x and y move.
        EXPECT_EQ(t.localPosition().z, 1) << c.seconds;
        EXPECT_NEAR(t.localRotation().zDegrees, c.degrees, 1e-4) << c.seconds;
        EXPECT_NEAR(t.localScale().x, c.scale, 1e-5) << c.seconds;
        EXPECT_NEAR(t.localScale().y, c.scale, 1e-5) << c.seconds;
        EXPECT_NEAR(sprite->color.g, c.color.g, 1e-5) << c.seconds;
        EXPECT_NEAR(sprite->color.a, c.color.a, 1e-5) << c.seconds;
        EXPECT_NEAR(glowImage->color.a, c.glowAlpha, 1e-5) << c.seconds;
        EXPECT_EQ(glowImage->color.b, 0) << "only the keyed channel moves";
    }

    // Code that moves the object meanwhile (an enemy walking) keeps its move.
    object->transform().SetLocalPosition(object->transform().localPosition() + Vector3{10, 0, 0});
    animator->SetTrigger("Stop");
    world.Tick(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(object->transform().localPosition().x, 13, 1e-5);
    EXPECT_NEAR(object->transform().localPosition().y, 4, 1e-5);
    EXPECT_NEAR(object->transform().localRotation().zDegrees, 0, 1e-4);
    // The scale and the colours have to come back exactly, which calls for values kept from before
    // the clip rather than ones worked back from the pose.
    EXPECT_EQ(object->transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(sprite->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(glowImage->color, (Color{1, 1, 0, 0.25f}));
}

TEST_F(AnimatorFixture, AHeldPoseKeepsItsScaleAndColourWhileCodeMovesTheObject) {
    object->transform().SetLocalScale({2, 2, 1});
    AnimationClip grow;
    grow.length = 0.5f;
    grow.AddScale({{0, 1}, {0.5f, 1.5f}});
    grow.AddColor({{0, Color::White()}, {0.5f, Color{1, 0, 0, 1}}});
    // The height is here to show the difference to scale and colour: a position is driven by an
    // offset, so a later write to it is not undone.
    grow.AddCurve(AnimatedProperty::PositionY, {{0, 0}, {0.5f, 1}});
    AnimatorControllerData d;
    d.states.push_back({"Grow", grow, {On("Rest", Mode::Trigger, "Go")}});
    d.states.push_back({"Rest"});
    Attach(std::move(d));
    // Starting this late puts the clip in its held pose, where no curve value changes any more and
    // only the writes below disturb the object.
    Run(0.1f, 1.0);  // at its end since 0.5 s

    // Other code writes over the held pose: scale and colour are the animator's again at the
    // next frame; a move is left as it is (the offset was added once, and is taken away later).
    object->transform().SetLocalScale({5, 5, 1});
    object->transform().SetLocalPosition({10, 0, 0});
    sprite->color = {0, 0, 1, 1};
    world.Tick(0.1f);
    // The held factor of 1.5 is applied to the original scale of 2, giving 3, and not to the 5
    // written in between.
    EXPECT_EQ(object->transform().localScale(), (Vector3{3, 3, 1}));
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(object->transform().localPosition(), (Vector3{10, 0, 0}));

    // Long after, a trigger still leaves the pose in the frame it is set.
    Run(0.1f, 2.0);
    animator->SetTrigger("Go");
    world.Tick(0.1f);
    EXPECT_EQ(animator->currentState(), "Rest");
    // What comes back is the scale from before the clip, not the 5 that other code wrote. The
    // height was written as 0 and ends at -1, because the offset of 1 is still taken off.
    EXPECT_EQ(object->transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(sprite->color, Color::White());
    EXPECT_EQ(object->transform().localPosition(), (Vector3{10, -1, 0}));
}

TEST_F(AnimatorFixture, ATransitionIsTakenInTheFrameItsLastConditionComesTrue) {
    struct Case {
        const char* name;
        AnimationClip clip;
        bool fromAnyState;
    };
    AnimationClip loop = AnimationClip::SpriteSequence({"a", "b"}, 10, true);
    AnimationClip once = AnimationClip::SpriteSequence({"a", "b"}, 10, false);
    // The cases cover poses that stand still as well as ones that move. In a held one-shot or an
    // empty clip nothing changes from frame to frame, and the conditions still have to be looked
    // at.
    const Case cases[] = {
        {"a held one-shot", once, false},
        {"a loop", loop, false},
        {"an empty clip", {}, false},
        {"a loop, from any state", loop, true},
        {"a held one-shot, from any state", once, true},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* o = w.CreateObject("Guard");
        o->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<Animator>();
        // All three conditions must hold together. Tired is declared true further down, so it is
        // the one that keeps the state from changing until the end.
        const AnimatorTransition go{"Go",
                                    {{Mode::Trigger, "Go"}, {Mode::If, "Ready"}, {Mode::IfNot, "Tired"}}};
        AnimatorControllerData d;
        // The same transition goes either into the state's own list or into the any-state list, so
        // both ways are held to the same timing.
        d.states.push_back(
            {"Wait", c.clip,
             c.fromAnyState ? std::vector<AnimatorTransition>{} : std::vector<AnimatorTransition>{go}});
        d.states.push_back({"Go", loop});
        if (c.fromAnyState) d.anyState.push_back(go);
        d.parameters.push_back({"Tired", false, true});
        a->controller = AnimatorController::Build(std::move(d));
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) w.Tick(0.1f);
        };
        run(10);
        // The trigger is set first and then waits two seconds for the others, through about ten
        // clip ends in the looping cases. A trigger has to stay set until a transition uses it.
        a->SetTrigger("Go");
        run(10);
        a->SetBool("Ready", true);
        run(10);
        EXPECT_EQ(a->currentState(), "Wait") << c.name << ": still tired";
        a->SetBool("Tired", false);
        w.Tick(0.1f);
        EXPECT_EQ(a->currentState(), "Go") << c.name;
        // The frame that takes the transition plays its whole 0.1 s in the new state, so no frame
        // is lost to the change.
        EXPECT_NEAR(a->stateTime(), 0.1, 1e-6) << c.name;
    }
}

TEST_F(AnimatorFixture, ATriggerSetByAnEventIsTakenAtTheNextClipEnd) {
    AnimationClip beat;
    beat.loop = true;
    beat.length = 0.5f;
    beat.AddEvent(0.25f, "beat");
    AnimatorControllerData d;
    // A condition and the end flag together mean that the trigger is only acted on when a pass
    // ends, even if it is set earlier.
    d.states.push_back({"Beat", beat, {{"Done", {{Mode::Trigger, "Go"}}, true}}});
    d.states.push_back({"Done"});
    Attach(std::move(d));
    int beats = 0;
    // This replaces the listener that Attach put in, so it has to come after it.
    animator->onEvent = [&](const std::string&) {
        if (++beats == 2) animator->SetTrigger("Go");  // after a whole pass ended without it
    };
    // Seven frames reach 0.875 s. The beats fall at 0.25 and 0.75 s, so the trigger is set in the
    // second pass, and the state has to wait for 1 s.
    Run(0.125f, 0.875);
    EXPECT_EQ(beats, 2);
    EXPECT_EQ(animator->currentState(), "Beat");
    world.Tick(0.125f);  // 1 s: the second pass ends
    EXPECT_EQ(animator->currentState(), "Done");
}

// --- events -------------------------------------------------------------------------------

TEST_F(AnimatorFixture, EventsFireOncePerPass) {
    struct Case {
        const char* name;
        bool loop;
        float length;
        std::vector<ClipEvent> clipEvents;
        float step;
        double run;
        std::vector<std::string> expected;
    };
    // The expected lists follow from the event times. With a clip of 0.5 s and one frame of 1.2 s,
    // a falls at 0.1, 0.6 and 1.1 s and b at 0.4 and 0.9 s, which gives a, b, a, b, a. An event at
    // time 0 run for 2 s of a one-second loop falls at 0, 1 and 2 s. One-shots run past their end
    // must not repeat.
    const Case cases[] = {
        {"one-shot, passed between frames", false, 1, {{0.25f, "hit"}}, 0.1f, 3, {"hit"}},
        {"one-shot, at the start and the end",
         false,
         1,
         {{0, "start"}, {1, "end"}},
         0.25f,
         2,
         {"start", "end"}},
        {"one-shot, a frame landing on it", false, 1, {{0.5f, "hit"}}, 0.25f, 1, {"hit"}},
        {"one-shot, one long frame", false, 1, {{0.2f, "a"}, {0.6f, "b"}}, 5, 5, {"a", "b"}},
        {"loop, each pass", true, 1, {{0.5f, "flap"}}, 0.3f, 3, {"flap", "flap", "flap"}},
        {"loop, across the wrap", true, 1, {{0.1f, "a"}, {0.9f, "b"}}, 0.25f, 1.25, {"a", "b", "a"}},
        {"loop, at time 0 each wrap", true, 1, {{0, "beat"}}, 0.25f, 2, {"beat", "beat", "beat"}},
        {"loop, one long frame", true, 1, {{0.5f, "flap"}}, 3.2f, 3.2, {"flap", "flap", "flap"}},
        {"loop, a long frame in order",
         true,
         0.5f,
         {{0.1f, "a"}, {0.4f, "b"}},
         1.2f,
         1.2,
         {"a", "b", "a", "b", "a"}},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* o = w.CreateObject("Bird");
        auto* a = o->AddComponent<Animator>();
        // The clip has events and no sprites or curves, so its length alone has to carry the
        // playback.
        AnimationClip clip;
        clip.loop = c.loop;
        clip.length = c.length;
        clip.events = c.clipEvents;
        AnimatorControllerData d;
        d.states.push_back({"Play", clip});
        a->controller = AnimatorController::Build(std::move(d));
        std::vector<std::string> fired;
        a->onEvent = [&](const std::string& name) { fired.push_back(name); };
        // As in Run, the slack stops rounding from adding a frame, which could bring in one more
        // event.
        const double end = c.run - 1e-9;
        while (w.clock().TimeSeconds() < end) w.Tick(c.step);
        EXPECT_EQ(fired, c.expected) << c.name;
    }
}

TEST_F(AnimatorFixture, AListenerSetWhileALoopPlaysHearsItsNextPass) {
    // Two frames at four a second make a pass of 0.5 s, with the event in its middle.
    AnimationClip flap = AnimationClip::SpriteSequence({"up", "down"}, 4, true);
    flap.AddEvent(0.25f, "flap");
    AnimatorControllerData d;
    d.states.push_back({"Fly", flap});
    Attach(std::move(d));
    // Without a listener four passes go by unheard. The two names expected at the end show that
    // those are neither kept nor sent later.
    animator->onEvent = nullptr;
    Run(0.1f, 2.0);
    animator->onEvent = [this](const std::string& name) { events.push_back(name); };
    Run(0.1f, 1.0);  // 2.0 to 3.0 s: the passes at 2.25 and 2.75 s
    EXPECT_EQ(events, (std::vector<std::string>{"flap", "flap"}));
    EXPECT_EQ(sprite->sprite, "up");  // 3.0 s: a new pass
}

TEST_F(AnimatorFixture, AnEventCanChangeTheStateAndAFailingOneIsLogged) {
    // The switch is shared by the whole program, so its value is kept and put back at the end. The
    // inner block makes sure the capture is gone by then.
    const bool wasEnabled = Log::IsEnabled();
    Log::SetEnabled(true);
    {
        LogCapture log;
        AnimatorControllerData d = GuardianData();
        // The index relies on Attack being the second state in GuardianData. AddEvent returns the
        // clip, which lets the three calls be chained.
        d.states[1].clip.AddEvent(0.1f, "boom").AddEvent(0.2f, "shoot").AddEvent(0.3f, "never");
        Attach(std::move(d));
        animator->onEvent = [this](const std::string& name) {
            events.push_back(name);
            // An exception from a listener must not leave the frame: it is logged, and the next
            // event still goes out.
            if (name == "boom") throw std::runtime_error("no bullet");
            if (name == "shoot") animator->Play("Idle");
        };
        animator->SetTrigger("Attack");
        // The frame would carry the strike to 0.4 s, past all three events. Play is called from
        // within the second, so the rest of the strike is dropped and the third is not sent.
        world.Tick(0.4f);  // passes all three, but the second leaves the strike
        EXPECT_EQ(events, (std::vector<std::string>{"boom", "shoot"}));
        EXPECT_EQ(animator->currentState(), "Idle");
        EXPECT_TRUE(log.HasError("[Animator] event 'boom' failed: no bullet"));
    }
    Log::SetEnabled(wasEnabled);
}

// --- lifetime -------------------------------------------------------------------------------

TEST_F(AnimatorFixture, SwitchedOffItGivesBackWhatItDroveAndCopiesDriveTheirOwnChildren) {
    // The template carries the animator and the controller, and each copy gets its own playback
    // from it, with its own triggers and its own child.
    GameObject* enemy = world.CreateTemplate("NPC_01");
    enemy->AddComponent<SpriteRenderer>();
    GameObject* shadow = world.CreateObject("Shadow", enemy);
    shadow->AddComponent<SpriteRenderer>();
    AnimationClip walk = AnimationClip::SpriteSequence({"npc/walk_0", "npc/walk_1"}, 8, true);
    // This curve aims at the child by name, which each copy has to look up among its own children
    // and not in the template.
    walk.AddCurve(AnimatedProperty::ScaleX, {{0, 1}, {0.25f, 0.5f}}, "Shadow");
    AnimationClip die;
    die.length = 0.5f;
    die.AddCurve(AnimatedProperty::ColorA, {{0, 1}, {0.5f, 0}});
    die.AddCurve(AnimatedProperty::PositionY, {{0, 0}, {0.5f, -0.5f}});
    AnimatorControllerData d;
    d.states.push_back({"Walk", walk});
    d.states.push_back({"Die", die});
    d.anyState.push_back(On("Die", Mode::Trigger, "Die"));
    enemy->AddComponent<Animator>()->controller = AnimatorController::Build(std::move(d));

    GameObject* first = world.Instantiate(*enemy, {1, 0, 0}, {});
    GameObject* second = world.Instantiate(*enemy, {-1, 0, 0}, {});
    auto* a1 = first->GetComponent<Animator>();
    auto* a2 = second->GetComponent<Animator>();
    world.Tick(0.125f);
    a1->SetTrigger("Die");
    // The first copy is now 0.25 s into a clip of 0.5 s: half faded and halfway down its drop of
    // 0.5. The second has walked for 0.375 s, which is 0.125 s into its second pass, where the
    // curve stands halfway between 1 and 0.5.
    world.Tick(0.25f);
    EXPECT_EQ(a1->currentState(), "Die");
    EXPECT_EQ(a2->currentState(), "Walk");
    EXPECT_NEAR(first->GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-5);
    EXPECT_NEAR(first->transform().position().y, -0.25f, 1e-5);
    EXPECT_EQ(second->GetComponent<SpriteRenderer>()->color.a, 1);
    EXPECT_NEAR(second->transform().Find("Shadow")->localScale().x, 0.75f,
                1e-5);                                 // its own child, 0.125 s into a loop
    EXPECT_EQ(shadow->transform().localScale().x, 1);  // not the template's

    // Back into the pool: colour and offset are given back; out again, it walks.
    first->SetActive(false);
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->color.a, 1);
    EXPECT_NEAR(first->transform().position().y, 0, 1e-6);
    EXPECT_FALSE(a1->IsTriggerSet("Die"));
    first->SetActive(true);
    // The copy starts over in its default state, and 0.125 s at eight frames a second is exactly
    // the time of the second walking sprite.
    world.Tick(0.125f);
    EXPECT_EQ(a1->currentState(), "Walk");
    EXPECT_EQ(first->GetComponent<SpriteRenderer>()->sprite, "npc/walk_1");
}

TEST_F(AnimatorFixture, BadDataIsLoggedAndLeftOut) {
    const bool wasEnabled = Log::IsEnabled();
    Log::SetEnabled(true);
    {
        // The capture comes before Attach, because most of the messages are written while the
        // controller is built and bound.
        LogCapture log;
        AnimatorControllerData d;
        AnimationClip idle;
        // One key has no usable time and is left out, while the other stays. The curve also names
        // a child that the object does not have.
        idle.AddCurve(AnimatedProperty::PositionX, {{std::nanf(""), 5}, {0, 1}}, "Wing");
        d.states.push_back(
            {"Idle", idle, {On("Nowhere", Mode::Trigger, "Go"), On("Idle", Mode::If, "Attack")}});
        // Attack is a trigger here and a bool in the state's own list. The trigger use is the one
        // that stays, which is why the SetBool call below is refused.
        d.anyState.push_back(On("Idle", Mode::Trigger, "Attack"));
        d.defaultState = "Missing";
        Attach(std::move(d));
        EXPECT_TRUE(log.HasError("[Animator] state 'Idle': no state 'Nowhere'; the transition is left out"));
        EXPECT_TRUE(
            log.HasError("[Animator] state 'Idle': 'Attack' is used both as a trigger and as a bool; the "
                         "transition is left out"));
        EXPECT_TRUE(log.HasError("[Animator] no default state 'Missing'; the first state plays"));
        EXPECT_TRUE(log.HasWarning("[Animator] state 'Idle': left out 1 key(s) without a valid time"));
        EXPECT_TRUE(log.HasWarning("[Animator] Guardian has no child 'Wing'; what drives it is skipped"));
        animator->SetTrigger("Jump");
        animator->SetBool("Attack", true);
        EXPECT_TRUE(log.HasWarning("[Animator] SetTrigger(): Guardian has no trigger 'Jump'"));
        EXPECT_TRUE(log.HasWarning("[Animator] SetBool(): Guardian has no bool 'Attack'"));
        world.Tick(0.1f);
        // In spite of all the data left out, the one state still plays.
        EXPECT_EQ(animator->currentState(), "Idle");
        // The curve for the missing child must not fall back on the object itself, which would
        // have moved it along x.
        EXPECT_EQ(object->transform().localPosition(), Vector3::Zero());
    }
    Log::SetEnabled(wasEnabled);
}

TEST(AnimatorSteadyFrame, PlaybackAllocatesNothing) {
    World world;
    // The sprite names are too long for the small buffer inside a typical string, so copying them
    // in a frame would allocate and be counted.
    AnimationClip walk = AnimationClip::SpriteSequence(
        {"enemies/walking_frame_0", "enemies/walking_frame_long_name_1"}, 8, true);
    walk.AddCurve(AnimatedProperty::PositionY, {{0, 0}, {0.125f, 0.05f, Ease::OutQuad}, {0.25f, 0}});
    walk.AddEvent(0.1f, "step");
    AnimationClip attack =
        AnimationClip::SpriteSequence({"enemies/attack_frame_0", "enemies/attack_1"}, 10, false);
    attack.AddColor({{0, Color::White()}, {0.2f, Color{1, 0.5f, 0.5f, 1}}});
    attack.AddScale({{0, 1}, {0.1f, 1.2f}, {0.2f, 1}}, "Glow");
    attack.AddEvent(0.15f, "hit");
    AnimatorControllerData d;
    d.states.push_back({"Walk", walk, {On("Hold", Mode::If, "Fever")}});
    d.states.push_back({"Attack", attack, {AtEnd("Walk")}});
    d.states.push_back({"Hold", walk, {On("Walk", Mode::IfNot, "Fever")}});
    d.anyState.push_back(On("Attack", Mode::Trigger, "Attack"));
    // One controller serves all 200 animators, so what each of them plays has to be kept in the
    // animator.
    auto controller = AnimatorController::Build(std::move(d));

    struct Driver : ComponentOf<Driver> {
        Animator* animator = nullptr;
        int frame = 0;
        int heard = 0;
        void Start() override {
            // The listener is set once at the start, since assigning one during the measured
            // frames might itself allocate.
            animator->onEvent = [this](const std::string&) { ++heard; };
        }
        void Update(float) override {
            ++frame;
            // The triggers and the bool toggles fall on different rhythms, so strikes begin both
            // in Walk and in Hold. The measured frames thus include transitions and not only
            // steady playback.
            if (frame % 17 == 0) animator->SetTrigger("Attack");
            if (frame % 90 == 0) animator->SetBool("Fever", !animator->GetBool("Fever"));
        }
    };
    std::vector<Driver*> drivers;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = world.CreateObject("Enemy");
        o->AddComponent<SpriteRenderer>();
        world.CreateObject("Glow", o)->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<Animator>();
        a->controller = controller;
        auto* driver = o->AddComponent<Driver>();
        driver->animator = a;
        // Different starting counts spread the changes over the frames, so the enemies do not all
        // switch state together.
        driver->frame = i;
        drivers.push_back(driver);
    }
    // Four seconds give each driver several strikes and at least two toggles of the bool, so each
    // state has been played before the count is taken.
    for (int i = 0; i < 240; ++i) world.Tick(1 / 60.0f);  // warm up: every name has met its string

    // Only the difference over the next 600 frames counts; everything allocated while building and
    // warming up is left out.
    const size_t before = test::AllocationCount();
    for (int i = 0; i < 600; ++i) world.Tick(1 / 60.0f);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // Hearing events shows that the animators were really playing, since an idle world would pass
    // the allocation check as well.
    EXPECT_GT(drivers[0]->heard, 20);
}

}  // namespace
}  // namespace nc
