#pragma once
// Inside a waterfall: forward only, and both speeds lose 5 % every step.

#include "game/gameplay/ClampedGuideMovement.h"
#include "game/gameplay/GuideMovementConst.h"

namespace lw {

class WaterfallMovement final : public ClampedGuideMovement {
public:
    WaterfallMovement() : ClampedGuideMovement(MakeRule()) {}

    static GuideMovementRule MakeRule() {
        using C = GuideMovementConst;
        return {{3, 2.5f},     std::nullopt, 0, C::MAX_X_VELOCITY, C::MAX_Y_VELOCITY_DOWN, C::MAX_Y_VELOCITY_UP,
                {0.95f, 0.95f}};
    }
};

} // namespace lw
