#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object (sub-mesh i with material i, the last
// material for any further sub-meshes), transformed by the object's transform. Vertex colours multiply
// the material; the default material is "Sprites/Default" with the texture of _MainTex (set it with
// GetMaterial()->SetMainTexture, or give a shared atlas material to several renderers to batch them).

#include "engine/render/Renderer.h"

namespace lw {

class MeshFilter;

class MeshRenderer final : public Renderer {
    LW_COMPONENT(MeshRenderer)
public:
    void Collect(DrawList& list, const Camera& camera) override;

private:
    MeshFilter* _filter = nullptr;
};

} // namespace lw
