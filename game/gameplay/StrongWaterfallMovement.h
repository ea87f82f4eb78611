#pragma once
// Inside a strong waterfall: when the pointer is released the water pushes the guide down on top of gravity,
// and the forward speed loses 10 % every step.

#include "game/gameplay/ClampedGuideMovement.h"
#include "game/gameplay/GuideMovementConst.h"

namespace lw {

class StrongWaterfallMovement final : public ClampedGuideMovement {
public:
    StrongWaterfallMovement() : ClampedGuideMovement(MakeRule()) {}

    static GuideMovementRule MakeRule() {
        using C = GuideMovementConst;
        return {{3, 2.5f},    Vec2{0, -5}, 0, C::MAX_X_VELOCITY, C::MAX_Y_VELOCITY_DOWN, C::MAX_Y_VELOCITY_UP,
                {0.9f, 0.95f}};
    }
};

} // namespace lw
