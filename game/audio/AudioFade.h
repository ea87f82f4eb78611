#pragma once
// AudioFade: the linear fades of the sound code (volumes, the low-pass cutoff) on the engine's tween layer.
// A fade is targeted at the thing it changes, so Tweens::Kill(&source) stops it, and linked to that thing's
// life, so it ends with it. A duration of 0 or less sets the end value and completes at once.

#include <functional>
#include <memory>

#include "engine/core/Life.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

TweenHandle FadeValue(const void* target, const std::shared_ptr<LifeToken>& link, float from, float to,
                      float duration, std::function<void(float)> set, std::function<void()> onComplete = {});

} // namespace lw
