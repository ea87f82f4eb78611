#pragma once
// The filled terrain mesh under (or over) a Bezier curve, and its edge collider outline: a strip of quads from
// the curve down to a base height. The level assembler bakes it into level scenes; the terrain component builds
// the same mesh from the same data.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/world/BezierSpline.h"

namespace lw {

struct SplineMeshSettings {
    int samples = 40;
    float yBase = 15;
    bool yBaseIsOffset = false;
    bool uvProportional = false;
    Color color;
};

struct SplineMeshData {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    /// The curve points in order (the edge collider's outline).
    std::vector<Vec2> edge;
    float baseHeight = 0;
};

/// Samples the curve at i / (samples - 1) and pairs each sample with a base vertex at the base height:
/// vertices (x, base), p, (x, base), p, ...; triangles (2k, 2k+1, 2k+2), (2k+2, 2k+1, 2k+3).
SplineMeshData GenerateSplineMesh(const BezierSpline& spline, const SplineMeshSettings& settings);

} // namespace lw
