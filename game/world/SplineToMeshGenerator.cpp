/*
 * Bakes the spline settings into the object's TerrainMesh, adding that component when it is
 * absent, and then has the linked generators do the same. GenerateMesh copies the generated
 * arrays, applies them, and refreshes the stored points and any EdgeCollider2D before it moves on
 * to the sub-meshes. SetColor repaints the baked vertices without building the geometry again.
 */
#include "game/world/SplineToMeshGenerator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/world/TerrainMesh.h"

namespace lw {

LW_REGISTER_COMPONENT(SplineToMeshGenerator);

void SplineToMeshGenerator::Reflect(Reflector& r) {
    r.Field("samples", samples);
    r.Field("yBase", yBase);
    r.Field("color", color);
    r.Field("yBaseIsOffset", yBaseIsOffset);
    r.Field("uvProportional", uvProportional);
    r.Field("spline", spline);
    r.Field("subMeshes", subMeshes);
}

void SplineToMeshGenerator::GenerateMesh() {
    SplineMeshSettings s{samples, yBase, yBaseIsOffset, uvProportional, color};
    SplineMeshData d = GenerateSplineMesh(spline, s);
    auto* mesh = GetObject().GetComponent<TerrainMesh>();
    if (!mesh) mesh = &GetObject().AddComponent<TerrainMesh>();
    mesh->vertices = d.vertices;
    mesh->uv = d.uv;
    mesh->colors = d.colors;
    // TerrainMesh keeps signed indices while the generator yields unsigned ones, so they are
    // converted one by one.
    mesh->triangles.assign(d.triangles.begin(), d.triangles.end());
    mesh->Apply();
    points.clear();
    for (Vec2 e : d.edge) points.push_back(Vec3(e));
    if (auto* edge = GetObject().GetComponent<EdgeCollider2D>()) edge->SetPoints(d.edge);
    UpdateSubMeshes();
}

void SplineToMeshGenerator::SetColor(Color c) {
    color = c;
    if (auto* mesh = GetObject().GetComponent<TerrainMesh>()) {
        // The soft fringe's clear far side stays clear.
        mesh->colors.resize(mesh->vertices.size(), c);
        for (Color& v : mesh->colors) v = v.a > 0 ? c : Color{0, 0, 0, 0};
        mesh->Apply();
    }
}

void SplineToMeshGenerator::UpdateSubMeshes() {
    // Only a direct link to itself is skipped, so links between generators must not form a loop.
    for (auto& sub : subMeshes)
        if (SplineToMeshGenerator* g = sub.Get(); g && g != this) g->GenerateMesh();
}

} // namespace lw
