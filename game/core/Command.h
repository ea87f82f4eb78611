#pragma once
// Command: created for one dispatch of its bound event, given the context and the event, executed, dropped.

#include <any>

#include "game/core/EventId.h"
#include "game/core/Injector.h"

namespace lw {

class GameContext;

class Command {
public:
    virtual ~Command() = default;
    virtual void Execute() = 0;

    GameContext* context = nullptr;
    Injector* injector = nullptr;
    /// The event being handled, with its payload.
    const GameEvent* evt = nullptr;

protected:
    template <class T> T& Get() { return injector->Get<T>(); }
    template <class T> T* TryGet() { return injector->TryGet<T>(); }
    void Dispatch(EventId id, std::any data = {});
};

} // namespace lw
