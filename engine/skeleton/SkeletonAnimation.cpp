/*
 * Copies the skeleton's mesh into the object's MeshFilter after each rebuild, and gives the
 * MeshRenderer the atlas material once a texture is available.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::Awake() {
    Object& o = GetObject();
    _filter = o.GetComponent<MeshFilter>();
    if (!_filter) _filter = &o.AddComponent<MeshFilter>();
    _renderer = o.GetComponent<MeshRenderer>();
    if (!_renderer) _renderer = &o.AddComponent<MeshRenderer>();
    // Must come last: initialising the skeleton calls MeshChanged, which needs both pointers.
    SkeletonBehaviour::Awake();
}

void SkeletonAnimation::MeshChanged() {
    // The skeleton can be initialised from code before Awake has found the filter; the copy then
    // waits for a later rebuild.
    if (!_filter) return;
    const SkeletonMesh& m = Mesh();
    lw::Mesh& out = _filter->GetMesh();
    auto& v = out.EditVertices();
    v.resize(m.positions.size());
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = {m.positions[i].x, m.positions[i].y, 0};
    out.SetUVs(m.uvs);
    out.SetColors(m.colors);
    out.SetTriangles(m.indices);
    out.MarkChanged();
    // Skeletons of one atlas share a material, so they batch with each other and with the atlas's sprites.
    if (_renderer && !_renderer->SharedMaterial())
        if (auto texture = AtlasTexture()) _renderer->SetSharedMaterial(SharedMaterialFor("Sprites/Default", texture));
}

} // namespace lw
