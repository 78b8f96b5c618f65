// The one way a result from another thread reaches the game: a worker posts a closure, and the
// world runs it on the frame loop, once per frame at a fixed point (after input, before the
// components' Update), in the order posted.
//
// Everything in the game runs on the frame loop's thread; a network or SDK callback arriving
// on a worker thread must not touch a component. It posts instead:
//
//     std::shared_ptr<MainThreadQueue> queue = world.mainThreadQueue();  // kept by the worker
//     std::thread([queue, target = Ref<Score>(score)] {
//         int value = Fetch();
//         queue->Post([target, value] { if (target) target->Show(value); });
//     }).detach();
//
// A closure that reaches a scene object holds it through a Ref or PooledRef: by the time it
// runs the object may be gone. A worker keeps the queue by shared_ptr, so posting after the
// world has gone is safe: the closure is dropped unrun. Post() takes a lock and may allocate;
// Drain() on an empty queue reads one atomic flag and allocates nothing.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace nc {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // From any thread.
    void Post(Task task);
    // On the frame loop's thread (the world calls it each frame). Runs what was posted before
    // the call; what the tasks post in turn waits for the next Drain.
    void Drain();
    // Closed queues drop what is posted (the world closes its queue as it goes).
    void Close();
    bool empty() const { return !_pending.load(std::memory_order_acquire); }

private:
    std::mutex _mutex;
    std::vector<Task> _posted;   // guarded by _mutex
    std::vector<Task> _running;  // the frame loop's own; keeps its capacity
    std::atomic<bool> _pending{false};
    bool _closed = false;  // guarded by _mutex
};

}  // namespace nc
