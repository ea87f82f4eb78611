#pragma once
// FlightLine: the easy line through a level, from the start to the goal, as the level assembler worked it out
// from the level's set pieces (or from its start, wisps and end). Nothing in play reads it; the autopilot
// steers along it and the level tools measure distances on it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class FlightLine final : public Component {
    LW_COMPONENT(FlightLine)
public:
    std::vector<Vec2> points;

    void Reflect(Reflector& r) override;

    /// Distance along the line of the point on it nearest to p.
    float Along(Vec2 p) const;
    /// The point at distance s along the line (clamped to its ends).
    Vec2 PointAt(float s) const;
    float Length() const;
};

} // namespace lw
