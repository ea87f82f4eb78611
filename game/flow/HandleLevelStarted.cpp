/*
 * Resets the time scale to 1, closes the pause menu and records the level start in the user's
 * progress before asking for a save.
 */
#include "game/flow/HandleLevelStarted.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/state/UserState.h"

namespace lw {

void HandleLevelStarted::Execute() {
    Time::SetTimeScale(1);
    Dispatch(EventId::CLOSE_PAUSE_MENU);
    Log::Info("[HandleLevelStarted]");
    auto& user = Get<UserState>();
    // Marked before the save is dispatched; without a current level only the save remains.
    if (user.currentLevel) user.progress.GetLevel(user.currentLevel->id).started = true;
    Dispatch(EventId::SAVE_USER_STATE);
}

} // namespace lw
