// Skeletons and videos through the GL renderer: the creature drawn in the world matches the CPU drawing of
// the same pose, mirrors with flip X, draws in a canvas tinted by its graphic colour, and a video's pictures
// reach a UI image.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonRasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

class SkeletonRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (!SkeletonAtlas::Load("creature")) GTEST_SKIP() << "the creature atlas is not baked in this build";
    }
    SkeletonAnimation& Creature(const char* animation) {
        Object& o = engine->CreateObject("Creature");
        o.SetActive(false);
        auto& anim = o.AddComponent<SkeletonAnimation>();
        anim.skeletonDataAsset = "skeletons/creature";
        anim.animationName = animation;
        anim.loop = true;
        o.SetActive(true);
        return anim;
    }
    /// Mean difference per colour channel (0-255) of two images of the screen's size.
    static double Difference(const Bitmap& gl, const RasterImage& cpu) {
        double sum = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(gl.At(x, y)[c] - cpu.At(x, y)[c]);
        return sum / (WIDTH * HEIGHT * 3.0);
    }
    static bool Teal(const Bitmap& img, Vec3 screen) {
        const uint8_t* p = img.At(int(screen.x), HEIGHT - 1 - int(screen.y));
        return p[1] > p[0] + 40 && p[1] > 100;
    }
};

TEST_F(SkeletonRender, WorldCreatureMatchesTheCpuDrawingAndMirrors) {
    Camera& cam = MakeCamera("Cam", {0, 0.8f, -3});
    SkeletonAnimation& anim = Creature("walk-right");
    Frames(1);
    Bitmap gl = Screen();
    // The same pose on the CPU, with the camera's scale at the skeleton's plane.
    Vec3 origin = cam.WorldToScreenPoint({0, 0, 0});
    float ppu = cam.WorldToScreenPoint({1, 0, 0}).x - origin.x;
    RasterImage cpu(WIDTH, HEIGHT, Color::Black());
    RasterImage page = RasterImage::LoadPng(anim.GetSkeleton()->Atlas()->ImagePath());
    SkeletonRasterizer::Draw(anim.Mesh(), &page, cpu, {origin.x, HEIGHT - origin.y}, ppu);
    double diff = Difference(gl, cpu);
    EXPECT_LT(diff, 3.0) << "GL and CPU drawings of one pose agree";
    // A point of the head (clear of the eye) and its mirror image above the back, where there is nothing.
    Vec3 head = cam.WorldToScreenPoint({0.35f, 1.0f, 0}), mirrored = cam.WorldToScreenPoint({-0.35f, 1.0f, 0});
    EXPECT_TRUE(Teal(gl, head));
    EXPECT_FALSE(Teal(gl, mirrored));
    anim.SetFlipX(true);
    Frames(1);
    Bitmap flipped = Screen();
    EXPECT_TRUE(Teal(flipped, mirrored)) << "the head is on the left once flipped";
    EXPECT_FALSE(Teal(flipped, head));
}

TEST_F(SkeletonRender, CanvasCreatureIsTintedByItsGraphicColour) {
    MakeCamera("Clear"); // clears to black under the canvas every frame
    engine->System<RenderSystem>().SetScreenSize(WIDTH, HEIGHT);
    Object& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Object& o = engine->CreateObject("Title creature", &canvas.GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {400, 400};
    o.SetActive(false);
    auto& graphic = o.AddComponent<SkeletonGraphic>();
    graphic.skeletonDataAsset = "skeletons/creature";
    graphic.animationName = "walk-right";
    graphic.pixelsPerUnit = 400; // 1920x1080 reference on 320x180: a unit is 400 / 6 screen pixels
    o.SetActive(true);
    // Sums of red and green over a region of the screen.
    auto sums = [&](int x0, int y0, int x1, int y1) {
        Bitmap img = Screen();
        double r = 0, g = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                r += img.At(x, y)[0], g += img.At(x, y)[1];
        return std::pair{r, g};
    };
    Frames(1);
    // The skeleton's origin (between its feet) is the element's pivot, the screen's centre: the creature
    // stands on the middle line.
    auto [above, aboveGreen] = sums(0, 0, WIDTH, HEIGHT / 2);
    auto [below, belowGreen] = sums(0, HEIGHT / 2 + 4, WIDTH, HEIGHT);
    EXPECT_GT(aboveGreen, above * 1.3) << "teal fur";
    EXPECT_GT(aboveGreen, 255.0 * 2000) << "a creature-sized patch";
    EXPECT_LT(belowGreen, 255.0 * 10) << "nothing below its feet";
    graphic.color = Color(1, 1, 1, 0.5f);
    Frames(1);
    // Half alpha over black halves the colour, a little more where parts overlap (each part is blended).
    double share = sums(0, 0, WIDTH, HEIGHT / 2).second / aboveGreen;
    EXPECT_GT(share, 0.48);
    EXPECT_LT(share, 0.62);
}

TEST_F(SkeletonRender, VideoPicturesReachAUiImage) {
    auto video =
        std::filesystem::weakly_canonical(std::filesystem::path(LW_BUILD_ASSETS) / ".." / "testmedia" / "pattern.webm");
    ASSERT_TRUE(std::filesystem::exists(video));
    engine->System<RenderSystem>().SetScreenSize(WIDTH, HEIGHT);
    Object& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Object& o = engine->CreateObject("Video", &canvas.GetTransform());
    o.AddComponent<RectTransform>().Stretch();
    o.AddComponent<Image>();
    auto& player = o.AddComponent<VideoPlayer>();
    // Video files are found only in the resource roots; the test media folder is one for this test.
    Resources::SetRoots({LW_TEST_DATA, LW_BUILD_ASSETS, LW_SOURCE_ASSETS, video.parent_path().string()});
    player.file = "pattern.webm";
    player.audioOutput = false;
    player.Play();
    Frames(2);
    ASSERT_NE(player.Texture(), nullptr);
    EXPECT_EQ(player.Texture()->Width(), 160);
    // The full-screen image shows the picture: compare a few points with the decoded frame, scaled 2x.
    Bitmap img = Screen();
    const uint8_t* frame = player.CurrentFrame();
    int close = 0;
    for (int i = 0; i < 16; ++i) {
        int fx = 10 + i * 9, fy = 10 + (i * 37) % 100;
        const uint8_t* s = img.At(fx * 2 + 1, fy * 3 / 2);
        const uint8_t* f = frame + (fy * 160 + fx) * 4;
        close += std::abs(s[0] - f[0]) + std::abs(s[1] - f[1]) + std::abs(s[2] - f[2]) < 60;
    }
    EXPECT_GE(close, 12) << "the screen shows the decoded picture";
}

} // namespace
} // namespace lw::test
