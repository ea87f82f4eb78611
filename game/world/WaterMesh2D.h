#pragma once
// One water surface: a strip of columns across the parent's width whose tops follow a spring simulation, drawn
// as a strip mesh (two vertices per column: 2k the bottom, 2k+1 the top). The mesh's topology and texture
// coordinates are built once; every physics step only rewrites the top vertices' heights and the bounds.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class Mesh;

class WaterMesh2D final : public Component {
    LW_COMPONENT(WaterMesh2D)
public:
    /// Columns per unit of the parent's horizontal scale.
    static constexpr int SampleDensityX = 5;

    struct WaterColumn {
        /// Rest height.
        float TargetHeight = 1;
        /// Current height of the top vertex, in local units.
        float Height = 1;
        /// Change of height per physics step.
        float Speed = 0;
        void Reflect(Reflector& r);
    };

    /// Draw the surface as a horizontal sheet that recedes into depth instead of a vertical face.
    bool useZDirection = false;
    std::vector<WaterColumn> columns;
    /// Spring constant pulling each column to its rest height.
    float tension = 0.025f;
    /// Velocity damping per step.
    float dampening = 0.025f;
    /// Share of the height difference passed to a neighbour per coupling pass.
    float spread = 0.25f;
    /// Neighbour-coupling passes per physics step.
    int coupling = 8;
    /// Mesh vertices in this object's local space.
    std::vector<Vec3> points;
    std::shared_ptr<Mesh> mesh;

    void Reflect(Reflector& r) override;
    void FixedUpdate() override;

    /// Rebuilds columns, points and mesh from the parent's horizontal scale.
    void CreateMesh();
    /// Pushes points into the mesh (building the mesh the first time).
    void UpdateMesh();
    /// Advances the spring simulation by one physics step and updates the mesh.
    void Simulate();
    /// The column whose top vertex is nearest (in world space) to position; the leftmost wins a tie.
    WaterColumn& GetClosestColumn(Vec3 position);
    /// Index of that column; -1 when there are no columns.
    int GetClosestColumnIndex(Vec3 position) const;

private:
    // Kept between steps so the simulation does not allocate while it runs.
    std::vector<float> _leftDeltas;
    std::vector<float> _rightDeltas;
};

} // namespace lw
