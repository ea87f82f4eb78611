/*
 * Runs a skeleton's idle life as a single coroutine. StartIdle ends the running routine, deals a
 * shuffled copy of the extra clips and starts Idle, which plays the wake-up clips and then draws
 * from that copy, dealing again whenever it runs out. The animation state is fetched through a
 * virtual call, so the same routine drives a world skeleton or a UI one. The idle sound follows
 * enabling and disabling, not the routine, so StopIdle leaves it running.
 */
#include "game/behaviours/SkeletonIdleAnimationController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneEvent.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/audio/AudioService.h"
#include "game/behaviours/ListExtensions.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonIdleAnimationController);
LW_REGISTER_COMPONENT(UISkeletonIdleAnimationController);
LW_SCENE_METHOD(SkeletonIdleAnimationController, StartIdle);
LW_SCENE_METHOD(SkeletonIdleAnimationController, StopIdle);
LW_SCENE_METHOD(UISkeletonIdleAnimationController, StartIdle);
LW_SCENE_METHOD(UISkeletonIdleAnimationController, StopIdle);

void SkeletonIdleAnimationController::ReflectFields(Reflector& r) {
    r.Field("extraAnimations", extraAnimations);
    r.Field("idleAnimation", idleAnimation);
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("randomizeStart", randomizeStart);
    r.Field("autostart", autostart);
    r.Field("timeMin", timeMin);
    r.Field("timeMax", timeMax);
    r.Field("autostartDelay", autostartDelay);
    r.Field("wakeUpSequence", wakeUpSequence);
}

void SkeletonIdleAnimationController::Reflect(Reflector& r) {
    ReflectFields(r);
}

AnimationState* SkeletonIdleAnimationController::GetAnimationState() {
    SkeletonAnimation* s = skeletonAnimation.Get();
    if (!s) return nullptr;
    s->Initialize(false);
    return s->State();
}

void SkeletonIdleAnimationController::Start() {
    if (autostart) ExecuteDelayed(*this, autostartDelay, [this] { StartIdle(); });
}

void SkeletonIdleAnimationController::OnEnable() {
    if (idleAnimation.soundId != AudioId::None && AudioService::_instance)
        AudioService::_instance->PlayLoop(idleAnimation.soundId);
}

void SkeletonIdleAnimationController::OnDisable() {
    if (idleAnimation.soundId != AudioId::None && AudioService::_instance)
        AudioService::_instance->StopLoop(idleAnimation.soundId);
}

void SkeletonIdleAnimationController::StartIdle() {
    // Without this a second call would leave two Idle loops drawing from the same _animations.
    StopAllRoutines();
    _animations = extraAnimations;
    ListExtensions::Shuffle(_animations);
    StartRoutine(Idle());
}

void SkeletonIdleAnimationController::StopIdle() {
    StopAllRoutines();
}

Routine SkeletonIdleAnimationController::Idle() {
    // Drawn from zero, not from timeMin, so props started together fall out of step.
    if (randomizeStart) co_await WaitSeconds(Random::Range(0.0f, timeMax));
    for (size_t i = 0; i < wakeUpSequence.size(); ++i) {
        const AnimationSoundPair& pair = wakeUpSequence[i];
        AnimationUtils::PlayPair(GetAnimationState(), pair, false);
        const float d = AnimationUtils::GetAnimationDuration(GetAnimationState(), pair.animationId);
        // A clip without a positive length gets no wait, and the next one is played at once.
        if (d > 0) co_await WaitSeconds(d);
    }
    // Going on with no extra clips would call front() on a list that the refill cannot fill.
    if (extraAnimations.empty()) co_return;
    for (;;) {
        // Each extra clip plays once per round, though the last of one round may also open the
        // next.
        if (_animations.empty()) {
            _animations = extraAnimations;
            ListExtensions::Shuffle(_animations);
        }
        // pair refers into the list, so the erase has to come after its last use.
        const AnimationSoundPair& pair = _animations.front();
        AnimationState* state = GetAnimationState();
        if (state) {
            state->SetAnimation(AnimationUtils::DEFAULT_TRACK, pair.animationId, false);
            state->AddAnimation(AnimationUtils::DEFAULT_TRACK, idleAnimation.animationId, true, 0);
        }
        AnimationUtils::PlaySound(pair);
        const float d = AnimationUtils::GetAnimationDuration(state, pair.animationId);
        _animations.erase(_animations.begin());
        // With the default pause of 6 to 12 seconds, a 2-second clip puts the next fidget 8 to 14
        // seconds after this one began.
        co_await WaitSeconds(d + Random::Range(timeMin, timeMax));
    }
}

void UISkeletonIdleAnimationController::Reflect(Reflector& r) {
    ReflectFields(r);
    r.Field("skeletonGraphic", skeletonGraphic);
}

AnimationState* UISkeletonIdleAnimationController::GetAnimationState() {
    SkeletonGraphic* g = skeletonGraphic.Get();
    if (!g) return nullptr;
    g->Initialize(false);
    return g->State();
}

} // namespace lw
