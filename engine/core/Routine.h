#pragma once
// Routines: C++20 coroutines owned by a component that wait for scaled or real seconds, frames, the end of
// the frame or a condition. They end when their owner stops them or its object is destroyed or deactivated.
//
//   Routine Blink() { co_await WaitSeconds(0.5f); Hide(); co_await WaitFrames(1); Show(); }
//   StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/BlockPool.h"

namespace lw {

enum class WaitKind { None, ScaledSeconds, RealSeconds, Frames, EndOfFrame, Until, Child };

class Routine;

/// The state a suspended routine waits on; filled by the awaiters below.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;      // game or real time at which the wait ends
    uint64_t frame = 0;    // frame count at which the wait ends
    std::function<bool()> condition;
};

class Routine final {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        /// The size of this routine's frame (the promise is made right after its frame, on the same thread).
        size_t frameBytes = LastFrameBytes();
        static size_t& LastFrameBytes() {
            thread_local size_t bytes = 0;
            return bytes;
        }
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames live in recycled storage: a routine started during play reuses a finished one's frame.
        static void* operator new(size_t bytes) {
            LastFrameBytes() = bytes;
            return BlockPool::Allocate(bytes);
        }
        static void operator delete(void* p, size_t bytes) noexcept { BlockPool::Free(p, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    /// The bytes its frame takes: what to reserve (BlockPool::Reserve) for routines of this kind made in play.
    size_t FrameBytes() const { return _handle ? _handle.promise().frameBytes : 0; }
    /// Gives the coroutine away (to the scheduler or a parent routine).
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it as a child: the parent resumes when the child has finished.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().child = Release();
        parent.promise().wait.kind = WaitKind::Child;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Awaitable that records a wait in the suspending routine's promise.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled game time (frozen while the time scale is 0).
RoutineAwaiter WaitSeconds(float seconds);
/// Waits the given seconds of real time, unaffected by the time scale.
RoutineAwaiter WaitRealSeconds(float seconds);
/// Waits until the given number of frames have begun (1 = the next frame).
RoutineAwaiter WaitFrames(int frames);
inline RoutineAwaiter NextFrame() { return WaitFrames(1); }
/// Waits until the end of the current frame, after rendering.
RoutineAwaiter WaitEndOfFrame();
/// Waits until the condition is true, checked once per frame.
RoutineAwaiter WaitUntil(std::function<bool()> condition);

/// Identifies a started routine; 0 is none.
using RoutineId = uint64_t;

} // namespace lw
