/*
 * Runs coroutines and delayed calls out of a table of reusable task slots, driven by two phases in
 * each frame. Start runs a routine at once; each wait then passes through File into a time queue
 * or a frame list, where a later phase finds it and Resume carries it to its next wait or its end.
 * Stopping a task leaves its queue entries behind: they hold a slot and a generation, and are
 * skipped once the generation has moved on. Release alone gives a slot back, and it is put off
 * while the task's own code is running.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace nc {

// --- routine machinery -------------------------------------------------------

namespace detail {
namespace {
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are recycled
constexpr std::size_t kFirstSlabFrames = 64;
struct FreeFrameNode {
    FreeFrameNode* next;
};
// Frames of a class are carved from slabs that double in size, so a busier field costs a
// handful of allocations over a whole game rather than one per new routine. Slabs are kept for
// the process, chained from here.
struct Slab {
    Slab* next;
};
FreeFrameNode* g_freeFrames[kPooledClasses] = {};
std::size_t g_nextSlabFrames[kPooledClasses] = {};
Slab* g_slabs = nullptr;

FreeFrameNode* CarveSlab(std::size_t cls) {
    // Holds the size of this class's next slab. For class 3 the frames take 192 bytes: the first
    // slab is 65 * 192 = 12480 bytes for 64 frames, and the next one holds 128.
    std::size_t& count = g_nextSlabFrames[cls - 1];
    if (count == 0) count = kFirstSlabFrames;
    const std::size_t frameBytes = cls * kFrameGrain;
    // The header takes one frame's room, keeping the frames aligned as operator new's own.
    auto* base = static_cast<char*>(::operator new((count + 1) * frameBytes));
    auto* slab = reinterpret_cast<Slab*>(base);
    slab->next = g_slabs;
    g_slabs = slab;
    FreeFrameNode* head = nullptr;
    // Linked from the last frame back, so that the list hands frames out in rising address order.
    for (std::size_t i = count; i >= 1; --i) {
        auto* n = reinterpret_cast<FreeFrameNode*>(base + i * frameBytes);
        n->next = head;
        head = n;
    }
    count *= 2;
    return head;
}
}  // namespace

void* AllocateFrame(std::size_t size) {
    // Rounds up to whole grains: 200 bytes give class 4, a 256-byte frame, while 2049 bytes give
    // class 33 and go to the heap.
    std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (cls == 0 || cls > kPooledClasses) return ::operator new(size);
    FreeFrameNode* n = g_freeFrames[cls - 1];
    if (!n) n = CarveSlab(cls);
    g_freeFrames[cls - 1] = n->next;
    return n;
}

// The size must be the one the frame was allocated with, since it alone decides which list, or the
// heap, the memory returns to.
void FreeFrame(void* frame, std::size_t size) noexcept {
    std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (cls == 0 || cls > kPooledClasses) {
        ::operator delete(frame);
        return;
    }
    auto* n = static_cast<FreeFrameNode*>(frame);
    n->next = g_freeFrames[cls - 1];
    g_freeFrames[cls - 1] = n;
}
}  // namespace detail

Routine::Suspend Routine::promise_type::await_transform(WaitSeconds w) noexcept {
    // A wait of zero or less still suspends: it is filed as due now, and the filing frame keeps it
    // back until the next one.
    return {scheduler, slot, 0, w.seconds > 0 ? SecondsToMicros(w.seconds) : 0, nullptr};
}

void Routine::Suspend::await_suspend(std::coroutine_handle<> h) noexcept {
    scheduler->File(slot, kind, micros, predicate, h);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A nested routine passes control straight to the one awaiting it and leaves the task alive.
    // Only the outermost routine marks the task finished.
    if (p.continuation) return p.continuation;
    if (p.scheduler) p.scheduler->Finished(p.slot);
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrown only to learn its type. After logging, the routine ends as if it had returned,
        // so a parent awaiting it carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] a routine ended with an unknown exception");
    }
}

// --- scheduler -----------------------------------------------------------------

Scheduler::Scheduler(const GameClock& clock) : _clock(clock), _wheel(kWheelSlots, -1) {
    // Room for a busy field's waits, so that filing one does not allocate.
    _nodes.reserve(512);
    _due.reserve(64);
    _late.reserve(16);
}

Scheduler::~Scheduler() {
    for (uint32_t i = 0; i < _tasks.size(); ++i) {
        // Destroying the root is enough: a nested routine's frame is owned by a Routine object
        // that lives in its parent's frame.
        if (_tasks[i].used && _tasks[i].root) _tasks[i].root.destroy();
    }
}

uint32_t Scheduler::Allocate(OwnerId owner) {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<uint32_t>(_tasks.size());
        _tasks.emplace_back();
    }
    Task& t = _tasks[slot];
    t.used = true;
    // The generation is left alone here; Release has already advanced it for a reused slot.
    t.running = t.finished = t.cancelled = t.isCall = false;
    t.owner = owner;
    t.root = {};
    t.resumePoint = {};
    t.predicate = nullptr;
    t.repeatMicros = 0;
    ++_live;
    if (owner) ++owner->liveTasks;
    return slot;
}

void Scheduler::Release(uint32_t slot) {
    Task& t = _tasks[slot];
    auto root = t.root;
    if (t.owner) --t.owner->liveTasks;
    t.used = false;
    t.root = {};
    t.resumePoint = {};
    t.predicate = nullptr;
    t.call = nullptr;
    t.name.clear();
    t.owner = nullptr;
    // Makes every handle and queue entry for the old task stale. Zero is skipped on wrap-around
    // because a handle reads it as never started.
    ++t.generation;
    if (t.generation == 0) t.generation = 1;
    --_live;
    _free.push_back(slot);
    // Destroy last: the frame's locals may stop other routines from their destructors.
    if (root) root.destroy();
}

RoutineHandle Scheduler::Start(OwnerId owner, Routine routine) {
    if (!routine) return {};
    auto h = routine.Release();
    uint32_t slot = Allocate(owner);
    Task& t = _tasks[slot];
    t.root = h;
    t.resumePoint = h;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    // Taken before the routine runs: it may end within Resume, which advances the generation, and
    // the returned handle must then read as stopped.
    RoutineHandle handle{slot, t.generation};
    Resume(slot);
    return handle;
}

RoutineHandle Scheduler::Invoke(OwnerId owner, std::string_view name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    uint32_t slot = Allocate(owner);
    Task& t = _tasks[slot];
    t.isCall = true;
    t.call = std::move(call);
    t.name.assign(name);
    t.repeatMicros = repeatSeconds > 0 ? SecondsToMicros(repeatSeconds) : 0;
    PushTimed(slot, _clock.NowMicros() + (delaySeconds > 0 ? SecondsToMicros(delaySeconds) : 0));
    return {slot, t.generation};
}

void Scheduler::PushTimed(uint32_t slot, int64_t due) {
    // The sequence number settles ties in filing order, and the generation lets the entry go stale
    // if the task is stopped first.
    FileTimed({due, _seq++, _clock.FrameCount(), slot, _tasks[slot].generation});
}

void Scheduler::FileTimed(const Timed& entry) {
    // The slot number counts from time 0: a due time of 100000 µs gives slot 6, which covers 98304
    // to 114687.
    const int64_t at = entry.due >> kSlotShift;
    if (at < _wheelCursor) {
        _late.push_back(entry);
    } else if (at - _wheelCursor < kWheelSlots) {
        int32_t node = _freeNodes;
        if (node >= 0) {
            _freeNodes = _nodes[static_cast<size_t>(node)].next;
        } else {
            node = static_cast<int32_t>(_nodes.size());
            _nodes.emplace_back();
        }
        // The wheel is reused in laps, so slot 600 lands in list 88. Since only slots less than
        // 512 ahead of the cursor are filed here, a list never mixes two laps.
        int32_t& head = _wheel[static_cast<size_t>(at & (kWheelSlots - 1))];
        _nodes[static_cast<size_t>(node)] = {entry, head};
        head = node;
    } else {
        _far.push_back(entry);
        std::push_heap(_far.begin(), _far.end(), Later);
    }
}

void Scheduler::CollectDue(int64_t now, uint64_t frame) {
    _due.clear();
    // A wait filed in the frame it came due runs in the next one; it keeps its place by time.
    auto take = [&](const Timed& e) {
        if (e.filedFrame < frame)
            _due.push_back(e);
        else
            _late.push_back(e);
    };
    size_t keep = 0;
    for (size_t i = 0; i < _late.size(); ++i) {
        if (_late[i].due <= now && _late[i].filedFrame < frame)
            _due.push_back(_late[i]);
        else
            _late[keep++] = _late[i];
    }
    _late.resize(keep);

    // Every slot before now's is emptied; now's keeps what is due later.
    const int64_t nowSlot = now >> kSlotShift;
    if (nowSlot >= _wheelCursor) {
        // One lap reaches every list, so a long pause costs no more than that: with the cursor at
        // 10 and now in slot 2000, the walk ends at 521.
        const int64_t last = std::min(nowSlot, _wheelCursor + kWheelSlots - 1);
        for (int64_t at = _wheelCursor; at <= last; ++at) {
            int32_t* link = &_wheel[static_cast<size_t>(at & (kWheelSlots - 1))];
            while (*link >= 0) {
                const int32_t node = *link;
                TimedNode& n = _nodes[static_cast<size_t>(node)];
                if (n.entry.due > now) {
                    // Steps past an entry that is not due yet. Holding a pointer into the node
                    // table is sound because nothing adds nodes during this walk.
                    link = &n.next;
                    continue;
                }
                take(n.entry);
                *link = n.next;
                n.next = _freeNodes;
                _freeNodes = node;
            }
        }
        // Stays on now's slot instead of passing it, as that slot may still hold waits due later
        // within its span.
        _wheelCursor = nowSlot;
    }

    // Far waits are not moved to the wheel as it draws near; they run straight from the heap when
    // due.
    while (!_far.empty() && _far.front().due <= now) {
        std::pop_heap(_far.begin(), _far.end(), Later);
        take(_far.back());
        _far.pop_back();
    }
    // Late, wheel and heap entries were gathered separately, so only this sort puts them in one
    // running order.
    std::sort(_due.begin(), _due.end(), Earlier);
}

void Scheduler::File(uint32_t slot, int kind, int64_t micros, std::function<bool()>* predicate,
                     std::coroutine_handle<> resumePoint) {
    Task& t = _tasks[slot];
    // For a nested routine this is the inner frame that is waiting, not the root; the root is kept
    // only for destroying the task.
    t.resumePoint = resumePoint;
    t.predicate = predicate;
    Ref ref{slot, t.generation, _clock.FrameCount()};
    switch (kind) {
        case 0:
            PushTimed(slot, _clock.NowMicros() + micros);
            break;
        case 1:
            _nextFrame.push_back(ref);
            break;
        case 2:
            _endOfFrame.push_back(ref);
            break;
        default:
            _until.push_back(ref);
            break;
    }
}

void Scheduler::Finished(uint32_t slot) {
    // Only marks the task, because the coroutine is still in its final suspend; Resume releases it
    // once control has returned.
    _tasks[slot].finished = true;
}

void Scheduler::Resume(uint32_t slot) {
    Task& t = _tasks[slot];
    t.running = true;
    ++_resuming;
    t.resumePoint.resume();
    --_resuming;
    Task& after = _tasks[slot];  // the vector may have grown while the routine ran
    after.running = false;
    if (after.finished || after.cancelled) Release(slot);
}

void Scheduler::Cancel(uint32_t slot) {
    Task& t = _tasks[slot];
    if (!t.used) return;
    if (t.running) {
        // A routine that stops itself ends at its next wait, once control is back here. Its
        // owner may be gone by then, so the task lets go of it now.
        t.cancelled = true;
        if (t.owner) --t.owner->liveTasks;
        // With no owner left, Release will not lower the count a second time.
        t.owner = nullptr;
        return;
    }
    Release(slot);
}

void Scheduler::Stop(RoutineHandle handle) {
    if (handle.slot < _tasks.size() && _tasks[handle.slot].used &&
        _tasks[handle.slot].generation == handle.generation)
        Cancel(handle.slot);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot < _tasks.size() && _tasks[handle.slot].used &&
           _tasks[handle.slot].generation == handle.generation && !_tasks[handle.slot].cancelled;
}

void Scheduler::StopOwner(OwnerId owner, bool routines, bool calls) {
    if (!owner || owner->liveTasks == 0) return;
    // Ends early once the owner's count reaches zero. Cancel lowers it even for a task that is
    // still running and is released later.
    for (uint32_t i = 0; i < _tasks.size() && owner->liveTasks > 0; ++i) {
        Task& t = _tasks[i];
        if (!t.used || t.owner != owner || t.cancelled) continue;
        if ((t.isCall && calls) || (!t.isCall && routines)) Cancel(i);
    }
}

void Scheduler::CancelInvoke(OwnerId owner, std::string_view name) {
    if (!owner || owner->liveTasks == 0) return;
    for (uint32_t i = 0; i < _tasks.size(); ++i) {
        Task& t = _tasks[i];
        if (t.used && t.isCall && t.owner == owner && t.name == name) Cancel(i);
    }
}

bool Scheduler::IsInvoking(OwnerId owner, std::string_view name) const {
    if (!owner || owner->liveTasks == 0) return false;
    for (const Task& t : _tasks)
        if (t.used && t.isCall && !t.cancelled && t.owner == owner && t.name == name) return true;
    return false;
}

bool Scheduler::IsInvoking(OwnerId owner) const {
    if (!owner || owner->liveTasks == 0) return false;
    for (const Task& t : _tasks)
        if (t.used && t.isCall && !t.cancelled && t.owner == owner) return true;
    return false;
}

void Scheduler::RunList(std::vector<Ref>& list, std::vector<Ref>& scratch, bool checkPredicate) {
    // Take the list as it stands; whatever is filed while it runs lands in the fresh list.
    scratch.clear();
    scratch.swap(list);
    const uint64_t frame = _clock.FrameCount();
    for (size_t i = 0; i < scratch.size(); ++i) {
        Ref r = scratch[i];
        Task& t = _tasks[r.slot];
        if (!t.used || t.generation != r.generation || t.cancelled) continue;
        // A wait filed in this frame goes back unchanged, so its older frame number lets it
        // through next time.
        if (r.filedFrame >= frame) {
            list.push_back(r);
            continue;
        }
        if (checkPredicate) {
            bool ready = true;
            // An empty predicate counts as fulfilled.
            if (t.predicate && *t.predicate) {
                t.running = true;  // a predicate that stops its own routine must not free it under us
                ready = (*t.predicate)();
                Task& again = _tasks[r.slot];
                again.running = false;
                if (again.cancelled) {
                    Release(r.slot);
                    continue;
                }
            }
            if (!ready) {
                list.push_back(r);
                continue;
            }
        }
        _tasks[r.slot].predicate = nullptr;
        Resume(r.slot);
    }
    scratch.clear();
}

void Scheduler::RunFramePhase() {
    const int64_t now = _clock.NowMicros();
    const uint64_t frame = _clock.FrameCount();

    // Frame waits first, then everything whose time has come, in time order.
    RunList(_nextFrame, _scratch, false);

    CollectDue(now, frame);
    for (size_t i = 0; i < _due.size(); ++i) {
        const Timed e = _due[i];
        Task& t = _tasks[e.slot];
        // An entry that ran earlier in this same batch may have stopped this task.
        if (!t.used || t.generation != e.generation || t.cancelled) continue;
        if (t.isCall) {
            t.running = true;
            // Run from a local: the call may file new work and move the task table.
            std::function<void()> call = std::move(t.call);
            if (call) call();
            Task& after = _tasks[e.slot];
            after.running = false;
            after.call = std::move(call);
            if (after.cancelled || after.repeatMicros <= 0)
                Release(e.slot);
            else
                FileTimed({e.due + after.repeatMicros, _seq++, frame, e.slot, after.generation});
        } else {
            Resume(e.slot);
        }
    }
    _due.clear();

    // Comes last, so a condition made true by a frame wait or a timed call above is seen in the
    // same frame.
    RunList(_until, _scratch, true);
}

void Scheduler::RunEndOfFramePhase() {
    // End-of-frame waits filed earlier in this frame run now; the list is taken whole.
    _scratch.clear();
    // There is no filing-frame check here, as these waits belong to the current frame. One filed
    // while this loop runs lands in the emptied list and waits for the next end of frame.
    _scratch.swap(_endOfFrame);
    for (size_t i = 0; i < _scratch.size(); ++i) {
        Ref r = _scratch[i];
        Task& t = _tasks[r.slot];
        if (!t.used || t.generation != r.generation || t.cancelled) continue;
        Resume(r.slot);
    }
    _scratch.clear();
}

}  // namespace nc
