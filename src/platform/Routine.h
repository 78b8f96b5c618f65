// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
// A routine is written as straight-line code and suspends on one of the waits below:
//
//     Routine Blink::CO_Blink() {
//         while (true) {
//             co_await WaitSeconds(0.08f);   // game time
//             Toggle();
//         }
//     }
//
// `co_await NextFrame()` resumes in the next frame, `co_await EndOfFrame()` at the end of the
// current frame, `co_await WaitUntil(pred)` in the first later frame in which pred() holds, and
// `co_await OtherRoutine()` runs a nested routine to its end. A wait never resumes in the frame in
// which it began. Starting a routine (Component::StartCoroutine) runs it at once up to its first
// wait. Routines stop when their component's object is deactivated or destroyed, or on request.
//
// This is the only header that includes <coroutine>; the web build swaps it for
// <experimental/coroutine> here.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace nc {

class Scheduler;

namespace detail {
using CoHandle = std::coroutine_handle<>;

// Routine frames come from per-size free lists, so that a routine started for every tap (a
// floating text, a delayed return) costs no heap allocation once the game has warmed up. A list
// that runs dry is refilled from a slab twice the size of its last one, so a field that grows
// busier allocates a few times in a whole game, not once per new routine.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

// A wait of game time in seconds.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
};
struct NextFrame {};
struct EndOfFrame {};
// The predicate must be a named object: GCC 12 destroys a capturing lambda written inside the
// co_await expression twice (a shared_ptr it captured is released one time too many), so
//     auto ready = [request] { return request->isDone(); };
//     co_await WaitUntil(ready);
// Only lvalues are accepted, which keeps the faulty form from compiling.
struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
    explicit WaitUntil(F& pred) : predicate(pred) {}
    template <class F>
    explicit WaitUntil(const F& pred) : predicate(pred) {}
    template <class F>
    WaitUntil(F&& pred) = delete;  // NOLINT: see above
};

// Identifies a started routine or delayed call; reads as stopped once it has ended.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: never started
    explicit operator bool() const { return generation != 0; }
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // The awaiter that suspends a routine and files it with the scheduler.
    struct Suspend {
        Scheduler* scheduler;
        uint32_t slot;
        int kind;  // 0 time, 1 next frame, 2 end of frame, 3 until
        int64_t micros;
        std::function<bool()>* predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept;
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeFrame(frame, size);
        }

        Scheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::function<bool()> untilPredicate;  // storage for a WaitUntil wait

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Suspend await_transform(WaitSeconds w) noexcept;
        Suspend await_transform(NextFrame) noexcept { return {scheduler, slot, 1, 0, nullptr}; }
        Suspend await_transform(EndOfFrame) noexcept { return {scheduler, slot, 2, 0, nullptr}; }
        Suspend await_transform(WaitUntil&& w) noexcept {
            untilPredicate = std::move(w.predicate);
            return {scheduler, slot, 3, 0, &untilPredicate};
        }
        NestedAwaiter await_transform(Routine&& nested) noexcept {
            nested._h.promise().scheduler = scheduler;
            nested._h.promise().slot = slot;
            return NestedAwaiter{nested._h};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_h); }
    // Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

}  // namespace nc
