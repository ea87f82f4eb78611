#pragma once
// MeshFilter: holds the mesh a MeshRenderer on the same object draws. Code that rebuilds geometry every
// step edits the mesh in place (Mesh::SetVertices or EditVertices + MarkChanged).

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace lw {

class MeshFilter final : public Component {
    LW_COMPONENT(MeshFilter)
public:
    /// The mesh, created empty on first use.
    Mesh& GetMesh();
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

} // namespace lw
