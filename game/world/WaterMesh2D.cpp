/*
 * Keeps a row of water columns moving and copies their heights into a strip mesh. CreateMesh must
 * run first: it lays out the columns and points and has UpdateMesh build the mesh. From then on
 * FixedUpdate runs Simulate, which moves the columns, writes their heights into the odd-numbered
 * points and calls UpdateMesh again to upload them. Without columns a step does nothing. The
 * closest-column lookups read the same points, so they follow the moving surface.
 */
#include "game/world/WaterMesh2D.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace lw {

LW_REGISTER_COMPONENT(WaterMesh2D);

void WaterMesh2D::WaterColumn::Reflect(Reflector& r) {
    r.Field("TargetHeight", TargetHeight);
    r.Field("Height", Height);
    r.Field("Speed", Speed);
}

// Only the tuning values are exposed here; columns, points and mesh are derived state that
// CreateMesh rebuilds.
void WaterMesh2D::Reflect(Reflector& r) {
    r.Field("useZDirection", useZDirection);
    r.Field("tension", tension);
    r.Field("dampening", dampening);
    r.Field("spread", spread);
    r.Field("coupling", coupling);
}

void WaterMesh2D::CreateMesh() {
    points.clear();
    columns.clear();
    const Transform* parent = GetTransform().Parent();
    // Without a parent, the object's own scale sets the width. The product is truncated: a scale
    // of 1.5 gives 7.5, so 7 columns.
    const float scaleX = parent ? parent->LocalScale().x : GetTransform().LocalScale().x;
    const int n = static_cast<int>(scaleX * SampleDensityX);
    // One column would make the division by n - 1 below a division by zero, and zero or negative
    // scales have nothing to draw. The lists are already empty here, so Simulate returns at once.
    if (n < 2) {
        Log::Error("[WaterMesh2D::CreateMesh] {0} is too narrow for a water surface ({1} columns)", GetObject().Name(),
                   n);
        return;
    }
    points.reserve(static_cast<size_t>(n) * 2);
    columns.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Spreads the columns evenly from -1 to 1 in local space, both ends included: with n = 5
        // the x values are -1, -0.5, 0, 0.5 and 1.
        const float x = static_cast<float>(i) * 2.0f / static_cast<float>(n - 1) - 1.0f;
        points.push_back(useZDirection ? Vec3{x, 1, -1} : Vec3{x, -1, 0});
        points.push_back({x, 1, 0});
        columns.push_back({});
    }
    _leftDeltas.assign(static_cast<size_t>(n), 0.0f);
    _rightDeltas.assign(static_cast<size_t>(n), 0.0f);
    // Dropping the mesh forces UpdateMesh into its building branch; otherwise the triangles of the
    // former column count would be kept for the new points.
    mesh.reset();
    if (auto* filter = GetComponent<MeshFilter>()) filter->SetMesh(nullptr);
    UpdateMesh();
}

void WaterMesh2D::UpdateMesh() {
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->name = "ProceduralMesh";
        if (auto* filter = GetComponent<MeshFilter>()) filter->SetMesh(mesh);
        mesh->SetVertices(points);
        const size_t pairs = points.size() / 2;
        std::vector<uint32_t> triangles;
        // The check for zero pairs keeps the unsigned subtraction from wrapping round. Three
        // columns give two quads, so 12 indices.
        triangles.reserve(pairs > 0 ? 6 * (pairs - 1) : 0);
        for (size_t k = 0; k + 1 < pairs; ++k) {
            const auto b = static_cast<uint32_t>(2 * k);
            // Two triangles per quad, sharing the edge b+1 to b+2 and wound the same way; for k =
            // 1 they are 2, 3, 4 and 4, 3, 5.
            triangles.insert(triangles.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
        mesh->SetTriangles(triangles);
        mesh->RecalculateBounds();
        std::vector<Vec2> uvs(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            uvs[i] = {(points[i].x + 1) * 0.5f, i % 2 == 1 ? 1.0f : 0.0f};
        mesh->SetUVs(uvs);
        return;
    }
    mesh->SetVertices(points);
    mesh->RecalculateBounds();
}

void WaterMesh2D::FixedUpdate() {
    Simulate();
}

void WaterMesh2D::Simulate() {
    const size_t n = columns.size();
    if (n == 0) return;
    for (auto& c : columns) {
        // Speed changes before height, so a step already moves by the new speed. With the default
        // values, a column at rest at height 0 with target 1 gets speed 0.025 and height 0.025.
        c.Speed += tension * (c.TargetHeight - c.Height) - dampening * c.Speed;
        c.Height += c.Speed;
    }
    _leftDeltas.assign(n, 0.0f);
    _rightDeltas.assign(n, 0.0f);
    for (int pass = 0; pass < coupling; ++pass) {
        // Heights stay fixed throughout this loop, so each difference in a pass is taken from the
        // same state, whatever the column order. Speeds change at once but move the columns only
        // in the next step.
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) {
                _leftDeltas[i] = spread * (columns[i].Height - columns[i - 1].Height);
                columns[i - 1].Speed += _leftDeltas[i];
            }
            if (i + 1 < n) {
                _rightDeltas[i] = spread * (columns[i].Height - columns[i + 1].Height);
                columns[i + 1].Speed += _rightDeltas[i];
            }
        }
        // Each pair exchanges equal and opposite amounts, so coupling keeps the sum of heights.
        // Heights 1.0 and 1.4 with spread 0.25 become 1.1 and 1.3 after one pass.
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) columns[i - 1].Height += _leftDeltas[i];
            if (i + 1 < n) columns[i + 1].Height += _rightDeltas[i];
        }
    }
    for (size_t k = 0; k < n && 2 * k + 1 < points.size(); ++k)
        points[2 * k + 1].y = columns[k].Height;
    UpdateMesh();
}

int WaterMesh2D::GetClosestColumnIndex(Vec3 position) const {
    int best = -1;
    float bestDistance = 0;
    const Transform& t = GetTransform();
    // Only odd indices are tops, and halving one gives its column: point 5 belongs to column 2.
    // Squared distances are enough for comparing.
    for (size_t i = 1; i < points.size(); i += 2) {
        const Vec3 d = t.TransformPoint(points[i]) - position;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i / 2);
            bestDistance = distance;
        }
    }
    return best;
}

// The reference points into columns, so it must not be kept across CreateMesh, which clears and
// refills them.
WaterMesh2D::WaterColumn& WaterMesh2D::GetClosestColumn(Vec3 position) {
    return columns[static_cast<size_t>(std::max(0, GetClosestColumnIndex(position)))];
}

} // namespace lw
