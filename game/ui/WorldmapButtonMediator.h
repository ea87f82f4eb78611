#pragma once
// WorldmapButtonMediator: sets its level button up from the level list and the player's progress, plays the
// unlock flight once for a level that was just unlocked, and starts the level when the button is tapped.

#include "game/core/Mediator.h"

namespace lw {

class WorldmapButtonView;

class WorldmapButtonMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;
    void OnInit();
    void OnClick(int32_t levelNumber);

private:
    WorldmapButtonView& view() const;
    EventHandle _clickHandle = 0;
    bool _subscribed = false;
};

} // namespace lw
