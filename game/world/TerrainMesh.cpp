#include "game/world/TerrainMesh.h"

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
}

} // namespace lw
