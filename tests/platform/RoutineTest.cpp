/*
 * Drives coroutines and delayed calls through a World one Tick at a time and checks the frame in
 * which each resumes. Script's routines append notes tagged with the frame number to a log owned
 * by the fixture, and the tests compare that log with the expected one. Frame 0 is the time before
 * the first Tick. Starting a routine runs it at once up to its first wait; after that, it moves on
 * only inside Tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"

namespace nc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component whose routines write what they do, with the frame number.
struct Script : ComponentOf<Script> {
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& s) {
        log->push_back(s + "@" + std::to_string(world().clock().FrameCount()));
    }

    // The name is taken by value because the coroutine frame then owns a copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Waits(float seconds, std::string name) {
        Note(name + ":begin");
        co_await WaitSeconds(seconds);
        Note(name + ":end");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Note("frame");
        }
    }
    Routine Nested() {
        Note("outer:begin");
        // The outer routine stays suspended here until the inner one has finished, its wait
        // included.
        co_await Waits(0.05f, "inner");
        Note("outer:end");
    }
    Routine Forever() {
        while (true) co_await NextFrame();
    }
    Routine StopsItself() {
        Note("self:begin");
        co_await NextFrame();
        StopAllCoroutines();
        Note("self:after-stop");  // runs on to the next wait, then ends there
        co_await NextFrame();
        Note("self:never");
    }
    Routine EndsFrame() {
        co_await EndOfFrame();
        Note("eof");
    }
    bool flag = false;
    Routine Until() {
        // Captures this rather than the value of flag, so a change made between frames is seen at
        // the next check.
        auto raised = [this] { return flag; };
        co_await WaitUntil(raised);
        Note("until");
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before world, so it is destroyed after it: the components' log pointers stay valid
    // for as long as the components exist.
    std::vector<std::string> log;
    World world;
    // Owned by the world; it dangles once the object is destroyed.
    Script* script = nullptr;
    void SetUp() override {
        script = world.CreateObject("S")->AddComponent<Script>();
        script->log = &log;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
};

TEST_F(RoutineFixture, WaitResumesInTheFirstFrameWhoseTimeReachesIt) {
    // 0.1 s at 60 fps: frame 6 is at 0.100000 s (whole microseconds: 6 x 16667 = 100002).
    script->StartCoroutine(script->Waits(0.1f, "w"));
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"w:begin@0", "w:end@6"}));
}

TEST_F(RoutineFixture, WaitResumesInTheFrameThatReachesItsTimeExactly) {
    // 0.1 s frames: frame 2 is at exactly 0.2 s, which is when a 0.2 s wait is due, and so is a
    // delayed call; neither may slip to frame 3.
    int calledAt = -1;
    script->StartCoroutine(script->Waits(0.2f, "w"));
    script->Invoke("Call", 0.2f, [&] { calledAt = static_cast<int>(world.clock().FrameCount()); });
    for (int i = 0; i < 4; ++i) world.Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"w:begin@0", "w:end@2"}));
    EXPECT_EQ(calledAt, 2);
}

TEST_F(RoutineFixture, ZeroWaitAndNextFrameNeverResumeInTheFrameTheyBegan) {
    script->StartCoroutine(script->Waits(0, "zero"));
    script->StartCoroutine(script->Frames(2));
    Frames(3);
    // The zero wait is already due at frame 0 but is held until frame 1. There it ends after
    // "frame@1" although it was started first: next-frame waits resume ahead of time waits.
    EXPECT_EQ(log, (std::vector<std::string>{"zero:begin@0", "frame@1", "zero:end@1", "frame@2"}));
}

TEST_F(RoutineFixture, EqualWakeTimesResumeInTheOrderTheyWereFiled) {
    script->StartCoroutine(script->Waits(0.5f, "a"));
    script->StartCoroutine(script->Waits(0.5f, "b"));
    script->StartCoroutine(script->Waits(0.2f, "c"));
    // 40 frames are about 0.67 s, enough for the 0.5 s waits to end.
    Frames(40);
    std::vector<std::string> ends;
    for (auto& l : log)
        if (l.find(":end") != std::string::npos) ends.push_back(l.substr(0, l.find('@')));
    EXPECT_EQ(ends, (std::vector<std::string>{"c:end", "a:end", "b:end"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    script->StartCoroutine(script->Nested());
    Frames(10);
    // Frame 3 is at 3 x 16667 = 50001 microseconds, just past the 0.05 s wait. The outer routine
    // goes on in that same frame, not one later.
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer:begin@0", "inner:begin@0", "inner:end@3", "outer:end@3"}));
}

TEST_F(RoutineFixture, DeactivatingTheObjectStopsRoutinesAndDelayedCalls) {
    int calls = 0;
    script->StartCoroutine(script->Frames(100));
    script->InvokeRepeating("Tick", 0.0f, 0.1f, [&] { ++calls; });
    Frames(3);
    size_t before = log.size();
    int callsBefore = calls;
    script->gameObject().SetActive(false);
    // Checked without a Tick in between: SetActive(false) itself ends the work. Activating again
    // below must not bring it back.
    EXPECT_EQ(world.scheduler().LiveCount(), 0u);
    script->gameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(log.size(), before);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_FALSE(script->IsInvoking("Tick"));
}

TEST_F(RoutineFixture, DestroyingTheObjectStopsItsRoutines) {
    script->StartCoroutine(script->Waits(0.05f, "w"));
    world.Destroy(&script->gameObject());  // outside a frame: at once
    Frames(10);
    // From here on script points to a destroyed object, so only the log and the world may be used.
    EXPECT_EQ(log, (std::vector<std::string>{"w:begin@0"}));
    EXPECT_EQ(world.scheduler().LiveCount(), 0u);
}

TEST_F(RoutineFixture, ARoutineThatStopsItselfEndsAtItsNextWait) {
    script->StartCoroutine(script->StopsItself());
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"self:begin@0", "self:after-stop@1"}));
    EXPECT_EQ(world.scheduler().LiveCount(), 0u);
}

TEST_F(RoutineFixture, StopCoroutineStopsOnlyThatRoutine) {
    RoutineHandle a = script->StartCoroutine(script->Waits(0.1f, "a"));
    script->StartCoroutine(script->Waits(0.1f, "b"));
    EXPECT_TRUE(world.scheduler().IsRunning(a));
    script->StopCoroutine(a);
    EXPECT_FALSE(world.scheduler().IsRunning(a));
    Frames(10);
    // Both routines wait for the same time, so "b" still ending at frame 6 shows that the handle
    // picked out one routine and not the component's whole set.
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin@0", "b:begin@0", "b:end@6"}));
}

TEST_F(RoutineFixture, EndOfFrameResumesInTheSameFrameAfterUpdates) {
    struct Order : ComponentOf<Order> {
        std::vector<std::string>* log = nullptr;
        void Update(float) override { log->push_back("update"); }
    };
    world.CreateObject("O")->AddComponent<Order>()->log = &log;
    Frames(1);
    // Drops the "update" of frame 1, so that the log holds frame 2 alone.
    log.clear();
    struct Starter : ComponentOf<Starter> {
        Script* s = nullptr;
        void Update(float) override {
            // Starts the routine from within an Update, so its end-of-frame wait is filed while
            // frame 2 is still running.
            if (world().clock().FrameCount() == 2) s->StartCoroutine(s->EndsFrame());
        }
    };
    world.CreateObject("Starter")->AddComponent<Starter>()->s = script;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "eof@2"}));
}

TEST_F(RoutineFixture, WaitUntilResumesInTheFirstLaterFrameThePredicateHolds) {
    script->StartCoroutine(script->Until());
    Frames(3);
    EXPECT_TRUE(log.empty());
    script->flag = true;
    Frames(1);
    // The flag is raised after frame 3, so frame 4 is the first whose check can succeed.
    EXPECT_EQ(log, (std::vector<std::string>{"until@4"}));
}

TEST_F(RoutineFixture, WhatAWaitUntilPredicateCapturesIsReleasedExactlyOnce) {
    struct Holder : ComponentOf<Holder> {
        std::shared_ptr<int> shared = std::make_shared<int>(1);
        Routine Waits() {
            std::shared_ptr<int> mine = shared;
            auto ready = [mine] { return *mine == 1; };
            co_await WaitUntil(ready);
        }
    };
    auto* h = world.CreateObject("H")->AddComponent<Holder>();
    h->StartCoroutine(h->Waits());
    // The holder's own member is the fourth owner. The predicate is true from the start, yet the
    // routine is still suspended here, because it is first checked in a later frame.
    EXPECT_EQ(h->shared.use_count(), 4);  // the routine's copy, the lambda and the stored predicate
    Frames(3);
    // Only the member is left. A higher count would mean a leaked copy, a lower one a copy
    // released twice.
    EXPECT_EQ(h->shared.use_count(), 1);
    EXPECT_EQ(world.scheduler().LiveCount(), 0u);
}

TEST_F(RoutineFixture, InvokeAndInvokeRepeatingFollowGameTime) {
    std::vector<uint64_t> frames;
    script->Invoke("Once", 0.05f, [&] { frames.push_back(world.clock().FrameCount()); });
    Frames(10);
    EXPECT_EQ(frames, (std::vector<uint64_t>{3}));
    frames.clear();
    script->InvokeRepeating("Rep", 0.1f, 0.1f, [&] { frames.push_back(world.clock().FrameCount()); });
    EXPECT_TRUE(script->IsInvoking("Rep"));
    Frames(19);
    // Due at 0.1 s steps after frame 10 (t = 0.16667 s): 0.26667, 0.36667, 0.46667 s.
    EXPECT_EQ(frames, (std::vector<uint64_t>{16, 22, 28}));
    script->CancelInvoke("Rep");
    Frames(20);
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_FALSE(script->IsInvoking("Rep"));
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectDoesNothing) {
    script->gameObject().SetActive(false);
    RoutineHandle h = script->StartCoroutine(script->Waits(0, "x"));
    EXPECT_FALSE(h);
    // Even "x:begin" is missing: calling Waits only creates the routine, and its body does not run
    // until StartCoroutine accepts it.
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineFixture, ManyRoutinesStartedAndStoppedReuseTheirSlots) {
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 200; ++i) script->StartCoroutine(script->Forever());
        Frames(2);
        // Exactly 200 in each round: these routines never end by themselves, so survivors of an
        // earlier round would add to the count.
        EXPECT_EQ(world.scheduler().LiveCount(), 200u);
        script->StopAllCoroutines();
        EXPECT_EQ(world.scheduler().LiveCount(), 0u);
    }
}

}  // namespace
}  // namespace nc
