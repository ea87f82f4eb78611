#pragma once
// The guide's flight limits, shared by the movement kinds. Velocities in world units per second, forces in
// mass x units per second squared.

namespace lw {

struct GuideMovementConst final {
    /// Not read by any movement kind: every kind pushes sideways by 3, which equals this.
    static constexpr float FORCE_X_MAX = 3;
    static constexpr float FORCE_Y_MAX = 8;
    static constexpr float MIN_X_VELOCITY = -0.5f;
    static constexpr float MAX_X_VELOCITY = 3;
    static constexpr float MAX_Y_VELOCITY_UP = 6;
    static constexpr float MAX_Y_VELOCITY_DOWN = -8;
};

} // namespace lw
