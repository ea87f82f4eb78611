/*
 * Turns the component's reflected settings into a live tween on its own object's transform. Play
 * builds it and keeps the handle, which Kill and OnDestroy use to end it. Completion is passed on
 * through the onComplete event.
 */
#include "engine/tween/TweenAnimation.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(TweenAnimation);

void TweenAnimation::Reflect(Reflector& r) {
    r.Field("id", id);
    r.Field("animationType", animationType);
    r.Field("endValue", endValue);
    r.Field("duration", duration);
    r.Field("delay", delay);
    r.Field("ease", ease);
    r.Field("loops", loops);
    r.Field("loopType", loopType);
    r.Field("isFrom", isFrom);
    r.Field("isRelative", isRelative);
    r.Field("autoPlay", autoPlay);
}

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

void TweenAnimation::Play() {
    // Ended without completing, so a restart raises no onComplete for the old run and two tweens
    // don't write the same transform.
    _tween.Kill();
    Transform& t = GetTransform();
    switch (animationType) {
    case TweenAnimationType::Move:
        _tween = Tweens::Move(t, endValue, duration);
        break;
    case TweenAnimationType::LocalMove:
        _tween = Tweens::LocalMove(t, endValue, duration);
        break;
    case TweenAnimationType::Scale:
        _tween = Tweens::Scale(t, endValue, duration);
        break;
    }
    _tween.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetLink(*this);
    // A from-tween has fixed values, which SetRelative ignores, so the flag goes in through From
    // instead.
    if (isFrom)
        _tween.From(isRelative);
    else
        _tween.SetRelative(isRelative);
    _tween.OnComplete([this] { onComplete.Raise(); });
}

void TweenAnimation::Kill(bool complete) {
    _tween.Kill(complete);
}

void TweenAnimation::OnDestroy() {
    _tween.Kill();
}

// Ids must match exactly; inactive or disabled components are skipped and not counted, so 0 means
// nothing was started.
int TweenAnimation::PlayById(Object& object, const std::string& id) {
    std::vector<TweenAnimation*> all;
    object.GetComponents(all);
    int n = 0;
    for (TweenAnimation* a : all)
        if (a->id == id && a->IsActiveAndEnabled()) {
            a->Play();
            ++n;
        }
    return n;
}

} // namespace lw
