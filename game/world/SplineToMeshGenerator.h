#pragma once
// SplineToMeshGenerator: the authoring description of a terrain strip (a Bezier outline, the sample count and
// the base height). The level assembler runs GenerateMesh when a level is built and stores the result in the
// scene; during play it does nothing by itself.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/BezierSpline.h"
#include "game/world/SplineMesh.h"

namespace lw {

class SplineToMeshGenerator final : public Component {
    LW_COMPONENT(SplineToMeshGenerator)
public:
    int samples = 40;
    float yBase = 15;
    Color color;
    bool yBaseIsOffset = false;
    bool uvProportional = false;
    BezierSpline spline;
    std::vector<Ref<SplineToMeshGenerator>> subMeshes;
    /// The curve points of the last generation (local space).
    std::vector<Vec3> points;

    void Reflect(Reflector& r) override;
    /// Builds the strip into the object's TerrainMesh (and MeshFilter) and its edge collider, then the sub-meshes.
    void GenerateMesh();
    void SetColor(Color c);
    void UpdateSubMeshes();
    /// Kept for the authoring interface; the width follows the spline.
    void SetSceneryWidth(float) {}
};

} // namespace lw
