/*
 * Runs the application's event flow and the lifetime of its mediators. Construction publishes the
 * context, maps the bindings through one-shot commands and then dispatches the start event.
 */
#include "game/core/GameContext.h"

#include <algorithm>

#include "game/core/BindCommands.h"
#include "game/core/BindMediators.h"
#include "game/core/BindModels.h"
#include "game/core/BindServices.h"
#include "game/core/View.h"

namespace lw {

GameContext::GameContext(Component* view, bool autoStart) : contextView(view) {
    // Published before Start, so commands run during startup already find it through Current.
    _current = this;
    if (autoStart) Start();
}

GameContext::~GameContext() {
    // Mediators go first, newest first, so none outlives the context it listens on.
    while (!_order.empty()) {
        const View* v = _order.back();
        // RemoveView also erases the view from _order, which is what ends this loop.
        RemoveView(*const_cast<View*>(v));
    }
    // Hooks run in reverse order of registration, while the injector and dispatcher still exist.
    for (auto it = _teardown.rbegin(); it != _teardown.rend(); ++it)
        (*it)();
    if (_current == this) _current = nullptr;
}

GameContext* GameContext::Current() {
    return _current;
}

void GameContext::Start() {
    mapBindings();
    Dispatch(ContextEvent::START);
}

void GameContext::mapBindings() {
    const EventKey init = KeyOf(GameContextEvent::INIT);
    commandBinder.Bind<BindServices>(init, true);
    commandBinder.Bind<BindModels>(init, true);
    commandBinder.Bind<BindMediators>(init, true);
    commandBinder.Bind<BindCommands>(init, true);
    Dispatch(GameContextEvent::INIT);
}

void GameContext::DispatchKey(EventKey key, std::any data) {
    GameEvent e{key, std::move(data)};
    // Take returns a separate list, so commands may change the bindings while this loop runs.
    for (auto& make : commandBinder.Take(key)) {
        std::unique_ptr<Command> command = make();
        command->context = this;
        command->injector = &injector;
        // Points at a local event, valid only until this dispatch returns.
        command->evt = &e;
        command->Execute();
    }
    dispatcher.Notify(e);
}

void GameContext::RegisterView(View& view) {
    if (view._mediated) return;
    std::unique_ptr<Mediator> m = mediationBinder.Create(view);
    if (!m) return;
    m->context = this;
    m->injector = &injector;
    m->viewBase = &view;
    view._mediated = true;
    Mediator& ref = *m;
    _mediators[&view] = std::move(m);
    _order.push_back(&view);
    // Called last, when the mediator is fully wired and MediatorOf can already find it.
    ref.OnRegister();
}

void GameContext::RemoveView(View& view) {
    auto it = _mediators.find(&view);
    if (it == _mediators.end()) return;
    // Taken out of the map before OnRemove, so a nested RemoveView for this view finds nothing.
    std::unique_ptr<Mediator> m = std::move(it->second);
    _mediators.erase(it);
    std::erase(_order, &view);
    view._mediated = false;
    m->OnRemove();
    m->RemoveContextListeners();
}

Mediator* GameContext::MediatorOf(const View& view) const {
    auto it = _mediators.find(&view);
    return it == _mediators.end() ? nullptr : it->second.get();
}

} // namespace lw
