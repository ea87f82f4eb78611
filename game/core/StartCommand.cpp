/*
 * Runs the start-up sequence by dispatching the configuration, user and language events in a fixed
 * order. It then forwards back button presses to the context's bus until teardown and reports
 * funnel step 0.
 */
#include "game/core/StartCommand.h"

#include "engine/core/Log.h"
#include "game/core/GameContext.h"
#include "game/state/BackButtonService.h"
#include "game/state/Configuration.h"
#include "game/state/Game.h"

namespace lw {

void StartCommand::Execute() {
    Log::Info("[StartCommand::Execute] Starting ...");
    Dispatch(EventId::INIT_CONFIG);
    Dispatch(EventId::INIT_WORLD_CONFIG);
    Get<Game>().lightDuration = Get<Configuration>().settings.defaultLightDuration;
    Dispatch(EventId::INIT_USER);
    Dispatch(EventId::INIT_LANGUAGES);
    // The hook stays subscribed until teardown, so it captures the context pointer and not this
    // command.
    GameContext* ctx = context;
    auto service = context->injector.GetShared<BackButtonService>();
    EventHandle h = service->onBackButtonPressed.Subscribe([ctx] { ctx->Dispatch(EventId::BACK_BUTTON_PRESSED); });
    // The registry's service outlives the context; the hook goes with the context.
    context->OnTeardown([service, h] { service->onBackButtonPressed.Unsubscribe(h); });
    Dispatch(EventId::TRACK_FUNNEL_STEP, FunnelStep{"AppStart", 0});
}

} // namespace lw
