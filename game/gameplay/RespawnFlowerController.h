#pragma once
// RespawnFlowerController: the respawn flower's look. A skeleton that shows its awake clip when created and
// plays one of three sequences of clips (activate, respawn, dissolve), each clip to its end and with an
// optional sound; the activate and respawn sequences loop their last clip. Starting a sequence stops the one
// running.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioId.h"

namespace lw {

class Reflector;
class SkeletonAnimation;

class RespawnFlowerController final : public Component {
    LW_COMPONENT(RespawnFlowerController)
public:
    /// One clip of a sequence and the sound played each time it starts (None plays nothing).
    struct AnimationSoundPair {
        std::string animationId;
        AudioId soundId = AudioId::None;
        void Reflect(Reflector& r);
    };

    std::string awakeAnimationId;
    std::vector<AnimationSoundPair> activateSequence;
    std::vector<AnimationSoundPair> respawnSequence;
    std::vector<AnimationSoundPair> dissolveSequence;
    Ref<SkeletonAnimation> skeletonAnimation;

    void Reflect(Reflector& r) override;
    void Awake() override;

    /// The activate sequence, looping its last clip.
    void Activate();
    /// The respawn sequence, looping its last clip.
    void Respawn();
    /// The dissolve sequence, played once.
    void Dissolve();
    /// Stops whatever this flower plays and plays sequence; the last clip repeats while shouldLoopLast.
    void RunSequence(const std::vector<AnimationSoundPair>& sequence, bool shouldLoopLast);

    /// The clip on track 0 at the moment ("" when there is none).
    std::string CurrentAnimation() const;
    /// Puts aside storage for the routines the level's flowers run once passed (when the level starts, after
    /// everything of it is made).
    static void ReserveForLevel();

private:
    /// Puts the skeleton up with its awake clip, once (a sequence may be asked for before Awake).
    void EnsureCreated();
    Routine PlaySequence(const std::vector<AnimationSoundPair>* sequence, bool shouldLoopLast);
    /// A sequence given from outside, kept while it runs.
    std::vector<AnimationSoundPair> _otherSequence;
    Routine PlayClip(const AnimationSoundPair* entry, bool loop);

    bool _created = false;
};

} // namespace lw
