#pragma once
// Mesh: vertices, texture coordinates, colours and triangles (optionally split into sub-meshes, one per
// material). Meant to be rewritten cheaply: keep the arrays, change positions every step with SetVertices,
// and the renderer picks the new values up on its next draw. Missing uvs or colours default to (0, 0) and
// white.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

struct Bounds {
    Vec3 min;
    Vec3 max;
    bool empty = true;
    void Encapsulate(Vec3 p);
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

class Mesh final {
public:
    std::string name;

    void SetVertices(const std::vector<Vec3>& v);
    void SetVertices(std::vector<Vec3>&& v);
    void SetUVs(const std::vector<Vec2>& uv) { _uvs = uv; }
    void SetColors(const std::vector<Color>& c) { _colors = c; }
    /// Triangles of sub-mesh 0 (three indices each).
    void SetTriangles(const std::vector<uint32_t>& t) { SetTriangles(t, 0); }
    void SetTriangles(const std::vector<uint32_t>& t, int submesh);
    void SetSubMeshCount(int n) { _submeshes.resize(static_cast<size_t>(std::max(1, n))); }
    void Clear();

    const std::vector<Vec3>& Vertices() const { return _vertices; }
    /// Writable positions; call MarkChanged (or RecalculateBounds) after editing them.
    std::vector<Vec3>& EditVertices() { return _vertices; }
    const std::vector<Vec2>& UVs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<uint32_t>& Triangles(int submesh = 0) const { return _submeshes[static_cast<size_t>(submesh)]; }
    int SubMeshCount() const { return static_cast<int>(_submeshes.size()); }
    size_t VertexCount() const { return _vertices.size(); }
    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    void MarkChanged() { RecalculateBounds(); }

private:
    std::vector<Vec3> _vertices;
    std::vector<Vec2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::vector<uint32_t>> _submeshes{1};
    Bounds _bounds;
};

} // namespace lw
