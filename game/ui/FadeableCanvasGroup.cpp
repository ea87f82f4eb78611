#include "game/ui/FadeableCanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace lw {

LW_REGISTER_COMPONENT(FadeableCanvasGroup);

void FadeableCanvasGroup::Reflect(Reflector& r) {
    r.Field("fadeDuration", fadeDuration);
    r.Field("alpha", alpha);
}

void FadeableCanvasGroup::Awake() { Apply(); }

void FadeableCanvasGroup::Apply() {
    // The interface group on the same object draws with this alpha (and ignores the pointer while hidden).
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        group->blocksRaycasts = alpha > 0;
    }
}

void FadeableCanvasGroup::FadeIn(std::function<void()> onComplete) {
    FadeTo(1, fadeDuration, std::move(onComplete));
}

void FadeableCanvasGroup::FadeOut(std::function<void()> onComplete) {
    FadeTo(0, fadeDuration, std::move(onComplete));
}

void FadeableCanvasGroup::FadeTo(float targetValue, float duration, std::function<void()> onComplete) {
    ResetTween();
    if (duration <= 0) {
        alpha = targetValue;
        Apply();
        if (onComplete) onComplete();
        return;
    }
    _tween = Tweens::To([this] { return alpha; }, [this](float v) {
                          alpha = v;
                          Apply();
                      }, targetValue, duration)
                 .SetEase(Ease::Linear)
                 .SetUnscaled()
                 .SetLink(*this)
                 .OnComplete([this] {
                     _tween = {};
                     // Taken out first: the callback may start the next fade.
                     std::function<void()> done = std::move(_fadeDone);
                     _fadeDone = nullptr;
                     if (done) done();
                 });
    // Kept here rather than in the completion's captures, which would not fit in the function object itself.
    _fadeDone = std::move(onComplete);
}

void FadeableCanvasGroup::SetAlpha(float value) {
    ResetTween();
    alpha = value;
    Apply();
}

void FadeableCanvasGroup::ResetTween() {
    TweenHandle running = _tween;
    _tween = {};
    _fadeDone = nullptr;
    if (running.IsActive()) running.Kill(false);
}

} // namespace lw
