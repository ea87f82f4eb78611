#pragma once
// Mediator: the partner of one view. The context creates it when the view's object is created, gives it the
// view and the context, calls OnRegister, and on the view's destruction calls OnRemove and drops it. Bus
// listeners added through AddContextListener are removed with it, exactly those.

#include <any>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/EventId.h"
#include "game/core/Injector.h"

namespace lw {

class GameContext;
class View;

class Mediator {
public:
    virtual ~Mediator() = default;
    /// Subscribes to the view and the bus.
    virtual void OnRegister() {}
    /// Undoes what OnRegister subscribed on the view.
    virtual void OnRemove() {}

    GameContext* context = nullptr;
    Injector* injector = nullptr;
    View* viewBase = nullptr;

    /// Removes every bus listener this mediator added (runs after OnRemove).
    void RemoveContextListeners();

protected:
    template <class T> T& ViewAs() const { return static_cast<T&>(*viewBase); }
    template <class T> T& Get() { return injector->Get<T>(); }
    template <class T> T* TryGet() { return injector->TryGet<T>(); }
    void Dispatch(EventId id, std::any data = {});
    EventHandle AddContextListener(EventId id, std::function<void(const GameEvent&)> listener);
    EventHandle AddContextListener(EventId id, std::function<void()> listener);
    void RemoveContextListener(EventId id, EventHandle handle);

private:
    std::vector<std::pair<EventId, EventHandle>> _listeners;
};

} // namespace lw
