#pragma once
// TouchAnimationTrigger: a press on the object's 2D collider plays one of its pairs chosen at random.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/input/PointerHandler.h"
#include "game/behaviours/AnimationUtils.h"

namespace lw {

class Collider2D;
class SkeletonAnimation;

class TouchAnimationTrigger final : public Component, public IPointerHandler {
    LW_COMPONENT(TouchAnimationTrigger)
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::vector<AnimationSoundPair> animationSoundPairs;
    /// Kept for scenes that wire it; the press itself does not raise it.
    SceneEvent onTouchEvent;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnPointerDown(const PointerEventData&) override;

private:
    Collider2D* _collider = nullptr;
};

} // namespace lw
