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
    std::vector<Vec3> v = vertices;
    std::vector<Vec2> t = uv;
    std::vector<Color> c = colors;
    RelayColumns(v, t, c, tris);
    Mesh& mesh = filter->GetMesh();
    mesh.name = "ProceduralMesh";
    mesh.SetVertices(std::move(v));
    mesh.SetUVs(t);
    mesh.SetColors(c);
    mesh.SetTriangles(tris);
    mesh.RecalculateBounds();
}

std::vector<std::pair<size_t, size_t>> TerrainMesh::SolidRuns(size_t run) const {
    // A strip is laid as columns: vertex 2i on the base and 2i + 1 on the curve above (or below) it, the
    // column between i and i + 1 as the triangles (2i, 2i+1, 2i+2) and (2i+2, 2i+1, 2i+3). A run is a span of
    // such columns, left to right, all of one opaque colour on one side of one base.
    const size_t n = vertices.size();
    std::vector<bool> column(n / 2, false);
    for (size_t k = 0; k + 6 <= triangles.size(); k += 6) {
        const int b = triangles[k];
        if (b < 0 || b % 2 != 0 || static_cast<size_t>(b) + 3 >= n) continue;
        const int want[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
        if (!std::equal(want, want + 6, triangles.begin() + static_cast<std::ptrdiff_t>(k))) continue;
        column[static_cast<size_t>(b / 2)] = true;
    }
    auto solid = [&](size_t i) { return i < colors.size() && colors[i].a >= 1 && colors[i] == colors[0]; };
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t first = 0; first + 1 < column.size(); first += run) {
        const size_t last = std::min(first + run, column.size() - 1); // columns [first, last)
        const float base = vertices[2 * first].y;
        const bool above = vertices[2 * first + 1].y > base;
        bool ok = true;
        for (size_t k = first; k <= last && ok; ++k) {
            const Vec3 &b = vertices[2 * k], &p = vertices[2 * k + 1];
            ok = (k == last || column[k]) && b.y == base && b.x == p.x && p.y != base && (p.y > base) == above &&
                 solid(2 * k) && solid(2 * k + 1) && (k == first || b.x > vertices[2 * k - 2].x);
        }
        if (ok) runs.push_back({first, last});
    }
    return runs;
}

float TerrainMesh::RunDepth(size_t first, size_t last) const {
    // The curve point of the run nearest the base: between it and the base every column is filled.
    const float base = vertices[2 * first].y;
    const bool above = vertices[2 * first + 1].y > base;
    float nearest = vertices[2 * first + 1].y;
    for (size_t k = first; k <= last; ++k)
        nearest = above ? std::min(nearest, vertices[2 * k + 1].y) : std::max(nearest, vertices[2 * k + 1].y);
    return nearest;
}

void TerrainMesh::RelayColumns(std::vector<Vec3>& v, std::vector<Vec2>& t, std::vector<Color>& c,
                               std::vector<uint32_t>& tris) const {
    // Tall thin columns cost a rasteriser far more than the area they fill (every block they touch is shaded
    // once per column crossing it). Each run is laid again as one rectangle from the base up to the curve's
    // nearest point and short caps from there to the curve: the same outline, the same colour, fewer blocks.
    // The caps reach a hair into the rectangle so no pixel falls between them.
    const auto runs = SolidRuns(RELAY_COLUMNS);
    if (runs.empty() || t.size() != v.size() || c.size() != v.size()) return;
    std::vector<bool> relaid(vertices.size() / 2, false);
    std::vector<uint32_t> added;
    constexpr float OVERLAP = 1e-3f; // world units, far below a pixel
    for (auto [first, last] : runs) {
        const float base = vertices[2 * first].y, depth = RunDepth(first, last);
        const float toCurve = depth > base ? 1.0f : -1.0f;
        auto pointAt = [&](size_t k, float y) {
            // A new vertex on column line k at height y, its uv where the line's own uv runs.
            const size_t b = 2 * k, p = b + 1;
            const float f = (y - v[b].y) / (v[p].y - v[b].y);
            v.push_back({v[b].x, y, v[b].z});
            t.push_back(t[b] + (t[p] - t[b]) * f);
            c.push_back(c[b]);
            return static_cast<uint32_t>(v.size() - 1);
        };
        const uint32_t b0 = static_cast<uint32_t>(2 * first), b1 = static_cast<uint32_t>(2 * last);
        const uint32_t d0 = pointAt(first, depth), d1 = pointAt(last, depth);
        added.insert(added.end(), {b0, d0, b1, b1, d0, d1});
        uint32_t prev = pointAt(first, depth - toCurve * OVERLAP);
        for (size_t k = first; k < last; ++k) {
            const uint32_t next = pointAt(k + 1, depth - toCurve * OVERLAP);
            const uint32_t top0 = static_cast<uint32_t>(2 * k + 1), top1 = top0 + 2;
            added.insert(added.end(), {prev, top0, next, next, top0, top1});
            relaid[k] = true;
            prev = next;
        }
    }
    std::vector<uint32_t> kept;
    kept.reserve(tris.size());
    for (size_t k = 0; k < tris.size(); k += 3) {
        const uint32_t b = tris[k];
        const bool column = k % 6 == 0 && k + 6 <= tris.size() && b % 2 == 0 && b / 2 < relaid.size() &&
                            relaid[b / 2] && tris[k + 1] == b + 1 && tris[k + 2] == b + 2 && tris[k + 3] == b + 2 &&
                            tris[k + 4] == b + 1 && tris[k + 5] == b + 3;
        if (column) {
            k += 3; // both triangles of the column
            continue;
        }
        kept.insert(kept.end(), {tris[k], tris[k + 1], tris[k + 2]});
    }
    kept.insert(kept.end(), added.begin(), added.end());
    tris = std::move(kept);
}

} // namespace lw
