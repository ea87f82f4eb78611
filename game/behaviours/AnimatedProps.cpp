// The skeleton-animated props: looping clip with sound, panic runner, idle-plus-touch character, trigger and
// touch reactions, the hide-look-run creature and the clip cycler.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenPath.h"
#include "game/behaviours/AnimationWithSound.h"
#include "game/behaviours/CharacterPanicAnimation.h"
#include "game/behaviours/IdlePlusTouchAnimation.h"
#include "game/behaviours/ListExtensions.h"
#include "game/behaviours/TouchAnimationTrigger.h"
#include "game/behaviours/TriggerAnimation.h"
#include "game/behaviours/TriggerFilter.h"

namespace lw {

LW_REGISTER_COMPONENT(AnimationWithSound);
LW_REGISTER_COMPONENT(CharacterPanicAnimation);
LW_REGISTER_COMPONENT(IdlePlusTouchAnimation);
LW_REGISTER_COMPONENT(TouchAnimationTrigger);
LW_REGISTER_COMPONENT(TriggerAnimation);
LW_REGISTER_COMPONENT(HideLookRunAnimation);
LW_REGISTER_COMPONENT(CycleThroughSkeletonAnimationsController);
LW_SCENE_METHOD(AnimationWithSound, Stop);
LW_SCENE_METHOD(IdlePlusTouchAnimation, OnCharacterTouched);
LW_SCENE_METHOD(CycleThroughSkeletonAnimationsController, NextState);

namespace {
// Initialize(false) runs before each read of the state, so callers need not care whether the
// skeleton has been set up yet. A missing skeleton gives null, which the callers here check or
// hand to PlayPair, which checks it.
AnimationState* StateOf(const Ref<SkeletonAnimation>& skeleton) {
    SkeletonAnimation* s = skeleton.Get();
    if (!s) return nullptr;
    s->Initialize(false);
    return s->State();
}
} // namespace

// AnimationWithSound ---------------------------------------------------------------------------------------

void AnimationWithSound::Reflect(Reflector& r) {
    r.Field("animationAndSound", animationAndSound);
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("randomizeStart", randomizeStart);
    r.Field("startDelayMax", startDelayMax);
    r.Field("randomizeAnimationTimeScale", randomizeAnimationTimeScale);
    r.Field("animationTimeScaleMin", animationTimeScaleMin);
    r.Field("animationTimeScaleMax", animationTimeScaleMax);
}

// Both random draws happen once per component: the speed stays the same for every round of the
// loop, and the delay comes only before the first. Without randomizeStart the delay is 0 and Loop
// plays at once.
void AnimationWithSound::Start() {
    if (randomizeAnimationTimeScale && skeletonAnimation)
        skeletonAnimation->timeScale = Random::Range(animationTimeScaleMin, animationTimeScaleMax);
    StartRoutine(Loop(randomizeStart ? Random::Range(0.0f, startDelayMax) : 0.0f));
}

void AnimationWithSound::Stop() {
    StopAllRoutines();
}

Routine AnimationWithSound::Loop(float delay) {
    if (delay > 0) co_await WaitSeconds(delay);
    for (;;) {
        // The clip is set without looping, because the routine itself starts each round and must
        // play the sound again with it. That is also why ending the routine is enough for Stop:
        // the clip already on the track has no further round to run.
        AnimationUtils::PlayPair(StateOf(skeletonAnimation), animationAndSound, false);
        const float d = AnimationUtils::GetAnimationDuration(skeletonAnimation.Get(), animationAndSound.animationId);
        // The clip's own length paces the loop; a missing clip repeats every frame without spinning.
        if (d > 0)
            co_await WaitSeconds(d);
        else
            co_await NextFrame();
    }
}

// CharacterPanicAnimation ----------------------------------------------------------------------------------

void CharacterPanicAnimation::Reflect(Reflector& r) {
    r.Field("runningPositions", runningPositions);
    r.Field("characterContainer", characterContainer);
    r.Field("skeletonAnimation", skeletonAnimation);
}

void CharacterPanicAnimation::Start() {
    if (!runningPositions.empty()) RunTo(0);
}

// Prepares one leg from wherever the container stands now to the indexed point; Update does the
// moving. If the container or the point is missing, running ends for good, since only Start and a
// running Update call this.
void CharacterPanicAnimation::RunTo(int index) {
    Object* container = characterContainer.Get();
    Object* point = runningPositions[static_cast<size_t>(index)].Get();
    if (!container || !point) {
        _running = false;
        return;
    }
    _currentRunningPositionIndex = index;
    _from = container->GetTransform().Position();
    _to = point->GetTransform().Position();
    // Only the horizontal distance sets the time. From x 0 to x 16 at speed 8 the base is 2
    // seconds, and the 0.2 variance makes it 1.6 to 2.4.
    _duration = AnimationUtils::GetDuration(_from.x, _to.x, RUNNING_SPEED, 0.2f);
    _elapsed = 0;
    _running = true;
    // The clip is set only when "panic" is not already looping on the track; setting it at each
    // turn would start it over from its first frame.
    if (AnimationState* state = StateOf(skeletonAnimation)) {
        auto current = state->GetCurrent(AnimationUtils::DEFAULT_TRACK);
        if (!current || current->AnimationName() != "panic" || !current->loop)
            state->SetAnimation(AnimationUtils::DEFAULT_TRACK, "panic", true);
    }
    // The clip faces left; it is mirrored to run right (or on the spot).
    if (skeletonAnimation) skeletonAnimation->SetFlipX(_to.x >= _from.x);
}

void CharacterPanicAnimation::Update() {
    if (!_running) return;
    Object* container = characterContainer.Get();
    if (!container) return;
    _elapsed += Time::DeltaTime();
    // A leg of zero duration, as between points with the same x, counts as finished at once, which
    // also avoids dividing by zero.
    const float t = _duration > 0 ? std::min(_elapsed / _duration, 1.0f) : 1.0f;
    // The position is written before the next leg is prepared, because RunTo reads it back as the
    // new start. With t capped at 1 a long frame cannot carry the container past the point.
    container->GetTransform().SetPosition(_from + (_to - _from) * t);
    // Points are visited in list order and wrap: with three of them the index goes 0, 1, 2, 0.
    if (t >= 1) RunTo(ListExtensions::NextIndex(runningPositions, _currentRunningPositionIndex));
}

// IdlePlusTouchAnimation -----------------------------------------------------------------------------------

void IdlePlusTouchAnimation::Animations::Reflect(Reflector& r) {
    r.Field("animations", animations);
}

void IdlePlusTouchAnimation::Reflect(Reflector& r) {
    r.Field("idleAnimation", idleAnimation);
    r.Field("extraAnimations", extraAnimations);
    r.Field("triggerAnimation", triggerAnimation);
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("timeMin", timeMin);
    r.Field("timeMax", timeMax);
}

// The shuffle works on a copy, so extraAnimations stays whole to refill from once the copy is used
// up.
void IdlePlusTouchAnimation::Awake() {
    _shuffledExtraAnimations = extraAnimations;
    ListExtensions::Shuffle(_shuffledExtraAnimations);
    Setup();
}

// Deals one round of reactions: the groups are shuffled as a copy, then each group that isn't
// empty gives one random member. Groups {a, b}, {c} and {} might give c, then b. The picks are
// appended, so this is called only when no reactions are pending.
void IdlePlusTouchAnimation::Setup() {
    std::vector<Animations> groups = triggerAnimation;
    ListExtensions::Shuffle(groups);
    for (auto& group : groups)
        if (!group.animations.empty())
            _triggerAnimationIds.push_back(
                group.animations[static_cast<size_t>(Random::Range(0, static_cast<int>(group.animations.size())))]);
    _acceptingInput = true;
    StartIdling(1);
}

void IdlePlusTouchAnimation::StartIdling(float timer) {
    if (AnimationState* state = StateOf(skeletonAnimation))
        state->SetAnimation(AnimationUtils::DEFAULT_TRACK, idleAnimation.animationId, true);
    _idleTimer = timer;
    _shouldIdle = true;
}

// Counts down to the next extra clip while idling. React clears _shouldIdle, which freezes the
// countdown so that no extra clip can cut a reaction short.
void IdlePlusTouchAnimation::Update() {
    if (!_shouldIdle) return;
    _idleTimer -= Time::DeltaTime();
    if (_idleTimer > 0) return;
    float duration = 0;
    if (!extraAnimations.empty()) {
        if (_shuffledExtraAnimations.empty()) {
            _shuffledExtraAnimations = extraAnimations;
            ListExtensions::Shuffle(_shuffledExtraAnimations);
        }
        // Copied rather than referenced, since erasing the front element would leave a reference
        // pointing at the wrong pair or at none.
        const AnimationSoundPair extra = _shuffledExtraAnimations.front();
        _shuffledExtraAnimations.erase(_shuffledExtraAnimations.begin());
        if (AnimationState* state = StateOf(skeletonAnimation)) {
            state->SetAnimation(AnimationUtils::DEFAULT_TRACK, extra.animationId, false);
            // Idle is queued behind the extra clip, so the character returns to it without any
            // further step here.
            state->AddAnimation(AnimationUtils::DEFAULT_TRACK, idleAnimation.animationId, true, 0);
        }
        AnimationUtils::PlaySound(extra);
        duration = AnimationUtils::GetAnimationDuration(skeletonAnimation.Get(), extra.animationId);
    }
    // The wait is counted from the end of the extra clip: a 2 second clip with the default 6 to 12
    // gives 8 to 14 seconds until the next. With no extra clips the timer is simply set again.
    _idleTimer = duration + Random::Range(timeMin, timeMax);
}

void IdlePlusTouchAnimation::OnCharacterTouched() {
    if (!_acceptingInput) return;
    // Input closes before the routine starts, so a second touch cannot take another reaction from
    // the queue; React opens it again at its end.
    _acceptingInput = false;
    if (_triggerAnimationIds.empty()) return;
    AnimationSoundPair pair = _triggerAnimationIds.front();
    _triggerAnimationIds.erase(_triggerAnimationIds.begin());
    StartRoutine(React(std::move(pair)));
}

// Takes the pair by value because the routine outlives the call that started it, and the queue
// element it came from is already erased.
Routine IdlePlusTouchAnimation::React(AnimationSoundPair pair) {
    _shouldIdle = false;
    if (AnimationState* state = StateOf(skeletonAnimation)) {
        state->SetAnimation(AnimationUtils::DEFAULT_TRACK, pair.animationId, false);
        state->AddAnimation(AnimationUtils::DEFAULT_TRACK, idleAnimation.animationId, true, 0);
    }
    AnimationUtils::PlaySound(pair);
    const float d = AnimationUtils::GetAnimationDuration(skeletonAnimation.Get(), pair.animationId);
    if (d > 0) co_await WaitSeconds(d);
    // Back to idling without setting the idle clip again: it is already queued behind the reaction.
    _idleTimer = Random::Range(timeMin, timeMax);
    _shouldIdle = true;
    // When the last reaction has been used, Setup deals a new round. It also calls StartIdling(1),
    // so in this case the idle clip is set anew and the wait drawn above gives way to 1 second.
    if (_triggerAnimationIds.empty()) Setup();
    _acceptingInput = true;
}

// TouchAnimationTrigger ------------------------------------------------------------------------------------

void TouchAnimationTrigger::Reflect(Reflector& r) {
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("animationSoundPairs", animationSoundPairs);
    r.Field("onTouchEvent", onTouchEvent);
}

// A missing collider is only logged; the component stays in place.
void TouchAnimationTrigger::Awake() {
    _collider = GetComponent<Collider2D>();
    if (!_collider) Log::Warning("[TouchTrigger] Collider2D missing on object {0}", GetObject().Name());
}

// Each press draws independently, so the same pair can come up twice in a row, and a new press
// replaces the clip still playing.
void TouchAnimationTrigger::OnPointerDown(const PointerEventData&) {
    if (animationSoundPairs.empty()) return;
    const auto& pair =
        animationSoundPairs[static_cast<size_t>(Random::Range(0, static_cast<int>(animationSoundPairs.size())))];
    // The pair is rebuilt with an empty source reference, so the clip and its sound play but no
    // scene source is started from here.
    AnimationUtils::PlayPair(StateOf(skeletonAnimation), AnimationSoundPair{pair.animationId, pair.soundId, {}}, false);
}

// TriggerAnimation -----------------------------------------------------------------------------------------

void TriggerAnimation::Reflect(Reflector& r) {
    r.Field("animationIds", animationIds);
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("triggerOnlyGuide", triggerOnlyGuide);
    r.Field("ignoreGuideAndWisps", ignoreGuideAndWisps);
    r.Field("triggerOnlyOnce", triggerOnlyOnce);
}

void TriggerAnimation::OnTriggerEnter2D(Collider2D& other) {
    if (!TriggerFilter{triggerOnlyGuide, ignoreGuideAndWisps, triggerOnlyOnce}.Passes(other, _hasTriggeredEnter))
        return;
    AnimationState* state = StateOf(skeletonAnimation);
    if (!state || animationIds.empty()) return;
    // The first clip replaces whatever is on the track and the rest queue behind it, none looping:
    // a, b, c plays once through in that order.
    state->SetAnimation(AnimationUtils::DEFAULT_TRACK, animationIds[0], false);
    for (size_t i = 1; i < animationIds.size(); ++i)
        state->AddAnimation(AnimationUtils::DEFAULT_TRACK, animationIds[i], false, 0);
}

// HideLookRunAnimation -------------------------------------------------------------------------------------

void HideLookRunAnimation::Reflect(Reflector& r) {
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("path", path);
    r.Field("triggerOnlyGuide", triggerOnlyGuide);
    r.Field("ignoreGuideAndWisps", ignoreGuideAndWisps);
    r.Field("triggerOnlyOnce", triggerOnlyOnce);
}

void HideLookRunAnimation::OnTriggerEnter2D(Collider2D& other) {
    if (!TriggerFilter{triggerOnlyGuide, ignoreGuideAndWisps, triggerOnlyOnce}.Passes(other, _hasTriggeredEnter))
        return;
    AnimationState* state = StateOf(skeletonAnimation);
    if (!state) return;
    // The former run entry may still be waiting on the track, so its subscription is dropped
    // before _runStart is overwritten; after that the old one could no longer be removed.
    if (auto old = _runEntry.lock()) old->onStart.Unsubscribe(_runStart);
    state->SetAnimation(AnimationUtils::DEFAULT_TRACK, "hide-2-stand", false);
    state->AddAnimation(AnimationUtils::DEFAULT_TRACK, "stand-look", false, 0);
    // The path starts when this entry starts, not on the trigger, so the creature stays in place
    // through the two clips before it.
    auto run = state->AddAnimation(AnimationUtils::DEFAULT_TRACK, "run", true, 0);
    _runEntry = run;
    // The callback holds the component weakly, and looks up the path only when it fires, so a
    // component or path gone by then means nothing is played.
    WeakPtr<HideLookRunAnimation> self = WeakAs<HideLookRunAnimation>();
    _runStart = run->onStart.Subscribe([self](TrackEntry&) {
        if (auto* me = self.Get())
            if (TweenPath* p = me->path.Get()) p->Play();
    });
}

// The track entry can outlive this component, so the callback is taken off it here. If the entry
// is already gone, lock() gives null and nothing remains to undo.
void HideLookRunAnimation::OnDestroy() {
    if (auto old = _runEntry.lock()) old->onStart.Unsubscribe(_runStart);
}

// CycleThroughSkeletonAnimationsController -----------------------------------------------------------------

void CycleThroughSkeletonAnimationsController::Reflect(Reflector& r) {
    r.Field("animationIds", animationIds);
    r.Field("skeletonAnimation", skeletonAnimation);
}

// Steps first and plays afterwards: with three clips, a call at index 0 plays the one at 1, and a
// call at index 2 wraps to 0. The empty check must come first, because NextIndex would give 1 for
// an empty list at index 0.
void CycleThroughSkeletonAnimationsController::NextState() {
    if (animationIds.empty()) return;
    _currentIndex = ListExtensions::NextIndex(animationIds, _currentIndex);
    const std::string& id = animationIds[static_cast<size_t>(_currentIndex)];
    Log::Info("[CycleThroughSkeletonAnimationsController::NextState] {0}", id);
    if (AnimationState* state = StateOf(skeletonAnimation))
        state->SetAnimation(AnimationUtils::DEFAULT_TRACK, id, true);
}

} // namespace lw
