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

/// Appends a soft fringe along an outline to a filled mesh: a strip from each outline point (in `color`) out to
/// the point pushed `width` away from the fill (transparent), so the shape's edge fades over a pixel or two
/// instead of stepping from pixel to pixel, on screen and in the light map's silhouette alike. An open curve's
/// fill lies between it and the height `base`, so the fringe goes the other way; a closed outline's winding
/// tells its inside (`base` is unused). UVs are the vertex position minus
/// uvOrigin, as the proportional UVs of the fill.
void AppendSoftEdge(SplineMeshData& mesh, const std::vector<Vec2>& outline, bool closed, float base, float width,
                    Color color, Vec2 uvOrigin);

} // namespace lw
