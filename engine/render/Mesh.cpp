/*
 * Fills a mesh's arrays and keeps its bounds in step with the positions that the setters store.
 */
#include "engine/render/Mesh.h"

namespace lw {

void Bounds::Encapsulate(Vec3 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Mesh::SetVertices(const std::vector<Vec3>& v) {
    _vertices.assign(v.begin(), v.end());
    RecalculateBounds();
}

void Mesh::SetVertices(std::vector<Vec3>&& v) {
    _vertices = std::move(v);
    RecalculateBounds();
}

// Grows the sub-mesh list on demand: index 2 on a new mesh makes three, leaving 0 and 1 empty.
void Mesh::SetTriangles(const std::vector<uint32_t>& t, int submesh) {
    if (submesh < 0) return;
    if (static_cast<size_t>(submesh) >= _submeshes.size()) _submeshes.resize(static_cast<size_t>(submesh) + 1);
    _submeshes[static_cast<size_t>(submesh)].assign(t.begin(), t.end());
}

void Mesh::Clear() {
    _vertices.clear();
    _uvs.clear();
    _colors.clear();
    // One empty sub-mesh must remain so that Triangles(0) still has an entry to return.
    _submeshes.assign(1, {});
    _bounds = {};
}

void Mesh::RecalculateBounds() {
    _bounds = {};
    for (const Vec3& p : _vertices)
        _bounds.Encapsulate(p);
}

} // namespace lw
