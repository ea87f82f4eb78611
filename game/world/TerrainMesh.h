#pragma once
// TerrainMesh: the baked mesh of a terrain strip (vertices, uvs, colours, triangles as scene data); on creation
// it hands the mesh to the object's MeshFilter so its MeshRenderer draws the silhouette.

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace lw {

class TerrainMesh final : public Component {
    LW_COMPONENT(TerrainMesh)
public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    void Reflect(Reflector& r) override;
    void Awake() override;
    /// Rebuilds the MeshFilter's mesh from the fields (after code changed them).
    void Apply();
    /// Columns per run when the strip is laid again for drawing.
    static constexpr size_t RELAY_COLUMNS = 8;
    /// Lays the runs of opaque columns of v/t/c/tris (as the fields lay them) again as a rectangle and short
    /// caps each: the same filled area and outline in far fewer thin triangles.
    void RelayColumns(std::vector<Vec3>& v, std::vector<Vec2>& t, std::vector<Color>& c,
                      std::vector<uint32_t>& tris) const;

private:
    /// Spans [first, last) of filled columns, run columns each (see the .cpp for the layout).
    std::vector<std::pair<size_t, size_t>> SolidRuns(size_t run) const;
    /// The curve height nearest the base over the columns [first, last].
    float RunDepth(size_t first, size_t last) const;
};

} // namespace lw
