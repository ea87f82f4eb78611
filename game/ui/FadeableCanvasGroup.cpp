#include "game/ui/FadeableCanvasGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace lw {

LW_REGISTER_COMPONENT(FadeableCanvasGroup);

void FadeableCanvasGroup::Reflect(Reflector& r) {
    r.Field("fadeDuration", fadeDuration);
    r.Field("alpha", alpha);
}

void FadeableCanvasGroup::FadeIn(std::function<void()> onComplete) { FadeTo(1, fadeDuration, std::move(onComplete)); }

void FadeableCanvasGroup::FadeOut(std::function<void()> onComplete) { FadeTo(0, fadeDuration, std::move(onComplete)); }

void FadeableCanvasGroup::FadeTo(float targetValue, float duration, std::function<void()> onComplete) {
    ResetTween();
    const uint64_t generation = ++_generation;
    RoutineId id = StartRoutine(Fade(alpha, targetValue, duration, generation, std::move(onComplete)));
    // A zero-length fade has already completed (and may have started another) by the time StartRoutine returns.
    if (_generation == generation && _finished != generation) _tween = id;
}

void FadeableCanvasGroup::SetAlpha(float value) {
    ResetTween();
    alpha = value;
}

void FadeableCanvasGroup::ResetTween() {
    if (_tween) StopRoutine(_tween);
    _tween = 0;
}

Routine FadeableCanvasGroup::Fade(float from, float to, float duration, uint64_t generation,
                                  std::function<void()> onComplete) {
    float t = 0;
    while (t < duration) {
        co_await NextFrame();
        t += Time::UnscaledDeltaTime();
        alpha = Lerp(from, to, std::min(1.0f, t / duration));
    }
    alpha = to;
    _finished = generation;
    if (_generation == generation) _tween = 0;
    if (onComplete) onComplete();
}

} // namespace lw
