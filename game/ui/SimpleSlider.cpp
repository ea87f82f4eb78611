/*
 * Moves a mask so that the bar shows its value: each setter stores its number and calls Redraw,
 * which starts a half-second move from the latest fields.
 */
#include "game/ui/SimpleSlider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(SimpleSlider);

void SimpleSlider::Reflect(Reflector& r) {
    r.Field("back", back);
    r.Field("front", front);
    r.Field("mask", mask);
    r.Field("barHeight", barHeight);
    r.Field("range", range);
    r.Field("_min", _min);
    r.Field("_max", _max);
    r.Field("_val", _val);
}

void SimpleSlider::Start() {
    range = _max - _min;
}

void SimpleSlider::SetMin(float v) {
    _min = v;
    Redraw();
}

void SimpleSlider::SetMax(float v) {
    _max = v;
    Redraw();
}

void SimpleSlider::SetVal(float v) {
    _val = v;
    Redraw();
}

void SimpleSlider::Redraw() {
    if (!mask) return;
    // A zero range shows nothing rather than dividing by zero.
    const float share = range != 0 ? _val / range : 0;
    // The offset runs from -barHeight at share 0 up to 0 at share 1: with barHeight 200 and share
    // 0.25 it is 50 - 200 = -150.
    const float y = barHeight * share - barHeight;
    _move.Kill();
    _move = Tweens::LocalMoveY(mask->GetTransform(), y, 0.5f).SetEase(Ease::OutSine);
}

} // namespace lw
