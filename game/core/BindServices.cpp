#include "game/core/BindServices.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalGameService.h"
#include "game/audio/AudioBindings.h"
#include "game/core/GameContext.h"
#include "game/core/Singleton.h"
#include "game/core/TrackingService.h"
#include "game/services/AchievementsService.h"
#include "game/state/BackButtonService.h"
#include "game/state/ConfigService.h"
#include "game/state/StorageService.h"
#include "game/state/WorldConfigService.h"

namespace lw {

void BindServices::Execute() {
    Log::Info("[BindServices::Execute] Binding services");
    Injector& in = context->injector;
    in.BindSingleton<StorageService>();
    in.BindSingleton<ConfigService>();
    in.BindSingleton<WorldConfigService>();
    in.BindValue<TrackingService>(Singleton::GetShared<TrackingService>());
    // The platform's game service; where there is none the local one keeps the player's achievements.
    auto gameService = std::make_shared<LocalGameService>();
    in.BindValue<LocalGameService>(gameService);
    auto achievements = std::make_shared<AchievementsService>(gameService);
    achievements->Setup();
    in.BindValue<AchievementsService>(achievements);
    in.BindValue<IAchievementsService>(achievements);
    // Then the audio services under their interfaces (game/core/ServiceInterfaces.h): audio, audio library,
    // background music, managed sources.
    BindAudioServices(in);
    auto backButton = Singleton::GetShared<BackButtonService>();
    backButton->Setup();
    in.BindValue<BackButtonService>(backButton);
}

} // namespace lw
