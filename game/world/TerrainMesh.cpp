#include "game/world/TerrainMesh.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"

namespace lw {

LW_REGISTER_COMPONENT(TerrainMesh);

void TerrainMesh::Reflect(Reflector& r) {
    r.Field("vertices", vertices);
    r.Field("uv", uv);
    r.Field("colors", colors);
    r.Field("triangles", triangles);
}

void TerrainMesh::Awake() { Apply(); }

void TerrainMesh::Apply() {
    auto* filter = GetObject().GetComponent<MeshFilter>();
    if (!filter) filter = &GetObject().AddComponent<MeshFilter>();
    std::vector<uint32_t> tris;
    tris.reserve(triangles.size());
    for (int t : triangles) {
        if (t < 0 || static_cast<size_t>(t) >= vertices.size()) {
            Log::Error("[TerrainMesh] {0}: triangle index {1} is outside the {2} vertices", GetObject().Name(), t,
                       vertices.size());
            return;
        }
        tris.push_back(static_cast<uint32_t>(t));
    }
    Mesh& mesh = filter->GetMesh();
    mesh.name = "ProceduralMesh";
    mesh.SetVertices(vertices);
    mesh.SetUVs(uv);
    mesh.SetColors(colors);
    mesh.SetTriangles(tris);
    mesh.RecalculateBounds();
    mesh.SetOccluders(SolidRectangles());
}

std::vector<Mesh::Quad> TerrainMesh::SolidRectangles() const {
    // A strip is laid as columns: vertex 2i on the base and 2i + 1 on the curve above (or below) it, the
    // column between i and i + 1 as the triangles (2i, 2i+1, 2i+2) and (2i+2, 2i+1, 2i+3). Between the base
    // and the lower of its two curve points a column is solid; runs of neighbouring columns give rectangles
    // wide enough to hide what lies behind them. Anything laid out otherwise names no rectangles.
    const size_t n = vertices.size();
    std::vector<bool> column(n / 2, false);
    for (size_t t = 0; t + 6 <= triangles.size(); t += 6) {
        const int b = triangles[t];
        if (b < 0 || b % 2 != 0 || static_cast<size_t>(b) + 3 >= n) continue;
        const int want[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
        if (!std::equal(want, want + 6, triangles.begin() + static_cast<std::ptrdiff_t>(t))) continue;
        column[static_cast<size_t>(b / 2)] = true;
    }
    auto solid = [&](size_t v) { return v < colors.size() && colors[v].a >= 1; };
    std::vector<Mesh::Quad> out;
    for (size_t run : {RUN_COLUMNS, RUN_COLUMNS * 4})
        for (size_t first = 0; first + 1 < column.size(); first += run) {
            const size_t last = std::min(first + run, column.size() - 1); // columns [first, last)
            const float base = vertices[2 * first].y;
            bool ok = true;
            float lo = base, hi = base; // the curve's range over the run, the fill's side of it decides below
            bool above = vertices[2 * first + 1].y > base;
            float nearest = vertices[2 * first + 1].y;
            for (size_t c = first; c <= last && ok; ++c) {
                const Vec3 &b = vertices[2 * c], &p = vertices[2 * c + 1];
                ok = (c == last || column[c]) && b.y == base && b.x == p.x && solid(2 * c) && solid(2 * c + 1) &&
                     (p.y > base) == above && (c == first || b.x > vertices[2 * c - 2].x);
                nearest = above ? std::min(nearest, p.y) : std::max(nearest, p.y);
            }
            if (!ok) continue;
            lo = above ? base : nearest;
            hi = above ? nearest : base;
            const float x0 = vertices[2 * first].x, x1 = vertices[2 * last].x, z = vertices[2 * first].z;
            if (hi <= lo || x1 <= x0) continue;
            out.push_back({Vec3{x0, lo, z}, Vec3{x1, lo, z}, Vec3{x1, hi, z}, Vec3{x0, hi, z}});
        }
    return out;
}

} // namespace lw
