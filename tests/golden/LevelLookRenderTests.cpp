// How a real level reads on a small screen: the terrain's silhouette keeps a minimum contrast against the lit
// air around it (measured along the whole outline of a frame of w01_03), and the guide with a swarm of ten
// wisps shows as a creature with a trail of small distinct glows. LW_LOOK_RENDER_OUT=folder renders the frames
// at 960x540 and writes them there (the pictures of docs/screenshots); CI renders at 480x270.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/core/CheckFramework.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/SwarmView.h"
#include "game/world/LevelLayers.h"
#include "game/world/LightController.h"
#include "game/world/LightMapPasses.h"
#include "game/world/MeshLightCameraBehaviour.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

/// Relative luminance of an 8-bit sRGB pixel.
double Luminance(const uint8_t* p) {
    auto lin = [](uint8_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

struct OutlineContrast {
    int samples = 0;
    double lowest = 0; ///< the 5th percentile of the contrast ratios along the outline
    double median = 0;
};

/// Contrast ratios (brighter + 0.05) / (darker + 0.05) across the terrain's outline: wherever the silhouette
/// mask (1 air, 0 terrain, at mask resolution) turns from terrain to air within a step, the frame's luminance
/// two steps inside the terrain against two steps out in the air. The 5th percentile stands for the minimum,
/// so that a creature or a plant standing right on the outline does not decide the figure alone.
OutlineContrast MeasureOutlineContrast(const Bitmap& frame, const Bitmap& mask) {
    std::vector<double> ratios;
    const int mw = mask.Width(), mh = mask.Height();
    const double sx = static_cast<double>(frame.Width()) / mw, sy = static_cast<double>(frame.Height()) / mh;
    auto air = [&](int x, int y) { return mask.At(x, y)[0] > 230; };
    auto solid = [&](int x, int y) { return mask.At(x, y)[0] < 25; };
    auto lum = [&](int mx, int my) {
        int fx = std::clamp(static_cast<int>((mx + 0.5) * sx), 0, frame.Width() - 1);
        int fy = std::clamp(static_cast<int>((my + 0.5) * sy), 0, frame.Height() - 1);
        return Luminance(frame.At(fx, fy));
    };
    const int step = 3; // mask pixels: past the soft edge on both sides
    const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 2 * step; y < mh - 2 * step; ++y)
        for (int x = 2 * step; x < mw - 2 * step; ++x) {
            if (!solid(x, y)) continue;
            for (const auto& d : dirs) {
                // (x, y) lies just inside the terrain with open air `step` out in this direction.
                if (!air(x + d[0] * step, y + d[1] * step) || !solid(x - d[0] * step, y - d[1] * step)) continue;
                double inside = lum(x - d[0] * step, y - d[1] * step), outside = lum(x + d[0] * 2 * step, y + d[1] * 2 * step);
                if (!air(x + d[0] * 2 * step, y + d[1] * 2 * step)) continue;
                double hi = std::max(inside, outside), lo = std::min(inside, outside);
                ratios.push_back((hi + 0.05) / (lo + 0.05));
                break;
            }
        }
    OutlineContrast r;
    r.samples = static_cast<int>(ratios.size());
    if (ratios.empty()) return r;
    std::sort(ratios.begin(), ratios.end());
    r.lowest = ratios[ratios.size() / 20];
    r.median = ratios[ratios.size() / 2];
    return r;
}

class LevelLookRenderTest : public RenderFixture {
protected:
    static const char* OutDir() { return std::getenv("LW_LOOK_RENDER_OUT"); }
    void SetUp() override {
        OpenSharedWindow(OutDir() ? 960 : 480, OutDir() ? 540 : 270);
        RenderFixture::SetUp();
        CheckFramework::soloRun = true; // the level scene alone, as a designer opens it
    }
    void TearDown() override {
        CheckFramework::soloRun = false;
        window->SetSize(WIDTH, HEIGHT); // the window is shared by the render tests of this process
        RenderFixture::TearDown();
    }
    /// Loads a level scene and flies the guide into it for `frames` frames on a steady press rhythm.
    void FlyInto(const char* level, int frames, int swarm = 0) {
        ASSERT_NE(engine->Scenes().LoadScene(level), nullptr);
        for (int i = 0; i < frames; ++i) {
            if (i == 40 && swarm > 0)
                if (auto* s = engine->FindObjectOfType<SwarmView>()) s->SpawnInitialWisps(swarm);
            if (auto* light = engine->FindObjectOfType<LightController>(); light && i == 40) light->deductLight = false;
            Input::InjectSpace(i % 9 < 4);
            Frames(1);
        }
    }
    void Save(const Bitmap& img, const std::string& name) {
        if (const char* dir = OutDir()) img.SavePng(std::string(dir) + "/" + name + ".png");
    }
};

TEST_F(LevelLookRenderTest, TerrainKeepsItsContrastAgainstTheLitAir) {
    FlyInto("w01_03", 240);
    const Bitmap frame = Screen();
    auto* lm = engine->FindObjectOfType<MeshLightCameraBehaviour>();
    ASSERT_NE(lm, nullptr);
    auto* sill = lm->SilhouetteCamera()->GetObject().GetComponent<CaptureLevelSilhouette>();
    ASSERT_NE(sill, nullptr);
    ASSERT_TRUE(sill->Texture());
    const Bitmap mask = sill->Texture()->ReadPixels();
    Save(frame, "contrast_w01_03");
    OutlineContrast c = MeasureOutlineContrast(frame, mask);
    std::printf("outline contrast of w01_03 at %dx%d: lowest %.2f:1, median %.2f:1 over %d points\n", frame.Width(),
                frame.Height(), c.lowest, c.median, c.samples);
    ASSERT_GT(c.samples, 200) << "the frame shows terrain with open air below it";
    // Unlit air stays dark, but never so dark that the outline melts into it (the darkness was 1.07:1 here
    // while the background drew over the terrain and the darkness colour was deeper).
    EXPECT_GE(c.lowest, 1.25);
    EXPECT_GE(c.median, 1.6);
}

TEST_F(LevelLookRenderTest, TheGuideWithASwarmOfTen) {
    FlyInto("w01_03", 300, 10);
    Save(Screen(), "swarm-10");
    auto* guide = engine->FindObjectOfType<GuideView>();
    ASSERT_NE(guide, nullptr);
    auto* swarm = engine->FindObjectOfType<SwarmView>();
    ASSERT_NE(swarm, nullptr);
    // The guide's body and face go through the back camera, after the light and the glow are composited, so
    // its own light never washes out its face; the main camera leaves them out.
    auto* lm = engine->FindObjectOfType<MeshLightCameraBehaviour>();
    ASSERT_NE(lm, nullptr);
    Transform* eye = guide->GetTransform().Find("Body/Eye");
    ASSERT_NE(eye, nullptr);
    const uint32_t bit = 1u << eye->GetObject().Layer();
    EXPECT_EQ(eye->GetObject().Layer(), LevelLayers::GUIDE_FRONT);
    EXPECT_NE(lm->BackCamera()->cullingMask & bit, 0u);
    EXPECT_EQ(Camera::Main()->cullingMask & bit, 0u);
}

} // namespace
} // namespace lw::test
