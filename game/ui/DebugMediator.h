#pragma once
// DebugMediator: the debug panel's actions. Unlock all marks every configured level unlocked, its unlock
// animation played, started and finished, and saves; speed sets the time scale to 3; reset deletes every
// stored key, writes the store to disk and quits.

#include "engine/core/Event.h"
#include "game/core/Mediator.h"

namespace lw {

class DebugMediator final : public Mediator {
public:
    static constexpr float SPEED_TIME_SCALE = 3;

    void OnRegister() override;
    void OnRemove() override;

    void OnUnlock();
    void OnReset();
    void OnSpeed();

private:
    EventHandle _unlock = 0, _reset = 0, _speed = 0;
};

} // namespace lw
