#pragma once
// RobotController: a mining robot that dozes in its default clip, wakes up through a sequence of clips and
// shuts down through another; each sequence ends looping its last clip. Every clip plays with its sound, set
// afresh on each repeat so that a looping clip repeats its sound too. WakeUp and ShutDown come from scene
// events (a trigger relay the guide flies through).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/behaviours/AnimationUtils.h"

namespace lw {

class SkeletonAnimation;

class RobotController final : public Component {
    LW_COMPONENT(RobotController)
public:
    using AnimationSoundPair = lw::AnimationSoundPair;
    enum class State { Idle = 0, WakingUp = 1, Awake = 2, ShuttingDown = 3, Sleeping = 4 };

    std::vector<AnimationSoundPair> wakeUpSequence;
    std::vector<AnimationSoundPair> shutDownSequence;
    AnimationSoundPair defaultAnimation;
    Ref<SkeletonAnimation> skeletonAnimation;
    State state = State::Idle;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    void WakeUp();
    void ShutDown();

private:
    Routine RunSequence(const std::vector<AnimationSoundPair>* sequence, State finished);
};

/// Plays a pair (its clip on track 0 without looping, and its sound) and waits its length; with loop, again
/// and again. Shared by the robot and the butterfly.
Routine PlayAnimationSoundPair(SkeletonAnimation* skeleton, const AnimationSoundPair* pair, bool loop);

} // namespace lw
LW_ENUM_NAMES(lw::RobotController::State, {"Idle", 0}, {"WakingUp", 1}, {"Awake", 2}, {"ShuttingDown", 3},
              {"Sleeping", 4});
