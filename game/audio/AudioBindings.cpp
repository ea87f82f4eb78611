/*
 * Takes each audio service through the same steps: fetch the shared instance, set it up, then bind
 * that one instance under two types.
 */
#include "game/audio/AudioBindings.h"

#include "game/audio/AudioLibraryService.h"
#include "game/audio/AudioService.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/ManagedAudioSourceService.h"
#include "game/core/Injector.h"
#include "game/core/Singleton.h"

namespace lw {

namespace {

// Setup comes before both bindings, so the injector is not handed a service that is still to be
// set up. Service has to implement Interface for the second binding.
template <class Service, class Interface> void SetupAndBind(Injector& injector) {
    auto service = Singleton::GetShared<Service>();
    service->Setup();
    injector.BindValue<Service>(service);
    injector.BindValue<Interface>(service);
}

} // namespace

void BindAudioServices(Injector& injector) {
    SetupAndBind<AudioService, IAudioService>(injector);
    SetupAndBind<AudioLibraryService, IAudioLibraryService>(injector);
    SetupAndBind<BackgroundMusicService, IBackgroundMusicService>(injector);
    SetupAndBind<ManagedAudioSourceService, IManagedAudioSourceService>(injector);
}

} // namespace lw
