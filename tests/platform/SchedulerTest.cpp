// Time waits of every length, filed at different times and reached by frames of any size, resume
// in the first frame whose time reaches them, in order of wake-up time and then of filing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/World.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

struct Sleeper : ComponentOf<Sleeper> {
    struct Woke {
        int id;
        uint64_t frame;
        friend bool operator==(const Woke& a, const Woke& b) { return a.id == b.id && a.frame == b.frame; }
    };
    std::vector<Woke>* woke = nullptr;
    // A frame of its own size class (about 1.5 KiB), which nothing else in the test binary uses.
    Routine Bulky(int id) {
        volatile char scratch[1400] = {};
        scratch[id % 1400] = 1;
        co_await WaitSeconds(1.0f);
        scratch[0] = scratch[id % 1400];
    }
    Routine Sleep(int id, float seconds) {
        co_await WaitSeconds(seconds);
        woke->push_back({id, world().clock().FrameCount()});
    }
};

void PrintTo(const Sleeper::Woke& w, std::ostream* os) {
    *os << "#" << w.id << "@" << w.frame;
}

struct Wait {
    int startFrame;  // filed after this many frames
    float seconds;
};

// Runs the waits with the given frame lengths (cycled) and returns who woke when.
std::vector<Sleeper::Woke> RunWaits(const std::vector<Wait>& waits, const std::vector<float>& frameSeconds,
                                    int frames) {
    World world;
    std::vector<Sleeper::Woke> woke;
    auto* sleeper = world.CreateObject("Sleeper")->AddComponent<Sleeper>();
    sleeper->woke = &woke;
    for (int f = 0; f <= frames; ++f) {
        for (size_t i = 0; i < waits.size(); ++i)
            if (waits[i].startFrame == f)
                sleeper->StartCoroutine(sleeper->Sleep(static_cast<int>(i), waits[i].seconds));
        world.Tick(frameSeconds[static_cast<size_t>(f) % frameSeconds.size()]);
    }
    return woke;
}

// What the waits must give: each wakes in the first frame whose time reaches start + wait (never
// the frame it was filed in), ties in one frame by wake-up time, then filing order.
std::vector<Sleeper::Woke> Expected(const std::vector<Wait>& waits, const std::vector<float>& frameSeconds,
                                    int frames) {
    std::vector<int64_t> frameTime{0};  // frameTime[n]: time once frame n has begun
    for (int f = 0; f <= frames; ++f)
        frameTime.push_back(frameTime.back() +
                            SecondsToMicros(frameSeconds[static_cast<size_t>(f) % frameSeconds.size()]));
    struct Due {
        int64_t due;
        int order;
        int id;
    };
    std::vector<Due> dues;
    int order = 0;
    for (int f = 0; f <= frames; ++f)
        for (size_t i = 0; i < waits.size(); ++i)
            if (waits[i].startFrame == f)
                dues.push_back({frameTime[static_cast<size_t>(f)] + SecondsToMicros(waits[i].seconds),
                                order++, static_cast<int>(i)});
    std::sort(dues.begin(), dues.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    std::vector<Sleeper::Woke> out;
    for (const Due& d : dues) {
        const int filed = waits[static_cast<size_t>(d.id)].startFrame;
        for (int n = filed + 1; n <= frames + 1; ++n)
            if (frameTime[static_cast<size_t>(n)] >= d.due) {
                out.push_back({d.id, static_cast<uint64_t>(n)});
                break;
            }
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

TEST(Scheduler, TimeWaitsOfEveryLengthResumeWhenTheirTimeIsReachedInOrder) {
    // Lengths from under a frame to minutes, several on equal wake-up times filed at different
    // moments (a long one filed early meeting a short one filed late), run long enough for the
    // near waits to come round many times.
    const std::vector<Wait> waits = {
        {0, 10.0f},  {0, 0.01f},  {0, 0.25f},   {0, 8.38f},  {0, 8.39f},   {0, 8.4f},    {0, 8.5f},
        {0, 20.0f},  {0, 95.0f},  {0, 0.5f},    {1, 0.5f},   {19, 0.5f},   {19, 0.0f},   {100, 9.0f},
        {100, 0.1f}, {300, 0.3f}, {300, 30.0f}, {540, 1.0f}, {599, 0.02f}, {600, 60.0f}, {601, 0.0f},
    };
    struct Case {
        const char* name;
        std::vector<float> frames;
        int count;
    };
    const Case cases[] = {
        {"steady 60 fps", {1.0f / 60}, 8000},
        {"half-second frames", {0.5f}, 800},
        {"uneven frames", {0.016f, 0.05f, 0.0f, 0.033f, 0.2f}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sleeper::Woke> expected = Expected(waits, c.frames, c.count);
        ASSERT_EQ(expected.size(), waits.size());
        EXPECT_EQ(RunWaits(waits, c.frames, c.count), expected);
    }
}

TEST(Scheduler, OneLongFrameResumesEveryWaitItReachesInTimeOrder) {
    // A frame of two minutes (a host that stalled): waits near, at the wheel's reach and beyond
    // all come due at once and run by wake-up time.
    World world;
    std::vector<Sleeper::Woke> woke;
    auto* sleeper = world.CreateObject("Sleeper")->AddComponent<Sleeper>();
    sleeper->woke = &woke;
    const float seconds[] = {90.0f, 0.5f, 8.4f, 30.0f, 8.0f, 0.02f, 200.0f};
    for (int i = 0; i < 7; ++i) sleeper->StartCoroutine(sleeper->Sleep(i, seconds[i]));
    world.Tick(1.0f / 60);
    world.Tick(120.0f);
    EXPECT_EQ(woke, (std::vector<Sleeper::Woke>{{5, 2}, {1, 2}, {4, 2}, {2, 2}, {3, 2}, {0, 2}}));
    world.Tick(100.0f);
    ASSERT_EQ(woke.size(), 7u);
    EXPECT_EQ(woke.back(), (Sleeper::Woke{6, 3}));
}

TEST(Scheduler, ARepeatShorterThanAFrameRunsOnceAFrameInItsPlace) {
    // A 5 ms repeat falls behind at 60 fps: it runs once a frame, and keeps its place among the
    // waits due in that frame by its own (earlier) due time.
    World world;
    std::vector<std::string> order;
    auto* sleeper = world.CreateObject("Sleeper")->AddComponent<Sleeper>();
    int calls = 0;
    sleeper->InvokeRepeating("Fast", 0, 0.005f, [&] {
        ++calls;
        order.push_back("fast@" + std::to_string(world.clock().FrameCount()));
    });
    std::vector<Sleeper::Woke> woke;
    sleeper->woke = &woke;
    for (int f = 0; f < 60; ++f) world.Tick(1.0f / 60);
    EXPECT_EQ(calls, 60);
    // A wait filed now comes due in frame 62; the repeat, far behind, still runs first there.
    sleeper->Invoke("Slow", 0.03f,
                    [&] { order.push_back("slow@" + std::to_string(world.clock().FrameCount())); });
    order.clear();
    for (int f = 0; f < 2; ++f) world.Tick(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"fast@61", "fast@62", "slow@62"}));
}

TEST(Scheduler, AFieldGrowingBusierAllocatesRoutineFramesAFewTimesNotOncePerRoutine) {
    World world;
    auto* sleeper = world.CreateObject("Sleeper")->AddComponent<Sleeper>();
    // Warm the task table and the wheel to the size of the burst below, then let them finish.
    for (int i = 0; i < 2000; ++i) sleeper->StartCoroutine(sleeper->Sleep(i, 1.0f));
    std::vector<Sleeper::Woke> woke;
    sleeper->woke = &woke;
    for (int f = 0; f < 70; ++f) world.Tick(1.0f / 60);
    ASSERT_EQ(woke.size(), 2000u);

    const size_t before = test::AllocationCount();
    for (int i = 0; i < 2000; ++i) sleeper->StartCoroutine(sleeper->Bulky(i));
    const size_t made = test::AllocationCount() - before;
    EXPECT_LE(made, 8u) << "frames for 2000 new routines";
    EXPECT_EQ(world.scheduler().LiveCount(), 2000u);
}

}  // namespace
}  // namespace nc
