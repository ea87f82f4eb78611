// The transition cover, drawn: fully up it hides the screen in night blue with its small creature in the
// bottom-right corner; gone, it leaves the screen alone.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "game/ui/UITransitionView.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

using CoverRenderTest = RenderFixture;

float Spread(const Bitmap& img, int x0, int y0, int x1, int y1) {
    float lo = 1, hi = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color c = img.GetPixel(x, y);
            float v = (c.r + c.g + c.b) / 3;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return hi - lo;
}

TEST_F(CoverRenderTest, FullyUpItIsNightBlueWithTheCreature) {
    ASSERT_NE(engine->Scenes().LoadScene("02_PersistentUI", LoadSceneMode::Additive), nullptr);
    MakeQuad("Bright", Color{1, 1, 1, 1}, {0, 0, 0}, 40);
    MakeCamera("Cam");
    auto* view = engine->FindObjectOfType<UITransitionView>(true);
    ASSERT_NE(view, nullptr);
    Frames(2);
    EXPECT_TRUE(PixelNear(Screen(), WIDTH / 2, HEIGHT / 2, Color::White())) << "hidden cover draws nothing";
    view->Show();
    Frames(45); // the fade takes 0.5 s
    Bitmap img = Screen();
    EXPECT_TRUE(PixelNear(img, WIDTH / 4, HEIGHT / 2, Color{0.043f, 0.071f, 0.133f, 1}, 8));
    EXPECT_GT(Spread(img, WIDTH * 3 / 4, HEIGHT / 2, WIDTH, HEIGHT), 0.2f) << "the creature shows in its corner";
    if (const char* out = std::getenv("LW_COVER_OUT")) img.SavePng(out);
}

} // namespace
} // namespace lw::test
