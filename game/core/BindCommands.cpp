/*
 * Fills the context's command table, so that dispatching an event creates and runs the command
 * type bound to it. It is the last of the four one-shot binding commands that run while the
 * context maps its bindings, and the start event is dispatched only after it returns. Nothing is
 * executed here: each line stores a factory under an integer key, and a fresh command is made for
 * each later dispatch.
 */
#include "game/core/BindCommands.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/core/StartCommand.h"
#include "game/core/TrackFunnelStep.h"
#include "game/flow/HandleLevelFailed.h"
#include "game/flow/HandleLevelFinished.h"
#include "game/flow/HandleLevelStarted.h"
#include "game/flow/LoadCreditsLevel.h"
#include "game/flow/LoadLevel.h"
#include "game/flow/RestartLevel.h"
#include "game/flow/ShowWorlmap.h"
#include "game/state/BackButtonPressed.h"
#include "game/state/ChangeLanguage.h"
#include "game/state/InitConfigCommand.h"
#include "game/state/InitLanguagesCommand.h"
#include "game/state/InitUserCommand.h"
#include "game/state/InitWorldConfigCommand.h"
#include "game/state/ResetUserCommand.h"
#include "game/state/SaveUserStateCommand.h"

namespace lw {

void BindCommands::Execute() {
    Log::Info("[BindCommands::Execute] Binding commands");
    CommandBinder& b = context->commandBinder;
    // One-shot: the binding is removed as it is taken, so a second START finds no command. It has
    // to be in place before mapBindings returns, because Start dispatches START right after that.
    b.Bind<StartCommand>(KeyOf(ContextEvent::START), true);
    // The bindings from here on stay for repeated dispatches. Bind appends, so naming a command
    // twice under one key would run it twice.
    b.Bind<InitUserCommand>(KeyOf(EventId::INIT_USER));
    b.Bind<InitLanguagesCommand>(KeyOf(EventId::INIT_LANGUAGES));
    b.Bind<InitConfigCommand>(KeyOf(EventId::INIT_CONFIG));
    b.Bind<InitWorldConfigCommand>(KeyOf(EventId::INIT_WORLD_CONFIG));
    b.Bind<ResetUserCommand>(KeyOf(EventId::RESET_USER));
    b.Bind<SaveUserStateCommand>(KeyOf(EventId::SAVE_USER_STATE));
    b.Bind<ChangeLanguage>(KeyOf(EventId::CHANGE_LANGUAGE));
    b.Bind<BackButtonPressed>(KeyOf(EventId::BACK_BUTTON_PRESSED));
    b.Bind<HandleLevelFailed>(KeyOf(EventId::LEVEL_FAILED));
    b.Bind<RestartLevel>(KeyOf(EventId::RESTART_LEVEL));
    b.Bind<HandleLevelStarted>(KeyOf(EventId::LEVEL_STARTED));
    b.Bind<HandleLevelFinished>(KeyOf(EventId::LEVEL_FINISHED));
    b.Bind<ShowWorlmap>(KeyOf(EventId::SHOW_WORLDMAP));
    b.Bind<LoadLevel>(KeyOf(EventId::LOAD_LEVEL));
    b.Bind<LoadCreditsLevel>(KeyOf(EventId::LOAD_CREDITS_LEVEL));
    b.Bind<TrackFunnelStep>(KeyOf(EventId::TRACK_FUNNEL_STEP));
}

} // namespace lw
