#pragma once
// Small timed moves for interface panels: eases and a routine that moves an object's local y.

#include <functional>

#include "engine/core/Routine.h"

namespace lw {

class Transform;

namespace UIMotion {

float EaseOutBack(float t);
float EaseOutSine(float t);
/// Moves local y from `from` to `to` over duration real seconds after delay, then calls onDone.
Routine MoveLocalY(Transform& transform, float from, float to, float duration, float delay, float (*ease)(float),
                   std::function<void()> onDone);

} // namespace UIMotion
} // namespace lw
