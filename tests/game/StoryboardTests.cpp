// The films' storyboard tracks: positions pass through their keys and hold outside them, values ease between
// keys, and a track on a storyboard object drives its sprites' opacity, its size and the light map's fill.

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/behaviours/StoryboardTrack.h"
#include "game/world/MeshLightSettings.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

TEST(StoryboardTrack, PathPassesThroughItsKeysAndHoldsOutsideThem) {
    const std::vector<Vec3> path{{0, 0, 0}, {2, 4, 1}, {4, 4, -1}, {6, 0, 0}};
    const struct {
        double t;
        Vec2 at;
    } cases[] = {{-1, {0, 0}}, {0, {0, 0}}, {2, {4, 1}}, {4, {4, -1}}, {6, {0, 0}}, {9, {0, 0}}};
    for (const auto& c : cases) {
        const Vec2 p = StoryboardTrack::PathAt(path, c.t);
        EXPECT_NEAR(p.x, c.at.x, 1e-5) << "t=" << c.t;
        EXPECT_NEAR(p.y, c.at.y, 1e-5) << "t=" << c.t;
    }
    // Between keys the curve swings through smoothly (a Catmull-Rom arc over the top), never a corner.
    const Vec2 mid = StoryboardTrack::PathAt(path, 3);
    EXPECT_NEAR(mid.x, 4.5, 0.01);
    EXPECT_NEAR(mid.y, 0, 0.01);
    EXPECT_GT(StoryboardTrack::PathAt(path, 1).x, 1.5f);
    EXPECT_EQ(StoryboardTrack::PathAt({}, 3).x, 0);
}

TEST(StoryboardTrack, ValuesEaseBetweenKeys) {
    const std::vector<Vec2> keys{{1, 0}, {3, 1}};
    EXPECT_FLOAT_EQ(StoryboardTrack::ValueAt(keys, 0, 7), 0);
    EXPECT_FLOAT_EQ(StoryboardTrack::ValueAt(keys, 2, 7), 0.5f);
    EXPECT_LT(StoryboardTrack::ValueAt(keys, 1.5, 7), 0.25f) << "eased in, not linear";
    EXPECT_FLOAT_EQ(StoryboardTrack::ValueAt(keys, 5, 7), 1);
    EXPECT_FLOAT_EQ(StoryboardTrack::ValueAt({}, 5, 7), 7) << "no keys: the fallback";
}

class StoryboardSceneTest : public EngineFixture {};

TEST_F(StoryboardSceneTest, ATrackMovesFadesSizesAndDimsOnTheScenesClock) {
    NewScene();
    Object& o = engine->CreateObject("Wisp");
    o.GetTransform().SetLocalPosition({0, 0, 3});
    o.GetTransform().SetLocalScale({2, 2, 1});
    auto& sprite = engine->CreateObject("Glow", &o.GetTransform()).AddComponent<SpriteRenderer>();
    sprite.color.a = 0.8f;
    auto& light = o.AddComponent<MeshLightSettings>();
    light.FillColor = {0.2f, 0.4f, 0.6f, 1};
    auto& track = o.AddComponent<StoryboardTrack>();
    track.path = {{0, 0, 0}, {2, 10, 2}};
    track.fade = {{0, 1}, {2, 0}};
    track.size = {{0, 1}, {2, 0.5f}};
    track.dim = {{0, 1}, {2, 0.5f}};
    Frames(1, 0.0);
    Frames(60, 1.0 / 30); // two seconds
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 10, 0.05);
    EXPECT_NEAR(o.GetTransform().LocalPosition().y, 2, 0.05);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().z, 3) << "depth stays where the scene put it";
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1, 0.01);
    EXPECT_NEAR(sprite.color.a, 0, 0.01);
    EXPECT_NEAR(light.FillColor.b, 0.3f, 0.01);
    track.Seek(1);
    EXPECT_NEAR(sprite.color.a, 0.4f, 0.01) << "half the authored opacity halfway";
}

} // namespace
} // namespace lw::test
