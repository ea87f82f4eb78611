#include "game/world/PositionShaker.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "game/state/AssistOptions.h"

namespace lw {

LW_REGISTER_COMPONENT(PositionShaker);

void PositionShaker::Reflect(Reflector& r) {
    r.Field("strength", strength);
    r.Field("vibrato", vibrato);
    r.Field("randomness", randomness);
}

void PositionShaker::Shake(float duration) {
    // Calm light: no shaking at all, for players whom a moving picture unsettles.
    if (AssistOptions::CalmLight()) return;
    Tweens::Kill(&GetTransform());
    RemoveOffset();
    _duration = duration;
    _elapsed = 0;
    _nextTurn = 0;
    _angle = Random::Range(0.0f, 360.0f);
    _active = duration > 0;
}

void PositionShaker::RemoveOffset() {
    if (_offset == Vec3{}) return;
    Transform& t = GetTransform();
    t.SetPosition(t.Position() - _offset);
    _offset = {};
}

void PositionShaker::LateUpdate() {
    if (!_active) return;
    RemoveOffset();
    _elapsed += Time::DeltaTime();
    if (_elapsed >= _duration) {
        _active = false;
        return;
    }
    // A new direction vibrato times a second, roughly opposite the last one and turned by up to randomness.
    if (_elapsed >= _nextTurn) {
        _angle += 180.0f + Random::Range(-randomness, randomness) * 0.5f;
        _nextTurn += 1.0f / static_cast<float>(vibrato > 0 ? vibrato : 1);
    }
    float fade = 1.0f - _elapsed / _duration;
    _offset = Vec3{std::cos(_angle * DEG2RAD), std::sin(_angle * DEG2RAD), 0} * (strength * fade);
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + _offset);
}

void PositionShaker::OnDisable() {
    RemoveOffset();
    _active = false;
}

} // namespace lw
