#pragma once
// What the skeleton-animated props share: the clip-and-sound pair, the duration helpers, and playing a pair
// (its clip on the default track, its sound, its managed source). All of them use track 0.

#include <string>

#include "engine/core/Ref.h"
#include "game/audio/AudioId.h"
#include "game/audio/ManagedAudioSource.h"

namespace lw {

class AnimationState;
class Reflector;
class SkeletonAnimation;

/// A clip by name, the sound played when it starts (None for none) and an optional scene source started
/// with it.
struct AnimationSoundPair {
    std::string animationId;
    AudioId soundId = AudioId::None;
    Ref<ManagedAudioSource> managedAudioSource;
    void Reflect(Reflector& r);
};

struct AnimationUtils final {
    static constexpr int DEFAULT_TRACK = 0;

    /// |end - start| / speed, times a random factor in [1 - variance, 1 + variance].
    static float GetDuration(float start, float end, float speed, float variance);
    /// Seconds of the animation named exactly animationId in the state's skeleton data; 0 when there is none.
    static float GetAnimationDuration(const AnimationState* state, const std::string& animationId);
    static float GetAnimationDuration(SkeletonAnimation* skeleton, const std::string& animationId);

    /// Sets the pair's clip (when it has one) on the default track, plays its sound and starts its source.
    static void PlayPair(AnimationState* state, const AnimationSoundPair& pair, bool loop);
    /// Plays only the pair's sound and source.
    static void PlaySound(const AnimationSoundPair& pair);
};

} // namespace lw
