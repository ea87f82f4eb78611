#pragma once
// FadeableCanvasGroup: fades the alpha of its object's interface group, one linear fade at a time. Fades run
// on real time, so a cover or a dialogue never freezes while game time is stopped.

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class FadeableCanvasGroup final : public Component {
    LW_COMPONENT(FadeableCanvasGroup)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;

    void FadeIn(std::function<void()> onComplete);
    void FadeOut(std::function<void()> onComplete);
    /// Stops the running fade without completing it and fades linearly to targetValue (at once for a duration
    /// of 0 or less).
    void FadeTo(float targetValue, float duration, std::function<void()> onComplete);
    /// Stops the running fade and sets the alpha at once.
    void SetAlpha(float alpha);
    /// Stops the running fade where it is.
    void ResetTween();

    float Alpha() const { return alpha; }
    bool IsFading() const { return _tween.IsActive(); }

    float fadeDuration = 0.5f;
    /// The group's opacity, 0..1.
    float alpha = 1;

private:
    void Apply();
    TweenHandle _tween;
    /// What the running fade calls when it completes.
    std::function<void()> _fadeDone;
};

} // namespace lw
