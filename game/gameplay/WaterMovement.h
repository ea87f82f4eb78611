#pragma once
// Swimming: the guide keeps the flying direction it had when it entered the water, cannot drift against it,
// rises at most at 70 % of the usual speed, and both speeds are damped every step. In a current (flow > 0) the
// water also carries the guide along its direction while the pointer is released.

#include "game/gameplay/ClampedGuideMovement.h"
#include "game/gameplay/GuideMovementConst.h"

namespace lw {

class WaterMovement final : public ClampedGuideMovement {
public:
    enum class Direction { Forward = 0, Backward = 1 };

    explicit WaterMovement(Direction direction, float flow = 0)
        : ClampedGuideMovement(MakeRule(direction, flow)), _direction(direction) {}

    Direction GetDirection() const { return _direction; }

    static GuideMovementRule MakeRule(Direction direction, float flow = 0) {
        using C = GuideMovementConst;
        const bool forward = direction == Direction::Forward;
        return {{forward ? 3.0f : -3.0f, 2.5f},
                flow > 0 ? std::optional<Vec2>(Vec2{forward ? flow : -flow, 0}) : std::nullopt,
                forward ? 0.0f : -C::MAX_X_VELOCITY,
                forward ? C::MAX_X_VELOCITY : 0.0f,
                C::MAX_Y_VELOCITY_DOWN,
                C::MAX_Y_VELOCITY_UP * 0.7f,
                {0.99f, 0.93f}};
    }

private:
    Direction _direction;
};

} // namespace lw
