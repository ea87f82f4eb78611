/*
 * Runs one clip routine at a time on the skeleton. Awake starts the default clip looping, and each
 * scene event stops whatever is running and starts RunSequence over its own list. RunSequence
 * awaits PlayAnimationSoundPair for each pair and moves state on when it reaches the last one.
 */
#include "game/world/RobotController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw {

LW_REGISTER_COMPONENT(RobotController);
LW_SCENE_METHOD(RobotController, WakeUp);
LW_SCENE_METHOD(RobotController, ShutDown);

// The routine holds pair by pointer across its waits, so the pair must stay in place while it
// runs; resizing a sequence under a running routine would leave the pointer dangling.
Routine PlayAnimationSoundPair(SkeletonAnimation* skeleton, const AnimationSoundPair* pair, bool loop) {
    WeakPtr<Component> alive = skeleton ? skeleton->Weak() : WeakPtr<Component>{};
    do {
        // Looked up again on each pass, because the skeleton may have been destroyed during the
        // wait.
        SkeletonAnimation* s = static_cast<SkeletonAnimation*>(alive.Get());
        const float d = AnimationUtils::GetAnimationDuration(s, pair->animationId);
        AnimationUtils::PlayPair(s ? s->State() : nullptr, *pair, false);
        // A clip of no length (or a missing one) that loops is set again every frame, never in a spin.
        if (d > 0)
            co_await WaitSeconds(d);
        else if (loop)
            co_await NextFrame();
    } while (loop);
}

void RobotController::Reflect(Reflector& r) {
    r.Field("wakeUpSequence", wakeUpSequence);
    r.Field("shutDownSequence", shutDownSequence);
    r.Field("defaultAnimation", defaultAnimation);
    r.Field("skeletonAnimation", skeletonAnimation);
}

void RobotController::Awake() {
    if (SkeletonAnimation* s = skeletonAnimation.Get()) s->Initialize(false);
    StartRoutine(PlayAnimationSoundPair(skeletonAnimation.Get(), &defaultAnimation, true));
    state = State::Idle;
}

void RobotController::OnDestroy() {
    StopAllRoutines();
}

void RobotController::WakeUp() {
    if (state == State::WakingUp) return;
    state = State::WakingUp;
    // The current loop never ends by itself; left running, it would go on setting its clip over
    // the sequence.
    StopAllRoutines();
    StartRoutine(RunSequence(&wakeUpSequence, State::Awake));
}

void RobotController::ShutDown() {
    if (state == State::ShuttingDown) return;
    state = State::ShuttingDown;
    StopAllRoutines();
    StartRoutine(RunSequence(&shutDownSequence, State::Sleeping));
}

Routine RobotController::RunSequence(const std::vector<AnimationSoundPair>* sequence, State finished) {
    for (size_t i = 0; i < sequence->size(); ++i) {
        const AnimationSoundPair* pair = &(*sequence)[i];
        // With three pairs, 0 and 1 play once each; at 2 the state changes and the await never
        // returns, so only StopAllRoutines ends the routine.
        if (i + 1 == sequence->size()) {
            // The robot counts as awake (or asleep) as soon as its last clip starts, which then loops.
            state = finished;
            co_await PlayAnimationSoundPair(skeletonAnimation.Get(), pair, true);
        } else {
            co_await PlayAnimationSoundPair(skeletonAnimation.Get(), pair, false);
        }
    }
}

} // namespace lw
