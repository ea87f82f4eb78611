/*
 * Plays a sound when a collision begins, unless playOnce or the retrigger guard forbids it.
 */
#include "game/audio/SoundCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(SoundCollider);

void SoundCollider::Reflect(Reflector& r) {
    r.Field("audioId", audioId);
    r.Field("playOnce", playOnce);
    r.Field("minRetriggerInterval", minRetriggerInterval);
}

void SoundCollider::OnCollisionEnter2D(const Collision2D&) { CollisionBegan(); }

void SoundCollider::CollisionBegan() {
    if (playOnce && _soundPlayed) return;
    if (!_guard.Ready()) return;
    // The longer time wins: with the default interval, a 0.1-second clip blocks for 0.25 seconds
    // and a 2-second clip for 2.
    _guard.Started(AudioShared<AudioService>().PlayEffectTimed(audioId), minRetriggerInterval);
    _soundPlayed = true;
}

} // namespace lw
