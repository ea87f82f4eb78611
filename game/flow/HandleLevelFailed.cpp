/*
 * Sets time back to normal speed, closes the pause menu and counts the attempt before asking for
 * the restart, whose handlers thus see the new totals.
 */
#include "game/flow/HandleLevelFailed.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/state/Game.h"

namespace lw {

void HandleLevelFailed::Execute() {
    Log::Info("[HandleLevelFailed]");
    Time::SetTimeScale(1);
    Dispatch(EventId::CLOSE_PAUSE_MENU);
    auto& game = Get<Game>();
    game.amountLevelRetries += 1;
    game.amountLevelsPlayed += 1;
    Dispatch(EventId::RESTART_LEVEL);
}

} // namespace lw
