#pragma once
// ButterflyController: a butterfly resting on its perch; when disturbed (a scene event from a trigger relay)
// it plays its trigger clips in order and then flies in a loop. Every call starts a new run; runs already
// going are left alone.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/behaviours/AnimationUtils.h"

namespace lw {

class SkeletonAnimation;

class ButterflyController final : public Component {
    LW_COMPONENT(ButterflyController)
public:
    using AnimationSoundPair = lw::AnimationSoundPair;
    Ref<SkeletonAnimation> skeletonAnimation;
    std::vector<AnimationSoundPair> triggerSequence;
    AnimationSoundPair flyAnimation;

    void Reflect(Reflector& r) override;
    void HandleTrigger();

private:
    Routine Run();
};

} // namespace lw
