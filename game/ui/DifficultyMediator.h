#pragma once
// DifficultyMediator: applies a difficulty choice to the game model (light duration, explorer mode) and the
// user state, and saves it; the label follows a change of language.

#include "game/core/Mediator.h"
#include "game/state/Difficulty.h"
#include "game/ui/DifficultyView.h"

namespace lw {

class DifficultyMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    DifficultyView& view() const { return ViewAs<DifficultyView>(); }
    void Apply(Difficulty difficulty, bool explorerState);
    EventHandle _explorer = 0, _easy = 0, _default = 0, _hard = 0;
};

} // namespace lw
