// One frame of a real level (w01_03, its scene alone) in windows of three shapes (4:3, 16:9, 21:9) and after
// the window was resized while the level ran: each against its looked-at golden, the view filled to every edge
// (no band of unpainted black where a camera or the light map stopped short of the window), and the light
// map's textures at half the drawable size, whatever shape the window has taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/core/CheckFramework.h"
#include "game/world/LightMapPasses.h"
#include "game/world/MeshLightCameraBehaviour.h"
#include "tests/golden/GoldenImage.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

class LevelAspectRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        // Every shape is drawn and read from the corner of the shared window's surface (made for the largest).
        OpenSharedWindow(SURFACE_WIDTH, SURFACE_HEIGHT);
        RenderFixture::SetUp();
        CheckFramework::soloRun = true;
    }
    void TearDown() override {
        CheckFramework::soloRun = false;
        window->SetSize(WIDTH, HEIGHT); // the window is shared by the render tests of this process
        RenderFixture::TearDown();
    }
    /// Runs frames with the guide flying on a steady press rhythm.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            Input::InjectSpace(i % 9 < 4);
            Frames(1);
        }
    }
    /// The light map and the silhouette of the last frame follow the drawable size.
    void ExpectLightMapsFollowTheScreen(const std::string& name) {
        auto* lm = engine->FindObjectOfType<MeshLightCameraBehaviour>();
        ASSERT_NE(lm, nullptr);
        ASSERT_TRUE(lm->Lightmap() && lm->Lightmap()->Texture());
        auto* sill = lm->SilhouetteCamera()->GetObject().GetComponent<CaptureLevelSilhouette>();
        ASSERT_TRUE(sill && sill->Texture());
        for (const auto& t : {lm->Lightmap()->Texture(), sill->Texture()}) {
            EXPECT_EQ(t->Width(), window->Width() / MeshLightCameraBehaviour::LightMapDivisor()) << name;
            EXPECT_EQ(t->Height(), window->Height() / MeshLightCameraBehaviour::LightMapDivisor()) << name;
        }
        ASSERT_TRUE(lm->AmbientTexture());
        EXPECT_EQ(lm->AmbientTexture()->Width(), window->Width() / 4) << name << ": the glow at a quarter";
        EXPECT_EQ(lm->AmbientTexture()->Height(), window->Height() / 4) << name;
    }
    static bool IsBlack(const uint8_t* p) { return p[0] + p[1] + p[2] == 0; }
    /// Checks the render against a golden and saves it when LW_ASPECT_RENDER_OUT names a folder.
    void Check(const std::string& name) {
        const Bitmap img = Screen();
        if (const char* dir = std::getenv("LW_ASPECT_RENDER_OUT")) img.SavePng(std::string(dir) + "/" + name + ".png");
        ASSERT_EQ(img.Width(), window->Width());
        // The dark fog reaches every edge: no border pixel is left at black, the colour of the window before
        // anything was drawn, as it would be where a camera's viewport or the light map stopped short.
        int black = 0;
        for (int x = 0; x < img.Width(); ++x)
            for (int y : {0, img.Height() - 1}) black += IsBlack(img.At(x, y));
        for (int y = 0; y < img.Height(); ++y)
            for (int x : {0, img.Width() - 1}) black += IsBlack(img.At(x, y));
        EXPECT_EQ(black, 0) << name << ": black pixels on the border";
        GoldenResult golden = CompareWithGolden(img, name, 12, 0.02);
        EXPECT_TRUE(golden.matches) << name << ": " << golden.message;
    }
};

TEST_F(LevelAspectRenderTest, TheLevelFillsEveryWindowShape) {
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& s : {Shape{"level_4x3", 320, 240}, Shape{"level_16x9", 480, 270}, Shape{"level_21x9", 560, 240}}) {
        SCOPED_TRACE(s.name);
        window->SetSize(s.width, s.height);
        ASSERT_EQ(window->Width(), s.width);
        ASSERT_EQ(window->Height(), s.height);
        ASSERT_NE(engine->Scenes().LoadScene("w01_03"), nullptr);
        Fly(200); // past the start glide
        Check(s.name);
        ExpectLightMapsFollowTheScreen(s.name);
    }
}

TEST_F(LevelAspectRenderTest, AResizeWhileTheLevelRunsRedrawsAtTheNewShape) {
    window->SetSize(480, 270);
    ASSERT_NE(engine->Scenes().LoadScene("w01_03"), nullptr);
    Fly(100);
    window->SetSize(320, 240);
    Fly(100);
    Check("level_resized_4x3");
    ExpectLightMapsFollowTheScreen("level_resized_4x3");
}

} // namespace
} // namespace lw::test
