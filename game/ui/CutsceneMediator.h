#pragma once
// CutsceneMediator: starts the film and, when it ends or is skipped, asks for the level (LOAD_LEVEL) — which
// now finds the film just shown and loads the level itself.

#include "engine/core/Event.h"
#include "game/core/Mediator.h"

namespace lw {

class UIState;

class CutsceneMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    UIState* uiState = nullptr;
    EventHandle _endHandle = 0;
};

} // namespace lw
