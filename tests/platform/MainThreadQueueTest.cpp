#include "platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/HeadlessHost.h"
#include "support/AllocationCounter.h"

namespace nc {
namespace {

// Notes, each frame, how many results it has seen by its Update.
struct Watcher : ComponentOf<Watcher> {
    std::vector<int>* results = nullptr;
    std::vector<size_t> seenAtUpdate;
    void Update(float) override { seenAtUpdate.push_back(results->size()); }
};

TEST(MainThreadQueue, ResultsPostedByAWorkerThreadRunOnTheFrameLoopInOrderBeforeUpdate) {
    HeadlessHost host;
    std::vector<int> results;  // touched only on the frame loop's thread
    auto* watcher = host.world().CreateObject("Watcher")->AddComponent<Watcher>();
    watcher->results = &results;
    host.Step();  // the watcher starts

    const std::thread::id frameThread = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    std::atomic<bool> go{false};
    constexpr int kCount = 200;
    std::thread worker([queue = host.world().mainThreadQueue(), &results, &wrongThread, &go, frameThread] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kCount; ++i)
            queue->Post([&results, &wrongThread, frameThread, i] {
                if (std::this_thread::get_id() != frameThread) ++wrongThread;
                results.push_back(i);
            });
    });
    go = true;
    // The host steps while the worker posts: nothing may run off the frame loop or out of order.
    for (int frame = 0; frame < 1000 && results.size() < kCount; ++frame) host.Step();
    worker.join();
    host.Step();

    ASSERT_EQ(results.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(results[static_cast<size_t>(i)], i);
    EXPECT_EQ(wrongThread.load(), 0);

    // Posted between frames, a result is there for the next frame's Update.
    const size_t before = results.size();
    std::thread([queue = host.world().mainThreadQueue(), &results] {
        queue->Post([&results] { results.push_back(-1); });
    }).join();
    EXPECT_EQ(results.size(), before) << "ran on the worker, or before the frame";
    watcher->seenAtUpdate.clear();
    host.Step();
    EXPECT_EQ(watcher->seenAtUpdate, std::vector<size_t>{before + 1});
}

TEST(MainThreadQueue, ATaskPostedByATaskWaitsForTheNextFrame) {
    World world;
    std::vector<uint64_t> ranAt;
    auto queue = world.mainThreadQueue();
    queue->Post([&] {
        ranAt.push_back(world.clock().FrameCount());
        queue->Post([&] { ranAt.push_back(world.clock().FrameCount()); });
    });
    world.Tick(0.1f);
    world.Tick(0.1f);
    world.Tick(0.1f);
    EXPECT_EQ(ranAt, (std::vector<uint64_t>{1, 2}));
}

TEST(MainThreadQueue, AnEmptyQueueCostsTheFrameNoAllocation) {
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] { ++runs; });
    queue.Drain();  // warm: the running list has its capacity
    const size_t before = test::AllocationCount();
    for (int i = 0; i < 100; ++i) queue.Drain();
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_EQ(runs, 1);
}

TEST(MainThreadQueue, APostAfterTheWorldHasGoneIsDroppedUnrun) {
    std::shared_ptr<MainThreadQueue> kept;
    auto ran = std::make_shared<int>(0);
    {
        World world;
        kept = world.mainThreadQueue();
        kept->Post([ran] { ++*ran; });  // pending when the world goes
    }
    std::thread([kept, ran] { kept->Post([ran] { ++*ran; }); }).join();
    kept->Drain();
    EXPECT_EQ(*ran, 0);
    EXPECT_EQ(ran.use_count(), 1) << "a dropped task is still held";
}

}  // namespace
}  // namespace nc
