/*
 * Registers the component that ties a pooled track object to its audio source and reflects that
 * reference.
 */
#include "game/audio/BackgroundMusicItemComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(BackgroundMusicItemComponent);

void BackgroundMusicItemComponent::Reflect(Reflector& r) { r.Field("audioSource", audioSource); }

} // namespace lw
