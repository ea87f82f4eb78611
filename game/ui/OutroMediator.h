#pragma once
// OutroMediator: starts the outro and loads the credits level when its closing text is closed.

#include "engine/core/Event.h"
#include "game/core/Mediator.h"

namespace lw {

class UIState;

class OutroMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    UIState* uiState = nullptr;
    EventHandle _closeHandle = 0;
    bool _closed = false;
};

} // namespace lw
