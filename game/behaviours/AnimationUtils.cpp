/*
 * Turns a clip-and-sound pair into calls on the skeleton's animation state and the audio service,
 * and works out how long clips and moves last. PlayPair sets the clip and leaves the rest to
 * PlaySound, which callers also use alone when they have queued their own clips. Missing states,
 * skeletons and clips give a duration of 0, which callers must handle.
 */
#include "game/behaviours/AnimationUtils.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/audio/ManagedAudioSource.h"

namespace lw {

void AnimationSoundPair::Reflect(Reflector& r) {
    r.Field("animationId", animationId);
    r.Field("soundId", soundId);
    r.Field("managedAudioSource", managedAudioSource);
}

float AnimationUtils::GetDuration(float start, float end, float speed, float variance) {
    // Guards the division; the caller gets 0 seconds, meaning no travel time.
    if (speed <= 0) return 0;
    return std::fabs(end - start) / speed * Random::Range(1 - variance, 1 + variance);
}

float AnimationUtils::GetAnimationDuration(const AnimationState* state, const std::string& animationId) {
    if (!state) return 0;
    const Animation* animation = state->Data().FindAnimation(animationId);
    return animation ? animation->duration : 0.0f;
}

float AnimationUtils::GetAnimationDuration(SkeletonAnimation* skeleton, const std::string& animationId) {
    return skeleton ? skeleton->AnimationDuration(animationId) : 0.0f;
}

void AnimationUtils::PlayPair(AnimationState* state, const AnimationSoundPair& pair, bool loop) {
    // Without a state or a clip name only this step is skipped, and the sound still plays.
    if (state && !pair.animationId.empty()) state->SetAnimation(DEFAULT_TRACK, pair.animationId, loop);
    PlaySound(pair);
}

void AnimationUtils::PlaySound(const AnimationSoundPair& pair) {
    if (pair.soundId != AudioId::None) AudioShared<AudioService>().PlayEffect(pair.soundId);
    if (ManagedAudioSource* source = pair.managedAudioSource.Get()) source->Play();
}

} // namespace lw
