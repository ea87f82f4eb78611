#include "game/gameplay/AutoFlyToFinish.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

AutoFlyToFinish::AutoFlyToFinish(Vec3 target_, Vec3 startPosition, Vec2 entryVelocity, float duration_)
    : target(target_), lastVelocity(entryVelocity, 0), velocityPosition(startPosition), duration(duration_) {}

Vec3 AutoFlyToFinish::Advance(float dt) {
    _currentTime += dt;
    // A flight without a positive duration is over at once.
    // Fixed steps summed in float land a hair short of the duration; the flight must still end exactly on the
    // target when the level-end timer, counted in game time, fires.
    const float t = duration > 0 && duration - _currentTime > 1e-4f ? Clamp01(_currentTime / duration) : 1.0f;
    velocityPosition += lastVelocity * (1 - t) * dt;
    return velocityPosition + (target - velocityPosition) * t;
}

void AutoFlyToFinish::DoPhysicsStep(Rigidbody2D& rigidbody, bool) {
    rigidbody.GetTransform().SetPosition(Advance(Time::FixedDeltaTime()));
}

} // namespace lw
