// The scheduler of timed routines and delayed calls (Invoke, InvokeRepeating).
//
// Everything waits on one clock: time waits and delayed calls run in order of wake-up time (ties
// in the order they were filed), frame waits in lists. Each routine or call belongs to an owner (a
// component) and is stopped with it. Work filed during a frame runs no earlier than the next
// frame. In steady state nothing here allocates: queues keep their capacity and slots are reused.
//
// Time waits are filed in a wheel of slots, each covering kSlotMicros of wake-up time, so that
// filing one costs an append and a frame only looks at the slots its time has reached; the few
// that come due in a frame are sorted by (wake-up time, filing order) before they run. Waits
// beyond the wheel's reach (kWheelSlots slots ahead) sit in an ordered heap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameClock.h"
#include "platform/Routine.h"

namespace nc {

// Whoever owns routines; the scheduler keeps its count of live ones so that stopping an owner
// with none is free.
struct TaskOwner {
    uint32_t liveTasks = 0;
};

class Scheduler {
public:
    using OwnerId = TaskOwner*;

    explicit Scheduler(const GameClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the routine and runs it up to its first wait.
    RoutineHandle Start(OwnerId owner, Routine routine);
    // A call after delaySeconds; repeating every repeatSeconds when that is > 0.
    RoutineHandle Invoke(OwnerId owner, std::string_view name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);

    void Stop(RoutineHandle handle);
    // Stops every routine (routines = true) and/or every delayed call of the owner.
    void StopOwner(OwnerId owner, bool routines, bool calls);
    // Stops the owner's delayed calls of that name.
    void CancelInvoke(OwnerId owner, std::string_view name);
    bool IsInvoking(OwnerId owner, std::string_view name) const;
    bool IsInvoking(OwnerId owner) const;
    bool IsRunning(RoutineHandle handle) const;
    size_t LiveCount() const { return _live; }
    // Whether a routine is running right now (the world holds back scene loads and destroys
    // until it has stopped at a wait).
    bool resuming() const { return _resuming > 0; }

    // Frame phases, called by the world: after the updates, and at the end of the frame.
    void RunFramePhase();
    void RunEndOfFramePhase();

    // Used by the routine machinery.
    void File(uint32_t slot, int kind, int64_t micros, std::function<bool()>* predicate,
              std::coroutine_handle<> resumePoint);
    void Finished(uint32_t slot);

private:
    struct Task {
        uint32_t generation = 1;
        bool used = false, running = false, finished = false, cancelled = false, isCall = false;
        OwnerId owner = nullptr;
        std::coroutine_handle<> root;
        std::coroutine_handle<> resumePoint;
        std::function<bool()>* predicate = nullptr;
        std::function<void()> call;
        int64_t repeatMicros = 0;
        std::string name;
    };
    struct Timed {
        int64_t due;
        uint64_t seq;
        uint64_t filedFrame;
        uint32_t slot, generation;
    };
    struct Ref {
        uint32_t slot, generation;
        uint64_t filedFrame;
    };
    static bool Later(const Timed& a, const Timed& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
    static bool Earlier(const Timed& a, const Timed& b) { return Later(b, a); }

    static constexpr int kSlotShift = 14;        // a slot spans 16384 µs, about a frame at 60 fps
    static constexpr int64_t kWheelSlots = 512;  // about 8.4 s ahead

    uint32_t Allocate(OwnerId owner);
    void Resume(uint32_t slot);
    void Release(uint32_t slot);
    void Cancel(uint32_t slot);
    void PushTimed(uint32_t slot, int64_t due);
    void FileTimed(const Timed& entry);
    // Moves the time waits due by now into _due, in the order they run; those filed in this
    // frame wait in _late for the next.
    void CollectDue(int64_t now, uint64_t frame);
    void RunList(std::vector<Ref>& list, std::vector<Ref>& scratch, bool checkPredicate);

    const GameClock& _clock;
    std::vector<Task> _tasks;
    std::vector<uint32_t> _free;
    // The wheel's slots are lists threaded through one node table, which grows only with the
    // most waits ever pending at once, however they bunch into slots.
    struct TimedNode {
        Timed entry;
        int32_t next;
    };
    std::vector<int32_t> _wheel;  // kWheelSlots list heads, -1 for an empty slot
    std::vector<TimedNode> _nodes;
    int32_t _freeNodes = -1;
    int64_t _wheelCursor = 0;  // the earliest slot not yet emptied, counted from time 0
    std::vector<Timed> _far;   // a heap: due beyond the wheel's reach when filed
    std::vector<Timed> _late;  // due before the cursor's slot (filed in the frame they came due)
    std::vector<Timed> _due;   // this frame's due waits, in running order
    std::vector<Ref> _nextFrame, _endOfFrame, _until, _scratch;
    uint64_t _seq = 0;
    size_t _live = 0;
    int _resuming = 0;
};

}  // namespace nc
