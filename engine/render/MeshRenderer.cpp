/*
 * Turns the mesh of the object's MeshFilter into draw list entries. Collect skips a mesh whose
 * bounds are out of view, writes its vertices once in world space, then adds one item per
 * non-empty sub-mesh, with indices that all point into that shared vertex range.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

namespace lw {

LW_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Collect(DrawList& list, const Camera&) {
    if (!_filter) _filter = GetObject().GetComponent<MeshFilter>();
    if (!_filter || !_filter->SharedMesh()) return;
    const Mesh& mesh = *_filter->SharedMesh();
    size_t n = mesh.VertexCount();
    if (n == 0) return;
    const Material* first = DrawMaterial("Sprites/Default");
    if (!first) return;
    const Mat4& m2w = GetTransform().LocalToWorld();
    // Bounds are still empty when positions were added through EditVertices without MarkChanged;
    // such a mesh skips the visibility test.
    if (!mesh.GetBounds().empty) {
        const Bounds& b = mesh.GetBounds();
        Vec3 c[8];
        // The three bits of i pick min or max per axis: i = 5 gives max x, min y, max z.
        for (int i = 0; i < 8; ++i)
            c[i] = m2w.MultiplyPoint({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
        if (!list.Visible(c, 8)) return;
    }
    uint32_t base = list.BaseVertex();
    Vertex* v = list.AddVertices(n);
    const auto& pos = mesh.Vertices();
    const auto& uv = mesh.UVs();
    const auto& col = mesh.Colors();
    // An array of any other length is ignored as a whole, so uv[i] and col[i] stay in range.
    bool hasUv = uv.size() == n, hasCol = col.size() == n;
    for (size_t i = 0; i < n; ++i) {
        v[i].position = m2w.MultiplyPoint(pos[i]);
        v[i].uv = hasUv ? uv[i] : Vec2{};
        v[i].color = hasCol ? PackColor(col[i]) : 0xffffffffu;
    }
    Vec3 center =
        mesh.GetBounds().empty ? Vec3{m2w.m[12], m2w.m[13], m2w.m[14]} : m2w.MultiplyPoint(mesh.GetBounds().Center());
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& tris = mesh.Triangles(s);
        if (tris.empty()) continue;
        // With two materials, sub-mesh 3 gets min(3, 1) = 1, the last one; an empty slot falls
        // back to first.
        size_t mi = std::min(static_cast<size_t>(s), _materials.size() - 1);
        const Material* m = _materials[mi] ? _materials[mi].get() : first;
        uint32_t start = list.IndexCount();
        uint32_t* idx = list.AddIndices(tris.size());
        size_t written = 0;
        for (uint32_t t : tris) {
            if (t >= n) continue; // a bad index is dropped rather than read out of bounds
            idx[written++] = base + t;
        }
        // Keep whole triangles only.
        size_t keep = written - written % 3;
        if (keep < tris.size()) {
            // Shrink the reserved range to what was kept.
            list.TrimIndices(start + static_cast<uint32_t>(keep));
        }
        list.AddItem(*m, nullptr, &_block.Properties(), _sortingLayer, sortingOrder, center, start);
    }
}

} // namespace lw
