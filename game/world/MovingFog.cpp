/*
 * Feeds the fog shader its parameters through a property block on the object's mesh renderer.
 * Awake finds the renderer and supplies a quad if the mesh is empty; Update then sends the current
 * field values each frame, so changes to them show without further calls.
 */
#include "game/world/MovingFog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace lw {

LW_REGISTER_COMPONENT(MovingFog);

void MovingFog::Reflect(Reflector& r) {
    r.Field("FogColor", FogColor);
    r.Field("FogStrength", FogStrength);
    r.Field("FogTurbulences", FogTurbulences);
    r.Field("MoveSpeedX", MoveSpeedX);
    r.Field("MoveSpeedY", MoveSpeedY);
}

void MovingFog::Awake() {
    _renderer = GetComponent<MeshRenderer>();
    MeshFilter* filter = GetComponent<MeshFilter>();
    // A mesh that already has vertices is left as authored.
    if (filter && filter->GetMesh().VertexCount() == 0) {
        Mesh& quad = filter->GetMesh();
        quad.name = "FogQuad";
        quad.SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        quad.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        quad.SetColors({Color::White(), Color::White(), Color::White(), Color::White()});
        // Two triangles share the diagonal from corner 0 to corner 2, covering the square from
        // -0.5 to 0.5.
        quad.SetTriangles({0, 1, 2, 0, 2, 3});
    }
}

void MovingFog::Update() {
    if (!_renderer) return;
    MaterialPropertyBlock block;
    _renderer->GetPropertyBlock(block);
    // Clearing drops anything else stored in the block, so the renderer ends up with just the five
    // values set below.
    block.Clear();
    block.SetColor("_FogColor", FogColor);
    block.SetFloat("_Intensity", FogStrength);
    block.SetFloat("_EdgeDistort", FogTurbulences);
    block.SetFloat("_MoveSpeedX", MoveSpeedX);
    block.SetFloat("_MoveSpeedY", MoveSpeedY);
    _renderer->SetPropertyBlock(block);
}

} // namespace lw
