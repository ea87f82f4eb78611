/*
 * Passes everything on to the AudioSystem: the volume calls read and write its global volume, and
 * enabling or disabling the component registers or unregisters it there.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioListener);

float AudioListener::Volume() {
    return Engine::Get().System<AudioSystem>().GlobalVolume();
}

void AudioListener::SetVolume(float volume) {
    Engine::Get().System<AudioSystem>().SetGlobalVolume(volume);
}

void AudioListener::OnEnable() {
    Engine::Get().System<AudioSystem>().Register(*this);
}

void AudioListener::OnDisable() {
    // A missing audio system is tolerated here, unlike in OnEnable.
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->Unregister(*this);
}

} // namespace lw
