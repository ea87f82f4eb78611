#pragma once
// SkeletonIdleAnimationController: a prop that wakes with a sequence of clips and then fidgets with its extra
// clips in shuffled order, returning to its idle clip between them after a random pause. The idle clip's
// sound runs as a loop while the component is enabled. The UI variant drives a skeleton drawn in the UI.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/behaviours/AnimationUtils.h"

namespace lw {

class AnimationState;
class SkeletonAnimation;
class SkeletonGraphic;

class SkeletonIdleAnimationController : public Component {
    LW_COMPONENT(SkeletonIdleAnimationController)
public:
    std::vector<AnimationSoundPair> extraAnimations;
    AnimationSoundPair idleAnimation;
    Ref<SkeletonAnimation> skeletonAnimation;
    bool randomizeStart = false;
    bool autostart = false;
    float timeMin = 6;
    float timeMax = 12;
    float autostartDelay = 0;
    std::vector<AnimationSoundPair> wakeUpSequence;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts over: shuffles the extra clips and runs the wake-up sequence, then the fidgets.
    void StartIdle();
    /// Ends the routine; the clip playing plays out.
    void StopIdle();

    /// The animation state this controller drives.
    virtual AnimationState* GetAnimationState();

protected:
    void ReflectFields(Reflector& r);

private:
    Routine Idle();
    std::vector<AnimationSoundPair> _animations;
};

class UISkeletonIdleAnimationController final : public SkeletonIdleAnimationController {
    LW_COMPONENT(UISkeletonIdleAnimationController)
public:
    Ref<SkeletonGraphic> skeletonGraphic;

    void Reflect(Reflector& r) override;
    AnimationState* GetAnimationState() override;
};

} // namespace lw
