/*
 * Creates the filter's mesh the first time GetMesh is called without one.
 */
#include "engine/render/MeshFilter.h"
#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(MeshFilter);

Mesh& MeshFilter::GetMesh() {
    if (!_mesh) _mesh = std::make_shared<Mesh>();
    return *_mesh;
}

} // namespace lw
