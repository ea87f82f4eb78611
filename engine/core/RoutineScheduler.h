#pragma once
// Runs the routines of all components: resumes each whose wait is over, once per frame (and once more at the
// end of the frame for end-of-frame waits). Routines of destroyed owners are dropped unresumed.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace lw {

class RoutineScheduler final {
public:
    ~RoutineScheduler();
    RoutineId Start(Component& owner, Routine routine);
    /// Runs action once delay seconds of scaled time from now have passed (delay > 0), in turn with the
    /// routines, unless the owner is gone or stopped its routines first. No coroutine frame is made.
    RoutineId StartDelayed(Component& owner, float delay, std::function<void()> action);
    /// Room for this many more routines and delayed calls without growing.
    void Reserve(size_t more);
    void Stop(RoutineId id);
    void StopAll(Component& owner);
    /// Resumes routines whose wait is over; endOfFrame selects the end-of-frame waits.
    void Tick(bool endOfFrame);
    size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        WeakPtr<Component> alive;
        Routine::Handle handle;
        bool stopped = false;
        /// A delayed call instead of a coroutine (handle empty): what runs, and the game time it waits for.
        std::function<void()> action;
        double until = 0;
    };
    /// Advances a routine (and its innermost child) if its wait is over; returns true when it finished.
    bool Advance(Routine::Handle h, bool endOfFrame);
    static bool WaitOver(const RoutineWait& w, bool endOfFrame);
    void Resume(Routine::Handle h);
    static void DestroyChain(Routine::Handle h);
    void Compact();

    std::vector<Entry> _entries;
    RoutineId _nextId = 0;
    int _ticking = 0;
};

} // namespace lw
