// The main scene at rest allocates only on its timed refreshes: once a second for the idle
// gold, twice a second for the notification dots (the entries work out their prices), and
// every tenth of a second for the labels of an open window. Frames in between, which are most
// frames, allocate nothing.
#include <gtest/gtest.h>

#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "support/AllocationCounter.h"
#include "support/MainGame.h"

namespace nc {
namespace {

constexpr int kFrames = 600;  // ten seconds at the host's 60 frames a second

int FramesThatAllocate(HeadlessHost& host) {
    int allocating = 0;
    for (int i = 0; i < kFrames; ++i) {
        const size_t before = test::AllocationCount();
        host.Step(1);
        if (test::AllocationCount() != before) ++allocating;
    }
    return allocating;
}

TEST(SteadyMainScene, OnlyTheTimedRefreshesAllocate) {
    HeadlessHost host;
    ASSERT_TRUE(OpenMainScene(host));
    host.Step(kFrames);  // the pools and caches have filled
    const int idleTicks = kFrames / 60 + 1;
    const int dotPolls = kFrames / 30 + 1;
    EXPECT_LE(FramesThatAllocate(host), idleTicks + dotPolls)
        << "on the field: one idle-gold tick and two dot polls a second";

    host.Get<UIManager>("UI Manager")->OnButton_Upgrade();
    host.Step(120);
    const int labelRefreshes = kFrames / 6 + 1;
    EXPECT_LE(FramesThatAllocate(host), labelRefreshes + idleTicks + dotPolls)
        << "with the upgrade window open";
}

}  // namespace
}  // namespace nc
