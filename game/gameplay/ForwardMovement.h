#pragma once
// Normal flight to the right: held, the guide is pushed up and forward; released, it falls but never drifts
// back faster than half a unit per second.

#include "game/gameplay/ClampedGuideMovement.h"
#include "game/gameplay/GuideMovementConst.h"

namespace lw {

class ForwardMovement final : public ClampedGuideMovement {
public:
    ForwardMovement() : ClampedGuideMovement(MakeRule()) {}

    static GuideMovementRule MakeRule() {
        using C = GuideMovementConst;
        return {
            {3, 2.5f}, std::nullopt, C::MIN_X_VELOCITY, C::MAX_X_VELOCITY, C::MAX_Y_VELOCITY_DOWN, C::MAX_Y_VELOCITY_UP,
            {1, 1}};
    }
};

} // namespace lw
