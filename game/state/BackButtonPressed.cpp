/*
 * Takes one action off UIState before running it, so the action may itself add or remove others.
 */
#include "game/state/BackButtonPressed.h"

#include "engine/core/Log.h"
#include "game/state/UIState.h"

namespace lw {

void BackButtonPressed::Execute() {
    Log::Info("[BackButtonPressed] Invoking back button action");
    UIState::Action action = Get<UIState>().PopBackButtonAction();
    action();
}

} // namespace lw
