// The test level drawn by the real renderer and light map: the dark level is lit around the guide and around
// the waiting wisps, and the guide's body is drawn over its glow.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/GuideView.h"
#include "tests/golden/GoldenImage.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

class LevelRenderTest : public RenderFixture {
protected:
    /// Mean brightness (0-255) of a square of pixels around a screen point (origin bottom-left).
    static float Brightness(const Bitmap& img, Vec2 screen, int half = 3) {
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

TEST_F(LevelRenderTest, TheGuideAndTheWaitingWispsLightUpTheDarkLevel) {
    ASSERT_NE(engine->Scenes().LoadScene("TestLevel"), nullptr);
    Frames(200); // past the start glide
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* guide = engine->FindObjectOfType<GuideView>();
    const Bitmap img = Screen();
    if (const char* out = std::getenv("LW_LEVEL_RENDER_OUT")) img.SavePng(out);

    const Vec2 g = camera->WorldToScreenPoint(guide->GetTransform().Position()).XY();
    const Vec2 dark = camera->WorldToScreenPoint({10, -2.5f, 0}).XY(); // a corner of floor far from any light
    EXPECT_GT(Brightness(img, g + Vec2{0, 22}), Brightness(img, dark) + 25)
        << "glow above the guide " << Brightness(img, g + Vec2{0, 22}) << " dark " << Brightness(img, dark);

    // The first wisp waits 12 units ahead, in view, with its own light.
    CollectableWisp* first = nullptr;
    for (auto* w : engine->FindObjectsOfType<CollectableWisp>())
        if (w->id == "n01") first = w;
    ASSERT_NE(first, nullptr);
    const Vec2 w = camera->WorldToScreenPoint(first->GetTransform().Position()).XY();
    ASSERT_GT(w.x, 0);
    ASSERT_LT(w.x, img.Width());
    EXPECT_GT(Brightness(img, w, 1), Brightness(img, dark) + 25)
        << "wisp " << Brightness(img, w, 1) << " dark " << Brightness(img, dark);

    // The whole picture, against the one looked at when the light look was settled.
    GoldenResult golden = CompareWithGolden(img, "lit_test_level", 12, 0.02);
    EXPECT_TRUE(golden.matches) << golden.message;
}

} // namespace
} // namespace lw::test
