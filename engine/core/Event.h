#pragma once
// Event<Args...>: a list of handlers that starts empty, so raising it is always safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"

namespace lw {

/// Identifies one subscription; 0 is "none".
using EventHandle = uint64_t;

template <class... Args> class Event final {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler and returns the handle that removes exactly it.
    EventHandle Subscribe(Handler handler) {
        EventHandle h = ++_nextHandle;
        _handlers.push_back({h, MakePooledShared<Handler>(std::move(handler))});
        return h;
    }
    /// Removes the handler with this handle; unknown handles are ignored.
    void Unsubscribe(EventHandle handle) {
        for (size_t i = 0; i < _handlers.size(); ++i)
            if (_handlers[i].handle == handle) {
                if (_raising > 0) {
                    // Mid-raise the slot is only marked; it is compacted when the outermost raise ends.
                    _handlers[i].handle = 0;
                    _dirty = true;
                } else {
                    _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
    }
    void Clear() {
        if (_raising > 0) {
            for (auto& e : _handlers) e.handle = 0;
            _dirty = true;
        } else {
            _handlers.clear();
        }
    }
    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : _handlers) n += e.handle != 0;
        return n;
    }

    /// Calls every handler subscribed when the raise began and not removed since; handlers may subscribe and
    /// unsubscribe freely while it runs (new ones are called from the next raise on).
    void Raise(Args... args) {
        if (_handlers.empty()) return;
        const size_t count = _handlers.size();
        ++_raising;
        for (size_t i = 0; i < count; ++i) {
            if (_handlers[i].handle == 0) continue;
            // Hold the handler so one that unsubscribes itself (or grows the list) stays valid while it runs.
            std::shared_ptr<Handler> fn = _handlers[i].fn;
            (*fn)(args...);
        }
        if (--_raising == 0 && _dirty) {
            std::erase_if(_handlers, [](const Entry& e) { return e.handle == 0; });
            _dirty = false;
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        EventHandle handle;
        std::shared_ptr<Handler> fn;
    };
    // Pooled, so subscribing during play (a wisp joining the swarm) reuses storage instead of allocating.
    std::vector<Entry, PoolAllocator<Entry>> _handlers;
    EventHandle _nextHandle = 0;
    int _raising = 0;
    bool _dirty = false;
};

} // namespace lw
