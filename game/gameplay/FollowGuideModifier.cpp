/*
 * Steers a swarm wisp by its offset to the guide, holding both ends through references that are
 * checked on every call.
 */
#include "game/gameplay/FollowGuideModifier.h"

#include "engine/core/Object.h"
#include "game/gameplay/WispStearingBehaviour.h"

namespace lw {

FollowGuideModifier::FollowGuideModifier(Object& guide, WispStearingBehaviour& steering)
    : _guide(&guide), _steering(steering.WeakAs<WispStearingBehaviour>()) {}

Vec3 FollowGuideModifier::Execute() {
    Object* guide = _guide.Get();
    WispStearingBehaviour* steering = _steering.Get();
    if (!guide || !steering) return {};
    const Vec2 offset = (guide->GetTransform().Position() - steering->GetTransform().Position()).XY();
    // With an offset of (2, 0) and a velocity of (4, 0) the result is (1.8, 0).
    return {offset - DAMPING * steering->Velocity(), 0};
}

} // namespace lw
