#pragma once
// AnimationWithSound: plays one clip over and over, its sound and scene source each time, optionally after a
// random delay and at a random speed so that copies of one prop do not move in step. Stop() lets the
// current play finish and ends the loop.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/behaviours/AnimationUtils.h"

namespace lw {

class SkeletonAnimation;

class AnimationWithSound final : public Component {
    LW_COMPONENT(AnimationWithSound)
public:
    AnimationSoundPair animationAndSound;
    Ref<SkeletonAnimation> skeletonAnimation;
    bool randomizeStart = false;
    float startDelayMax = 2;
    bool randomizeAnimationTimeScale = false;
    float animationTimeScaleMin = 0.8f;
    float animationTimeScaleMax = 1.2f;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Stop();

private:
    Routine Loop(float delay);
};

} // namespace lw
