#pragma once
// The planner's view of a running level: ray casts against the physics world's still colliders, treating the
// guide as a circle of the given radius, and the level's moving things predicted over the planning horizon:
// smashers from their known drop-and-lift timing, cogs as the circle their teeth sweep, falling rocks and other
// loose bodies from their speed and gravity.

#include <cstdint>
#include <vector>

#include "game/autopilot/AutopilotPlanner.h"

namespace lw {

class Smasher;

class PhysicsAutopilotWorld final : public IAutopilotWorld {
public:
    /// layerMask selects what counts as solid; bodies of the ignored tags (the guide, wisps) never block.
    PhysicsAutopilotWorld(float guideRadius, uint32_t layerMask);
    bool Blocked(Vec2 a, Vec2 b) const override;
    bool BlockedAt(Vec2 a, Vec2 b, float secondsAhead) const override;
    float Clearance(Vec2 p, float maxDistance) const override;
    /// Takes stock of the moving things and their state now; call before each plan.
    void Refresh();

private:
    struct SmasherBox {
        const Smasher* smasher;
        float x;
        /// World y of the container's local zero.
        float baseY;
        Vec2 half;
    };
    struct Loose {
        Vec2 position;
        Vec2 velocity;
        Vec2 gravity;
        float radius;
    };
    bool StillBlocked(Vec2 a, Vec2 b) const;

    float _radius;
    uint32_t _mask;
    std::vector<SmasherBox> _smashers;
    std::vector<Loose> _loose;
};

} // namespace lw
