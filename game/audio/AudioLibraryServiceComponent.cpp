/*
 * Instantiates a library resource as a child of this object and returns its AudioLibrary
 * component, or null on failure.
 */
#include "game/audio/AudioLibraryServiceComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioLibrary.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioLibraryServiceComponent);

AudioLibrary* AudioLibraryServiceComponent::LoadLibrary(const std::string& path) {
    Object* instance = Engine::Get().Instantiate(path, &GetTransform());
    AudioLibrary* library = instance ? instance->GetComponent<AudioLibrary>() : nullptr;
    if (!library) {
        // An instance without an AudioLibrary is destroyed, or it would stay under this object
        // with nothing using it.
        if (instance) Engine::Get().Destroy(*instance);
        Log::Error("[AudioLibraryServiceComponent::LoadLibrary] Failed to load prefab={0}", path);
        return nullptr;
    }
    return library;
}

} // namespace lw
