// The light map: the level is dark where no light falls, lights brighten the air around them, and solid
// terrain stays a dark silhouette even inside a light.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/LevelLayers.h"
#include "game/world/LightMapPasses.h"
#include "game/world/MeshLightCameraBehaviour.h"
#include "game/world/MeshLightSettings.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

TEST(LightMapSizeTest, HalfAndQuarterOfTheScreen) {
    EXPECT_EQ(LightMapSize::ForScreen(1920, 1080, 2).width, 960);
    EXPECT_EQ(LightMapSize::ForScreen(1920, 1080, 2).height, 540);
    EXPECT_EQ(LightMapSize::ForScreen(1920, 1080, 4).width, 480);
    EXPECT_EQ(LightMapSize::ForScreen(1920, 1080, 4).height, 270);
    EXPECT_EQ(LightMapSize::ForScreen(3, 3, 4).width, 1) << "never empty";
}

class LightMapTest : public RenderFixture {
protected:
    float Brightness(const Bitmap& img, int x, int y) {
        Color c = img.GetPixel(x, y);
        return (c.r + c.g + c.b) / 3;
    }
};

TEST_F(LightMapTest, DarkWithoutLightBrightNearALightAndTerrainStaysASilhouette) {
    // A pale backdrop filling the view, a block of terrain on the right, and one light on the left.
    MakeQuad("Backdrop", Color{0.8f, 0.8f, 0.8f, 1}, {0, 0, 5}, 30);
    SpriteRenderer& terrain = MakeQuad("Terrain", Color{0.8f, 0.8f, 0.8f, 1}, {5, 0, 0}, 4);
    terrain.GetObject().SetLayer(LevelLayers::LIGHT_OBSTACLE);
    SpriteRenderer& light = MakeQuad("Light", Color{1, 0.9f, 0.7f, 1}, {-4, 0, 0}, 5);
    light.GetObject().SetLayer(LevelLayers::LIGHT);
    light.SetSharedMaterial(SharedMaterialFor("Lanternwing/Light"));

    Camera& cam = MakeCamera("Main", {0, 0, -10});
    cam.cullingMask = ~(1u << LevelLayers::LIGHT);
    auto& settings = cam.GetObject().AddComponent<MeshLightSettings>();
    settings.FillColor = {0.15f, 0.15f, 0.15f, 1};
    cam.GetObject().SetActive(false);
    auto& lm = cam.GetObject().AddComponent<MeshLightCameraBehaviour>();
    lm._lightMask = 1 << LevelLayers::LIGHT;
    lm._silhouetteMask = 1 << LevelLayers::LIGHT_OBSTACLE;
    cam.GetObject().SetActive(true);
    Frames(3);
    Bitmap img = Screen();
    const int cy = HEIGHT / 2;
    float dark = Brightness(img, WIDTH / 2, HEIGHT - 10);  // open air far from the light
    float lit = Brightness(img, WIDTH / 2 - 64, cy);        // at the light, x = -4
    float silhouette = Brightness(img, WIDTH / 2 + 80, cy); // inside the terrain block, x = 5
    EXPECT_LT(dark, 0.3f) << "darkness: 2 x 0.15 x 0.8";
    EXPECT_GT(lit, dark * 2.5f) << "the light brightens the air";
    EXPECT_LT(silhouette, dark * 1.01f) << "terrain stays as dark as the unlit air";
    ASSERT_NE(lm.LightCamera(), nullptr);
    EXPECT_EQ(lm.LightCamera()->depth, 1);
    EXPECT_EQ(lm.SilhouetteCamera()->depth, -1);
    EXPECT_EQ(lm.BackCamera()->depth, 4);
    EXPECT_EQ(cam.depth, 3);
    EXPECT_EQ(lm.LightCamera()->backgroundColor, settings.FillColor);
    // Zooming the main camera zooms the whole chain.
    cam.fieldOfView = 40;
    Frames(1);
    EXPECT_FLOAT_EQ(lm.LightCamera()->fieldOfView, 40);
}

} // namespace
} // namespace lw::test
