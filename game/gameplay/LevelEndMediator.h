#pragma once
// LevelEndMediator: announces LEVEL_END_REACHED when the guide enters the level end, and LEVEL_FINISHED
// once the guide has been flown into the goal.

#include "game/core/Mediator.h"

namespace lw {

class LevelEndMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    void OnTrigger();
};

} // namespace lw
