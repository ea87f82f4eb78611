#pragma once
// RespawnSpotMediator: makes its spot the respawn point when the guide passes, except on an attempt that
// resumed at this very spot: there the guide starts inside the trigger, so the spot ignores it and dissolves
// once the attempt starts.

#include "engine/core/Event.h"
#include "game/core/Mediator.h"

namespace lw {

struct Game;

class RespawnSpotMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

    bool acceptTriggerInput() const { return _acceptTriggerInput; }

private:
    void OnPlayerEnteredTrigger(const std::string& id);
    void OnLevelStarted();

    Game* _game = nullptr;
    bool _acceptTriggerInput = false;
    EventHandle _triggerHandle = 0;
};

} // namespace lw
