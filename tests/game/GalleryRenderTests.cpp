// The gallery of creatures, props and light beams drawn by the real renderer and light map: the beams light
// the cave floor under them, the creatures' own lamps glow, and the whole frame matches the picture that was
// looked at when the gallery's look was settled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GuideView.h"
#include "game/world/FinalLightmapBlending.h"
#include "game/world/LightBeamFX.h"
#include "game/world/SkeletonOverrideMaterials.h"
#include "tests/golden/GoldenImage.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

class GalleryRenderTest : public RenderFixture {
protected:
    static float Brightness(const Bitmap& img, Vec2 screen, int half = 2) {
        float sum = 0;
        int n = 0;
        const int cx = static_cast<int>(screen.x), cy = img.Height() - 1 - static_cast<int>(screen.y);
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
                const uint8_t* p = img.At(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0f;
                ++n;
            }
        return n ? sum / static_cast<float>(n) : 0;
    }
};

TEST_F(GalleryRenderTest, BeamsAndCreaturesReadInTheDarkCave) {
    ASSERT_NE(engine->Scenes().LoadScene("Gallery"), nullptr);
    Frames(1);
    auto* guide = engine->FindObjectOfType<GuideView>();
    ASSERT_NE(guide, nullptr);
    guide->StartGuide(); // hovering in place, inside the mining robot's wake zone
    guide->Pause = true;
    Frames(150);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Bitmap img = Screen();
    if (const char* out = std::getenv("LW_GALLERY_RENDER_OUT")) img.SavePng(out);

    // Inside each beam, halfway down, the air is brighter than the same height between the beams.
    auto beams = engine->FindObjectsOfType<LightBeamFX>();
    ASSERT_EQ(beams.size(), 2u);
    const Vec2 between = camera->WorldToScreenPoint({13.6f, 1.0f, 0}).XY();
    for (LightBeamFX* beam : beams) {
        const Vec3 top = beam->GetTransform().Position();
        const Vec2 inside = camera->WorldToScreenPoint({top.x, top.y - 4.5f, 0}).XY();
        EXPECT_GT(Brightness(img, inside), Brightness(img, between) + 12)
            << beam->GetObject().Name() << " " << Brightness(img, inside) << " vs " << Brightness(img, between);
    }

    // The broken robot in front is drawn with the silhouette material instead of its atlas's own.
    auto* silhouette = engine->FindObjectOfType<SkeletonOverrideMaterials>();
    ASSERT_NE(silhouette, nullptr);
    auto& materials = silhouette->GetComponent<MeshRenderer>()->SharedMaterials();
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials[0]->GetShader()->Name(), "Lanternwing/Silhouette");
    EXPECT_NE(materials[0]->MainTexture(), nullptr) << "the override keeps the atlas page";

    GoldenResult golden = CompareWithGolden(img, "gallery", 14, 0.03);
    EXPECT_TRUE(golden.matches) << golden.message;

    // Closer, on the first half: the robot, the soft beam with the butterfly, the squid robot, the geyser.
    camera->GetTransform().SetPosition({8.6f, -1.2f, -7.5f});
    Frames(2);
    const Bitmap near = Screen();
    if (const char* out = std::getenv("LW_GALLERY_CLOSEUP_OUT")) near.SavePng(out);
    GoldenResult closeup = CompareWithGolden(near, "gallery_closeup", 14, 0.03);
    EXPECT_TRUE(closeup.matches) << closeup.message;
}

TEST_F(GalleryRenderTest, RendersAtTheScreenshotSize) {
    ASSERT_NE(engine->Scenes().LoadScene("Gallery"), nullptr);
    Frames(1);
    auto* guide = engine->FindObjectOfType<GuideView>();
    ASSERT_NE(guide, nullptr);
    guide->StartGuide();
    guide->Pause = true;
    Frames(150);
    // The same moment at 960x540, into a texture of its own (the test window stays small).
    engine->System<RenderSystem>().SetScreenSize(960, 540);
    auto target = RenderTexture::Create(960, 540, 24);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->SetTargetTexture(target);
    Frames(2);
    const Bitmap img = target->ReadPixels();
    ASSERT_EQ(img.Width(), 960);
    if (const char* dir = std::getenv("LW_SCREENSHOT_DIR")) img.SavePng(std::string(dir) + "/Gallery.png");
    // Lit beams and dark rock both present: a failed light map would leave the frame flat.
    float brightest = 0, darkest = 255;
    for (int y = 0; y < img.Height(); y += 9)
        for (int x = 0; x < img.Width(); x += 9) {
            const uint8_t* p = img.At(x, y);
            const float v = (p[0] + p[1] + p[2]) / 3.0f;
            brightest = std::max(brightest, v);
            darkest = std::min(darkest, v);
        }
    EXPECT_GT(brightest - darkest, 120) << brightest << " " << darkest;

    camera->GetTransform().SetPosition({8.6f, -1.2f, -7.5f});
    Frames(2);
    if (const char* dir = std::getenv("LW_SCREENSHOT_DIR"))
        target->ReadPixels().SavePng(std::string(dir) + "/Gallery_closeup.png");
}

TEST_F(GalleryRenderTest, OptionalLightMapBlendMultipliesTheClearedTargetBeforeTheCameraDraws) {
    ASSERT_NE(engine->Scenes().LoadScene("Gallery"), nullptr);
    Frames(2);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto& blend = camera->GetObject().AddComponent<FinalLightmapBlending>();
    Frames(2);
    ASSERT_NE(blend.Lightmap(), nullptr) << "found through the LightCamera child";
    ASSERT_NE(blend.BlendMaterial(), nullptr);
    EXPECT_EQ(blend.BlendMaterial()->GetShader()->Name(), FinalLightmapBlending::SHADER_NAME);
    EXPECT_EQ(blend.BlendMaterial()->GetShader()->RenderQueue(), 1000) << "drawn in the background queue";
}

} // namespace
} // namespace lw::test
