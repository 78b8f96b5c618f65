/*
 * Closures cross threads through two vectors: posting fills one under the mutex, and draining
 * swaps it for the emptied other, then runs the batch unlocked, so a task may itself post.
 */
#include "platform/MainThreadQueue.h"

#include <exception>

#include "platform/Log.h"

namespace nc {

void MainThreadQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_closed) return;
    _posted.push_back(std::move(task));
    _pending.store(true, std::memory_order_release);
}

void MainThreadQueue::Drain() {
    if (!_pending.load(std::memory_order_acquire)) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _running.swap(_posted);
        _pending.store(false, std::memory_order_release);
    }
    for (Task& task : _running) {
        // One failing hand-over must not lose the others or the frame.
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("[MainThreadQueue] Drain() a posted task failed: ") + e.what());
        } catch (...) {
            Log::Error("[MainThreadQueue] Drain() a posted task failed");
        }
    }
    // Without this the next swap would hand the finished tasks back to _posted, to run again.
    _running.clear();
}

void MainThreadQueue::Close() {
    // Outlives the locked block, so closures are destroyed after the unlock and a destructor that
    // posts cannot deadlock.
    std::vector<Task> dropped;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _closed = true;
        dropped.swap(_posted);
        _pending.store(false, std::memory_order_release);
    }
}

}  // namespace nc
