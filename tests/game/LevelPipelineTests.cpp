// Level data generation: terrain meshes under Bezier curves and the depth placement of background art.

#include <gtest/gtest.h>

#include "game/world/BackgroundPlacement.h"
#include "game/world/SplineMesh.h"

namespace lw::test {
namespace {

TEST(SplineMeshTest, StripUnderTheCurveWithBaseVerticesFirst) {
    BezierSpline s = BezierSpline::Through({{0, 2}, {10, 4}, {20, 1}});
    SplineMeshSettings settings;
    settings.samples = 40;
    settings.yBase = 3;
    settings.yBaseIsOffset = true;
    SplineMeshData d = GenerateSplineMesh(s, settings);
    ASSERT_EQ(d.vertices.size(), 80u);
    EXPECT_EQ(d.triangles.size(), 234u);
    EXPECT_FLOAT_EQ(d.baseHeight, 1 - 3) << "offset below the lowest anchor";
    EXPECT_EQ(d.vertices[0], Vec3(0, -2, 0));
    EXPECT_EQ(d.vertices[1], Vec3(0, 2, 0)) << "the curve starts at the first anchor";
    EXPECT_NEAR(d.vertices[79].x, 20, 1e-4);
    EXPECT_NEAR(d.vertices[79].y, 1, 1e-4);
    EXPECT_EQ(d.edge.size(), 40u);
    EXPECT_EQ((std::vector<uint32_t>(d.triangles.begin(), d.triangles.begin() + 6)),
              (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_FLOAT_EQ(d.uv[0].y, 0);
    EXPECT_FLOAT_EQ(d.uv[1].y, 1);
    EXPECT_FLOAT_EQ(d.uv[79].x, 1);
    // The curve passes through the middle anchor.
    EXPECT_NEAR(s.GetPoint(0.5f).y, 4, 1e-4);
}

TEST(SplineMeshTest, AbsoluteBaseAndProportionalUvs) {
    BezierSpline s = BezierSpline::Through({{5, 0}, {9, 2}});
    SplineMeshSettings settings;
    settings.samples = 2;
    settings.yBase = -6;
    settings.uvProportional = true;
    SplineMeshData d = GenerateSplineMesh(s, settings);
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(d.baseHeight, -6);
    EXPECT_EQ(d.uv[3], Vec2(4, 8)) << "uv in world units from the left edge and the base";
    EXPECT_TRUE(GenerateSplineMesh(BezierSpline{}, settings).vertices.empty());
}

TEST(BackgroundPlacementTest, DepthTintAndOrder) {
    struct Case {
        float amount;
        float z;
        float red;
        int order;
    };
    Color fog{0.2f, 0.4f, 0.6f, 1};
    // zMin 2, zMax 20, colour start 0.5: the nearest element is already half way to the fog colour.
    for (Case c : {Case{0, 2, 0.6f, 180}, Case{0.5f, 11, 0.4f, 90}, Case{1, 20, 0.2f, 0}}) {
        BackgroundPlacement p = PlaceBackgroundElement(c.amount, 2, 20, fog, 0.5f);
        EXPECT_FLOAT_EQ(p.z, c.z) << c.amount;
        EXPECT_NEAR(p.tint.r, c.red, 1e-5) << c.amount;
        EXPECT_FLOAT_EQ(p.tint.a, 1);
        EXPECT_EQ(p.sortingOrder, c.order) << c.amount;
    }
}

} // namespace
} // namespace lw::test
