/*
 * Maps resource paths to loaded libraries and passes their items on to the audio service. Setup
 * must come first, as LoadLibrary does nothing without the component. Loading instantiates through
 * the component, records a weak pointer and hands the items to AudioService::_instance if one is
 * set; unloading reverses this.
 */
#include "game/audio/AudioLibraryService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioLibrary.h"
#include "game/audio/AudioLibraryServiceComponent.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

void AudioLibraryService::Setup() {
    if (_component) return;
    // Libraries of an earlier component died with it.
    _pathLibraryMap.clear();
    Object& o = Engine::Get().CreateObject("Audio Library Service", nullptr, &AudioPersistentScene());
    _component = o.AddComponent<AudioLibraryServiceComponent>().WeakAs<AudioLibraryServiceComponent>();
}

void AudioLibraryService::LoadLibrary(const std::string& path) {
    if (_pathLibraryMap.count(path) || !_component) return;
    AudioLibrary* library = _component->LoadLibrary(path);
    // A failed load is not recorded, so a later call with the same path tries again.
    if (!library) return;
    Log::Info("[AudioLibraryService] Loading library id={0}", path);
    _pathLibraryMap[path] = library->WeakAs<AudioLibrary>();
    if (AudioService::_instance) AudioService::_instance->AddItems(*library);
}

void AudioLibraryService::UnloadLibrary(const std::string& path) {
    auto it = _pathLibraryMap.find(path);
    if (it == _pathLibraryMap.end()) return;
    Log::Info("[AudioLibraryService] Unloading library id={0}", path);
    AudioLibrary* library = it->second.Get();
    _pathLibraryMap.erase(it);
    if (!library) return;
    // Runs before Destroy because RemoveItems reads the library's own list to know what to take
    // out.
    if (AudioService::_instance) AudioService::_instance->RemoveItems(*library);
    Engine::Get().Destroy(library->GetObject());
}

} // namespace lw
