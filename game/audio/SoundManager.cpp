/*
 * Volume calls go straight through to AudioListener; no copy is kept here, so both methods share
 * the listener's value.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioListener.h"

namespace lw {

SoundManager& SoundManager::Instance() {
    static SoundManager instance;
    return instance;
}

void SoundManager::SetVolume(float volume) { AudioListener::SetVolume(volume); }

float SoundManager::Volume() const { return AudioListener::Volume(); }

} // namespace lw
