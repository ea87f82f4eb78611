#pragma once
// The planner's view of a running level: ray casts against the physics world's solid colliders, treating the
// guide as a circle of the given radius.

#include <cstdint>

#include "game/autopilot/AutopilotPlanner.h"

namespace lw {

class PhysicsAutopilotWorld final : public IAutopilotWorld {
public:
    /// layerMask selects what counts as solid; bodies of the ignored tags (the guide, wisps) never block.
    PhysicsAutopilotWorld(float guideRadius, uint32_t layerMask);
    bool Blocked(Vec2 a, Vec2 b) const override;
    float Clearance(Vec2 p, float maxDistance) const override;

private:
    float _radius;
    uint32_t _mask;
};

} // namespace lw
