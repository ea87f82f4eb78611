// The sample creature drawn on the CPU from the baked art atlas: the walk is really animated, walking left is
// the mirror of walking right, and the strip of frames is written as a PNG for review.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonRasterizer.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr int FRAME = 180;
constexpr float PPU = 90;
const Vec2 ORIGIN{FRAME / 2.0f, FRAME - 14.0f};
const Color BACKDROP{0.07f, 0.09f, 0.16f, 1};

class CreatureRaster : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        data = SkeletonData::Load("skeletons/creature");
        ASSERT_NE(data, nullptr);
        atlas = SkeletonAtlas::Load(data->AtlasName());
        if (!atlas) GTEST_SKIP() << "the creature atlas is not baked in this build";
        page = RasterImage::LoadPng(atlas->ImagePath());
        ASSERT_FALSE(page.Empty());
    }
    /// Poses the creature with animation at time and draws it into one frame.
    RasterImage Draw(const std::string& animation, float time, bool loop = true) {
        Skeleton skeleton(data, atlas);
        AnimationState state(data);
        state.SetAnimation(0, animation, loop)->SetTrackTime(time);
        return Draw(skeleton, state);
    }
    RasterImage Draw(Skeleton& skeleton, const AnimationState& state) {
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        SkeletonMesh mesh;
        skeleton.BuildMesh(mesh);
        RasterImage frame(FRAME, FRAME, BACKDROP);
        SkeletonRasterizer::Draw(mesh, &page, frame, ORIGIN, PPU);
        return frame;
    }
    static double Difference(const RasterImage& a, const RasterImage& b, bool mirrorB) {
        double sum = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                // Mirroring about the creature's origin: pixel centre x + 0.5 maps to 2 * origin - (x + 0.5).
                int bx = mirrorB ? static_cast<int>(2 * ORIGIN.x) - 1 - x : x;
                if (bx < 0 || bx >= b.width) continue;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(a.At(x, y)[c] - b.At(bx, y)[c]);
            }
        return sum / (a.width * a.height * 3.0);
    }

    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const SkeletonAtlas> atlas;
    RasterImage page;
};

TEST_F(CreatureRaster, WalkAnimatesMirrorsAndWritesTheStrip) {
    const int frames = 8;
    std::vector<RasterImage> right, left;
    for (int i = 0; i < frames; ++i) {
        right.push_back(Draw("walk-right", 0.1f * static_cast<float>(i)));
        left.push_back(Draw("walk-left", 0.1f * static_cast<float>(i)));
    }
    // The creature is drawn: mostly teal fur over a good part of the frame, the backdrop around it.
    double covered = 0, red = 0, green = 0;
    for (int y = 0; y < FRAME; ++y)
        for (int x = 0; x < FRAME; ++x) {
            const uint8_t* p = right[0].At(x, y);
            if (std::abs(p[2] - static_cast<int>(BACKDROP.b * 255 + 0.5f)) < 3 && p[0] < 30) continue;
            ++covered;
            red += p[0];
            green += p[1];
        }
    EXPECT_GT(covered / (FRAME * FRAME), 0.2);
    EXPECT_LT(covered / (FRAME * FRAME), 0.7);
    EXPECT_GT(green, red * 1.3) << "teal fur";
    for (int i = 1; i < frames; ++i)
        EXPECT_GT(Difference(right[i], right[i - 1], false), 0.3) << "frame " << i << " moves";
    EXPECT_LT(Difference(right[0], Draw("walk-right", 0.8f), false), 0.01) << "the cycle closes on itself";
    for (int i = 0; i < frames; ++i) {
        EXPECT_LT(Difference(left[i], right[i], true), 0.5) << "walk-left mirrors walk-right at frame " << i;
        EXPECT_GT(Difference(left[i], right[i], false), 2.0) << "and faces the other way";
    }

    // Second row: the patrol the squid robot runs, through the animation state: turn, walk back, turn again.
    std::vector<RasterImage> patrol;
    {
        Skeleton skeleton(data, atlas);
        AnimationState state(data);
        state.SetAnimation(0, "turn-right", false);
        state.AddAnimation(0, "walk-left", false, 0);
        state.AddAnimation(0, "turn-left", false, 0);
        for (int i = 0; i < frames; ++i) {
            patrol.push_back(Draw(skeleton, state));
            state.Update(0.2f);
        }
        EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "turn-left");
    }

    RasterImage strip(FRAME * frames, FRAME * 3, BACKDROP);
    for (int i = 0; i < frames; ++i) {
        strip.Blit(right[i], i * FRAME, 0);
        strip.Blit(left[i], i * FRAME, FRAME);
        strip.Blit(patrol[i], i * FRAME, FRAME * 2);
    }
    auto dir = std::filesystem::path(LW_BUILD_ASSETS).parent_path() / "test-output";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(strip.SavePng((dir / "creature-walk-strip.png").string()));
}

} // namespace
} // namespace lw::test
