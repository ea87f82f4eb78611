/*
 * Builds a light's square mesh and prepares its material once, in Awake, so fields changed after
 * that do not alter the light.
 */
#include "game/gameplay/LightMesh.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(LightMesh);

void LightMesh::Reflect(Reflector& r) {
    r.Field("sprite", sprite);
    r.Field("radius", radius);
    r.Field("color", color);
    r.Field("shader", shader);
}

void LightMesh::Awake() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &GetObject().AddComponent<MeshFilter>();
    std::shared_ptr<Sprite> s = sprite.empty() ? nullptr : Sprite::Find(sprite);
    // With no sprite named or found, the square spans the full 0 to 1 texture range.
    const Vec4 uv = s ? s->uv : Vec4{0, 0, 1, 1};

    Mesh& mesh = filter->GetMesh();
    mesh.Clear();
    mesh.SetVertices(
        std::vector<Vec3>{{-radius, -radius, 0}, {radius, -radius, 0}, {radius, radius, 0}, {-radius, radius, 0}});
    // Listed in the same corner order as the vertices: uv.x and uv.y go to the (-radius, -radius)
    // corner, uv.z and uv.w to the opposite one.
    mesh.SetUVs({{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}});
    mesh.SetColors({color, color, color, color});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    mesh.MarkChanged();

    auto* renderer = GetComponent<MeshRenderer>();
    // A missing mesh filter is added above, but a missing renderer is not: the mesh is then built
    // without any material set-up.
    if (!renderer) return;
    if (!renderer->SharedMaterial()) renderer->SetSharedMaterial(SharedMaterialFor(shader));
    if (Material* m = renderer->GetMaterial()) {
        if (s && s->texture) m->SetMainTexture(s->texture);
        m->SetFloat("_LightStrength", 1);
    }
}

} // namespace lw
