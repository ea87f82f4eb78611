#pragma once
// GameContext: the application context. It owns the event bus, the injector, the command binder and the
// view-mediator binder; on creation it maps its bindings (services, models, mediators, commands) and
// dispatches its start event. Dispatch is synchronous and nests: the bound commands run first, in binding
// order, then the listeners, and the call returns when both are done.

#include <any>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/CommandBinder.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventId.h"
#include "game/core/Injector.h"
#include "game/core/MediationBinder.h"

namespace lw {

class Component;
class View;

class GameContext final {
public:
    /// Creates the core and starts at once unless autoStart is false (tests then call Start themselves).
    explicit GameContext(Component* contextView, bool autoStart = true);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    /// The live context, or null (a scene running on its own).
    static GameContext* Current();

    /// Maps the bindings and dispatches the start event.
    void Start();
    /// Binds GameContextEvent::INIT to the four binding commands as a one-shot and dispatches it.
    void mapBindings();

    void Dispatch(EventId id, std::any data = {}) { DispatchKey(KeyOf(id), std::move(data)); }
    void Dispatch(GameContextEvent id, std::any data = {}) { DispatchKey(KeyOf(id), std::move(data)); }
    void Dispatch(ContextEvent id, std::any data = {}) { DispatchKey(KeyOf(id), std::move(data)); }
    void DispatchKey(EventKey key, std::any data);

    EventHandle AddListener(EventId id, EventDispatcher::Listener listener) {
        return dispatcher.AddListener(KeyOf(id), std::move(listener));
    }
    void RemoveListener(EventId id, EventHandle handle) { dispatcher.RemoveListener(KeyOf(id), handle); }

    /// Creates, injects and registers the mediator of a bound view; unbound views are left alone.
    void RegisterView(View& view);
    /// Tears down the view's mediator, if it has one.
    void RemoveView(View& view);
    Mediator* MediatorOf(const View& view) const;
    size_t MediatorCount() const { return _mediators.size(); }

    /// Runs fn when the context is destroyed (undoing hooks on longer-lived objects).
    void OnTeardown(std::function<void()> fn) { _teardown.push_back(std::move(fn)); }

    /// The component that created the context (GameRoot), or null.
    Component* contextView = nullptr;

    EventDispatcher dispatcher;
    Injector injector;
    CommandBinder commandBinder;
    MediationBinder mediationBinder;

private:
    std::unordered_map<const View*, std::unique_ptr<Mediator>> _mediators;
    std::vector<const View*> _order;
    std::vector<std::function<void()>> _teardown;
    static inline GameContext* _current = nullptr;
};

} // namespace lw
