#include "game/world/PositionShaker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(PositionShaker);

void PositionShaker::Reflect(Reflector& r) {
    r.Field("strength", strength);
    r.Field("vibrato", vibrato);
    r.Field("randomness", randomness);
}

void PositionShaker::Shake(float duration) {
    Transform& t = GetTransform();
    Tweens::Kill(&t);
    Tweens::ShakePosition(t, duration, strength, vibrato, randomness, true);
}

} // namespace lw
