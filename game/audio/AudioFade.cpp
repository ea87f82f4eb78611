/*
 * Drives a setter from one value to another at a steady rate, then calls onComplete.
 */
#include "game/audio/AudioFade.h"

#include "engine/tween/Tweens.h"

namespace lw {

TweenHandle FadeValue(const void* target, const std::shared_ptr<LifeToken>& link, float from, float to,
                      float duration, std::function<void(float)> set, std::function<void()> onComplete) {
    // By the time the caller gets this empty handle, onComplete has already run.
    if (duration <= 0) {
        if (set) set(to);
        if (onComplete) onComplete();
        return {};
    }
    // Applies the start value at once; it must come before the next statement, which moves set
    // away.
    if (set) set(from);
    TweenHandle fade = Tweens::To([from] { return from; }, std::move(set), to, duration)
                           .FromValue(from)
                           .SetEase(Ease::Linear)
                           .SetLink(link)
                           .SetTarget(target);
    if (onComplete) fade.OnComplete(std::move(onComplete));
    return fade;
}

} // namespace lw
