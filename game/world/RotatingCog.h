#pragma once
// Turns kinematic bodies at a constant angular speed, through the physics engine's kinematic rotate so that
// whatever touches a cog is pushed along instead of overlapped.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

class RotatingCog final : public Component {
    LW_COMPONENT(RotatingCog)
public:
    /// Degrees per second, counter-clockwise.
    float rotationSpeed = 50;
    std::vector<Ref<Rigidbody2D>> cogs;

    void Reflect(Reflector& r) override;
    void FixedUpdate() override;
};

} // namespace lw
