/*
 * Forwards bus traffic to the context while recording each subscription as an id and handle pair.
 * That list drives the bulk removal, so a listener added to the context directly is not covered by
 * it.
 */
#include "game/core/Mediator.h"

#include <algorithm>

#include "game/core/GameContext.h"

namespace lw {

void Mediator::Dispatch(EventId id, std::any data) {
    context->Dispatch(id, std::move(data));
}

EventHandle Mediator::AddContextListener(EventId id, std::function<void(const GameEvent&)> listener) {
    EventHandle h = context->AddListener(id, std::move(listener));
    _listeners.emplace_back(id, h);
    return h;
}

EventHandle Mediator::AddContextListener(EventId id, std::function<void()> listener) {
    return AddContextListener(id, [fn = std::move(listener)](const GameEvent&) { fn(); });
}

void Mediator::RemoveContextListener(EventId id, EventHandle handle) {
    context->RemoveListener(id, handle);
    // Dropping the pair here keeps RemoveContextListeners from removing the same handle a second
    // time.
    std::erase_if(_listeners, [&](const auto& p) { return p.first == id && p.second == handle; });
}

void Mediator::RemoveContextListeners() {
    for (auto& [id, h] : _listeners)
        context->RemoveListener(id, h);
    _listeners.clear();
}

} // namespace lw
