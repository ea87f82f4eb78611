#pragma once
// Flight to the left inside a reversing zone: the mirror image of forward flight.

#include "game/gameplay/ClampedGuideMovement.h"
#include "game/gameplay/GuideMovementConst.h"

namespace lw {

class BackwardMovement final : public ClampedGuideMovement {
public:
    BackwardMovement() : ClampedGuideMovement(MakeRule()) {}

    static GuideMovementRule MakeRule() {
        using C = GuideMovementConst;
        return {{-3, 2.5f},           std::nullopt, -C::MAX_X_VELOCITY, -C::MIN_X_VELOCITY, C::MAX_Y_VELOCITY_DOWN,
                C::MAX_Y_VELOCITY_UP, {1, 1}};
    }
};

} // namespace lw
