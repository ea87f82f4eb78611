#pragma once
// TrailRenderer: a ribbon behind a moving object. Every frame the object's position is added once it has
// moved minVertexDistance; points older than time seconds of game time drop off the end. Width and colour
// run from the head (0, the object) to the tail (1). While emitting is off no new points are added (the
// existing ones still fade out); Clear drops them all at once.

#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace lw {

class TrailRenderer final : public Renderer {
    LW_COMPONENT(TrailRenderer)
public:
    float time = 1;
    float startWidth = 0.5f;
    float endWidth = 0;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Gradient colorGradient;

    void Clear() { _points.clear(); }
    size_t PositionCount() const { return _points.size(); }

    void Reflect(Reflector& r) override;
    void LateUpdate() override;
    void OnEnable() override;
    void Collect(DrawList& list, const Camera& camera) override;

private:
    struct Point {
        Vec3 position;
        double time;
    };
    /// Oldest first; a vector that keeps its capacity, so a steady trail never allocates.
    std::vector<Point> _points;
};

} // namespace lw
