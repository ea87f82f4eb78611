/*
 * Drives coroutines and delayed calls from one list of entries. A Wait function turns its argument
 * into a deadline, co_await moves that into the promise, and Tick later has Advance test it
 * through WaitOver and continue the routine through Resume. A routine awaiting another keeps it as
 * its child, so one entry can stand for a whole chain of frames. While _ticking is above zero
 * entries are only marked stopped; Compact frees them once the outermost call is done.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace lw {

// Logging here and returning lets the coroutine go on to its final suspend, so it counts as done
// and a waiting parent resumes as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("[Routine] Routine ended by an exception: {0}", e.what());
    } catch (...) {
        Log::Error("[Routine] Routine ended by an unknown exception");
    }
}

RoutineAwaiter WaitSeconds(float seconds) {
    RoutineWait w;
    w.kind = WaitKind::ScaledSeconds;
    w.until = Time::GameTime() + seconds;
    return {std::move(w)};
}

RoutineAwaiter WaitRealSeconds(float seconds) {
    RoutineWait w;
    w.kind = WaitKind::RealSeconds;
    w.until = Time::RealTime() + seconds;
    return {std::move(w)};
}

RoutineAwaiter WaitFrames(int frames) {
    RoutineWait w;
    w.kind = WaitKind::Frames;
    // At frame 100 a count of 3 gives 103; 0 or less is taken as 1, so the wait cannot end within
    // the same frame.
    w.frame = Time::FrameCount() + static_cast<uint64_t>(frames < 1 ? 1 : frames);
    return {std::move(w)};
}

RoutineAwaiter WaitEndOfFrame() {
    RoutineWait w;
    w.kind = WaitKind::EndOfFrame;
    return {std::move(w)};
}

RoutineAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = WaitKind::Until;
    w.condition = std::move(condition);
    return {std::move(w)};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (e.handle) DestroyChain(e.handle);
}

// Children go first: the promise holds its child as a bare handle, which the parent's destruction
// would not free.
void RoutineScheduler::DestroyChain(Routine::Handle h) {
    if (!h) return;
    if (h.promise().child) DestroyChain(h.promise().child);
    h.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    RoutineId id = ++_nextId;
    // Listed before it runs, so that a Stop or StopAll made from inside the routine finds the
    // entry.
    _entries.push_back({id, &owner, owner.Weak(), h});
    // Run at once until the first wait, as callers expect the first part to happen inside StartRoutine.
    ++_ticking;
    Resume(h);
    --_ticking;
    // The entry may have moved while the routine ran (it could start others); find it again.
    for (auto& e : _entries)
        if (e.id == id) {
            if (h.done() && !e.stopped) {
                e.stopped = true;
            }
            break;
        }
    if (_ticking == 0) Compact();
    return id;
}

RoutineId RoutineScheduler::StartDelayed(Component& owner, float delay, std::function<void()> action) {
    RoutineId id = ++_nextId;
    Entry e{id, &owner, owner.Weak(), {}};
    e.action = std::move(action);
    e.until = Time::GameTime() + delay;
    _entries.push_back(std::move(e));
    if (_ticking == 0) Compact();
    return id;
}

void RoutineScheduler::Reserve(size_t more) {
    _entries.reserve(_entries.size() + more);
}

void RoutineScheduler::Resume(Routine::Handle h) {
    h.promise().wait = {};
    h.resume();
    // A routine that awaited a child: run the child at once until its own first wait.
    while (!h.done() && h.promise().wait.kind == WaitKind::Child) {
        Routine::Handle child = h.promise().child;
        if (!child) break;
        if (!child.done()) {
            Resume(child);
            if (!child.done()) break;
        }
        child.destroy();
        h.promise().child = {};
        h.promise().wait = {};
        // The child has ended, so the parent goes on at once and may await another child, which
        // the loop then runs in turn.
        h.resume();
    }
}

// The 1e-7 absorbs rounding in the clock: with until at 10.5, a time of 10.49999995 is enough. A
// Child wait is never over here; Advance moves the parent on when its child ends.
bool RoutineScheduler::WaitOver(const RoutineWait& w, bool endOfFrame) {
    switch (w.kind) {
    case WaitKind::None: return !endOfFrame;
    case WaitKind::ScaledSeconds: return !endOfFrame && Time::GameTime() + 1e-7 >= w.until;
    case WaitKind::RealSeconds: return !endOfFrame && Time::RealTime() + 1e-7 >= w.until;
    case WaitKind::Frames: return !endOfFrame && Time::FrameCount() >= w.frame;
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::Until: return !endOfFrame && (!w.condition || w.condition());
    case WaitKind::Child: return false;
    }
    return false;
}

bool RoutineScheduler::Advance(Routine::Handle h, bool endOfFrame) {
    if (h.done()) return true;
    auto& p = h.promise();
    if (p.wait.kind == WaitKind::Child && p.child) {
        if (!Advance(p.child, endOfFrame)) return false;
        p.child.destroy();
        p.child = {};
        Resume(h);
        return h.done();
    }
    if (!WaitOver(p.wait, endOfFrame)) return false;
    // A wait begun during this resume is first tested on the next Tick, so two short waits in a
    // row take two ticks even after a long frame.
    Resume(h);
    return h.done();
}

void RoutineScheduler::Tick(bool endOfFrame) {
    ++_ticking;
    // Entries added during the pass lie beyond count and get their first turn on the next Tick.
    // Indices are used because such additions can reallocate the vector.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count && i < _entries.size(); ++i) {
        if (_entries[i].stopped) continue;
        if (!_entries[i].alive) {
            _entries[i].stopped = true;
            continue;
        }
        if (!_entries[i].handle) {
            // A delayed call: the same test a routine waiting on WaitSeconds makes.
            if (endOfFrame || Time::GameTime() + 1e-7 < _entries[i].until) continue;
            // Taken out first: the action may start routines, which can move the entries.
            std::function<void()> action = std::move(_entries[i].action);
            _entries[i].action = nullptr;
            if (action) action();
            _entries[i].stopped = true;
            continue;
        }
        Routine::Handle h = _entries[i].handle;
        bool finished = Advance(h, endOfFrame);
        if (finished) _entries[i].stopped = true;
    }
    --_ticking;
    if (_ticking == 0) Compact();
}

// A routine that stops itself still runs on to its next co_await; its frame is destroyed only when
// Compact runs.
void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : _entries)
        if (e.id == id) e.stopped = true;
    if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAll(Component& owner) {
    bool any = false;
    for (auto& e : _entries)
        if (e.owner == &owner && !e.stopped) {
            e.stopped = true;
            any = true;
        }
    if (any && _ticking == 0) Compact();
}

void RoutineScheduler::Compact() {
    // Frames are destroyed only here, never while one of them may be running.
    for (auto& e : _entries)
        if (e.stopped && e.handle) {
            DestroyChain(e.handle);
            e.handle = {};
        }
    std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : _entries) n += !e.stopped;
    return n;
}

} // namespace lw
