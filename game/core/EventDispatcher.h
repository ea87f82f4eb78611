/*
 * Keeps one listener list per event key and raises it with the dispatched event.
 */
#pragma once
// EventDispatcher: listeners per event key. The context runs bound commands before calling these.

#include <functional>
#include <unordered_map>

#include "engine/core/Event.h"
#include "game/core/EventId.h"

namespace lw {

class EventDispatcher final {
public:
    using Listener = std::function<void(const GameEvent&)>;

    EventHandle AddListener(EventKey key, Listener listener) { return _listeners[key].Subscribe(std::move(listener)); }
    // The handle must come from AddListener with the same key; an unknown key is ignored.
    void RemoveListener(EventKey key, EventHandle handle) {
        if (auto it = _listeners.find(key); it != _listeners.end()) it->second.Unsubscribe(handle);
    }
    size_t ListenerCount(EventKey key) const {
        auto it = _listeners.find(key);
        return it == _listeners.end() ? 0 : it->second.Count();
    }
    // Looks up with find, so events nobody listens to add no empty entry to the map.
    void Notify(const GameEvent& e) {
        if (auto it = _listeners.find(e.type); it != _listeners.end()) it->second.Raise(e);
    }

private:
    std::unordered_map<EventKey, Event<const GameEvent&>> _listeners;
};

} // namespace lw
