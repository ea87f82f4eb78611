/*
 * Puts the game's state objects into the injector, where commands and mediators look them up by
 * type. Some are created on first request, while others exist already and are handed in as shared
 * instances.
 */
#include "game/core/BindModels.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/Singleton.h"
#include "game/state/Configuration.h"
#include "game/state/Game.h"
#include "game/state/Localization.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"

namespace lw {

void BindModels::Execute() {
    Log::Info("[BindModels::Execute] Binding models");
    Injector& in = context->injector;
    in.BindSingleton<Configuration>();
    in.BindSingleton<Game>();
    // Binds the instance Singleton holds, so both routes reach the same user state.
    in.BindValue<UserState>(Singleton::GetShared<UserState>());
    auto uiState = std::make_shared<UIState>();
    GameContext* ctx = context;
    // Captures the context pointer, not this: the command is dropped after Execute, while the
    // subscription stays with the UI state.
    uiState->onPopupStatusChanged.Subscribe([ctx] { ctx->Dispatch(EventId::UI_POPUP_STATUS_CHANGED); });
    in.BindValue<UIState>(uiState);
    in.BindSingleton<Localization>();
}

} // namespace lw
