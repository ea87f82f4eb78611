/*
 * Starts a coroutine on a scene event that plays the trigger clips one after another and ends in
 * the looping flight clip.
 */
#include "game/world/ButterflyController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/world/RobotController.h"

namespace lw {

LW_REGISTER_COMPONENT(ButterflyController);
LW_SCENE_METHOD(ButterflyController, HandleTrigger);

void ButterflyController::Reflect(Reflector& r) {
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("triggerSequence", triggerSequence);
    r.Field("flyAnimation", flyAnimation);
}

void ButterflyController::HandleTrigger() {
    // Done before the routine starts, since Run plays its clips on this skeleton.
    if (SkeletonAnimation* s = skeletonAnimation.Get()) s->Initialize(false);
    StartRoutine(Run());
}

Routine ButterflyController::Run() {
    // Pointers into the list are passed to the awaited clips, so the list must not change during a
    // run. An empty list goes straight to flying.
    for (size_t i = 0; i < triggerSequence.size(); ++i)
        co_await PlayAnimationSoundPair(skeletonAnimation.Get(), &triggerSequence[i], false);
    co_await PlayAnimationSoundPair(skeletonAnimation.Get(), &flyAnimation, true);
}

} // namespace lw
