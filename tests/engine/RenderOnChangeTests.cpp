// Render on change on the real GL pipeline: a frame that would draw what the last one drew is skipped and
// the last picture stays; every kind of change (objects, renderers, materials, global values, texture
// pixels, cameras, UI) brings the drawing back, and a shader that reads the clock keeps it drawing.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

using RenderOnChangeTests = RenderFixture;

// Runs the engine a few frames at a time and asks RenderSystem after each step whether the last
// frame was drawn or skipped. The tests build a camera and something visible, switch render on
// change on, and then alter one thing before the next frame. LastFrameDrawn() and
// SecondsUntilDue() describe the frame that has just run, so they are read before the next Frames
// call. The first two tests separate real changes from rest; the third adds the idle time and the
// resting rate, which hold back frames that only the clock asks for.
const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1};
constexpr int CX = RenderFixture::WIDTH / 2, CY = RenderFixture::HEIGHT / 2;

// The colour depends on _Time alone: at _Time.y = 2.25 the red channel is 0.25. No object,
// material or global value has to change for the next picture to differ.
const char* TIMED = R"(#property _MainTex texture white
#blend off
#ztest Always
#vertex
uniform mat4 u_MatrixVP;
in vec3 a_position;
void main() { gl_Position = u_MatrixVP * vec4(a_position, 1.0); }
#fragment
uniform vec4 _Time;
out vec4 fragColor;
void main() { fragColor = vec4(fract(_Time.y), 0.0, 0.0, 1.0); }
)";

TEST_F(RenderOnChangeTests, AStillFrameIsSkippedAndEveryKindOfChangeDrawsAgain) {
    SpriteRenderer& quad = MakeQuad("Quad", RED, {0, 0, 0}, 2);
    Camera& cam = MakeCamera("Cam");
    auto& rs = engine->System<RenderSystem>();
    rs.SetRenderOnChange(true);
    Frames(1);
    ASSERT_TRUE(rs.LastFrameDrawn());
    // The first frames make what they draw with (default textures, programs): then the picture settles.
    Frames(2);
    // The frame under test runs apart from the settling ones, because only the latest frame's
    // verdict can be read.
    Frames(1);
    EXPECT_FALSE(rs.LastFrameDrawn()) << "nothing changed";
    EXPECT_TRUE(PixelNear(Screen(), CX, CY, RED)) << "the last picture stays";

    // No renderer or material here is given this texture, so its case expects a redraw from the
    // pixel upload alone.
    auto texture = Texture2D::Create(Bitmap(4, 4, {1, 1, 1, 1}));
    auto material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    // The cases run in order on one scene, each starting from what the previous ones left. The
    // material is put on the quad before its value changes, and each "again" case needs the case
    // above it to have set the same value. Invalidate() comes after the quad is disabled, so that
    // redraw owes nothing to the quad.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    } cases[] = {
        {"object moved", [&] { quad.GetTransform().SetPosition({0.5f, 0, 0}); }, true},
        {"renderer colour", [&] { quad.color = GREEN; }, true},
        {"renderer material", [&] { quad.SetSharedMaterial(material); }, true},
        {"material value", [&] { material->SetColor("_Color", {1, 1, 1, 0.5f}); }, true},
        {"the same material value again", [&] { material->SetColor("_Color", {1, 1, 1, 0.5f}); }, false},
        {"global value", [] { Shader::SetGlobalFloat("_TestValue", 2); }, true},
        {"the same global value again", [] { Shader::SetGlobalFloat("_TestValue", 2); }, false},
        {"texture pixels", [&] { texture->UpdateRegion(0, 0, Bitmap(1, 1, {0, 0, 0, 1})); }, true},
        {"camera moved", [&] { cam.GetTransform().SetPosition({0.2f, 0, -10}); }, true},
        {"camera background", [&] { cam.backgroundColor = {0, 0, 0.5f, 1}; }, true},
        {"renderer disabled", [&] { quad.SetEnabled(false); }, true},
        {"window exposed", [&] { rs.Invalidate(); }, true},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        c.change();
        Frames(1);
        EXPECT_EQ(rs.LastFrameDrawn(), c.draws) << c.what;
        // A second frame without a change shows that the change was used up by one drawing and
        // does not keep the screen busy.
        Frames(1);
        EXPECT_FALSE(rs.LastFrameDrawn()) << "at rest again after: " << c.what;
    }
    // Globals are set through static calls, not on this engine, so _TestValue is dropped here to
    // keep it out of later tests.
    Shader::ClearGlobals();
}

TEST_F(RenderOnChangeTests, UiChangesAndClockDrivenShadersDraw) {
    MakeCamera("Cam");
    Object& canvasObject = engine->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    Object& imageObject = engine->CreateObject("Image", &canvasObject.GetTransform());
    auto& rect = imageObject.AddComponent<RectTransform>();
    rect.sizeDelta = {40, 40};
    auto& image = imageObject.AddComponent<Image>();
    image.color = RED;
    auto& rs = engine->System<RenderSystem>();
    rs.SetRenderOnChange(true);
    Frames(3);
    EXPECT_FALSE(rs.LastFrameDrawn());
    image.color = GREEN;
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn()) << "a UI colour change";
    EXPECT_TRUE(PixelNear(Screen(), CX, CY, GREEN));
    rect.anchoredPosition = {10, 0};
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn()) << "a UI element moved";
    Frames(1);
    EXPECT_FALSE(rs.LastFrameDrawn());

    // A shader that reads the clock animates by itself: every frame is drawn.
    SpriteRenderer& quad = MakeQuad("Timed", RED, {0, 0, 0}, 2);
    quad.SetSharedMaterial(std::make_shared<Material>(Shader::Create("Test/Timed", TIMED)));
    // Making the quad and its shader could explain the first drawn frame, but not the second and
    // third, where nothing is touched.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(rs.LastFrameDrawn()) << "frame " << i;
    }
}

TEST_F(RenderOnChangeTests, ARestingScreenDrawsItsAnimationAtItsLowerRateOnlyWhileThePlayerIsIdle) {
    MakeCamera("Cam");
    SpriteRenderer& quad = MakeQuad("Timed", RED, {0, 0, 0}, 2);
    quad.SetSharedMaterial(std::make_shared<Material>(Shader::Create("Test/Timed", TIMED)));
    auto& rs = engine->System<RenderSystem>();
    rs.SetRenderOnChange(true);
    // Five frames a second gives a slot of 1 / 5 = 0.2 s; the 0 means no entrance period at full
    // rate.
    rs.SetRestingFrameRate(5, 0);
    rs.SetPlayerIdleSeconds(1);
    Frames(2);
    EXPECT_TRUE(rs.LastFrameDrawn()) << "a player at play sees every frame";
    rs.SetPlayerIdleSeconds(RenderSystem::RESTING_AFTER_SECONDS);
    Frames(1);
    EXPECT_FALSE(rs.LastFrameDrawn()) << "idle: the next animated frame waits for its slot";
    // The wait can be at most the 0.2 s slot; the lower bound leaves up to 0.15 s for time already
    // gone since the last drawing.
    EXPECT_GT(rs.SecondsUntilDue(), 0.05);
    EXPECT_LE(rs.SecondsUntilDue(), 0.2);
    // Slots follow real time, so the test truly sleeps, 20 ms longer than the slot.
    std::this_thread::sleep_for(std::chrono::milliseconds(220));
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn()) << "drawn once its slot has come";
    EXPECT_EQ(rs.SecondsUntilDue(), 0);
    rs.SetPlayerIdleSeconds(RenderSystem::DEEP_REST_AFTER_SECONDS);
    Frames(1);
    EXPECT_FALSE(rs.LastFrameDrawn());
    // A sixth of 5 per second is one frame in 1.2 s, so more than 1.0 s must still be left.
    EXPECT_GT(rs.SecondsUntilDue(), 1.0) << "left alone for long: a sixth of the rate";
    rs.Invalidate();
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn()) << "an exposed window (or a screenshot) is drawn at once";
    rs.SetPlayerIdleSeconds(0);
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn()) << "input brings the full rate back at once";
    // A screen still making its entrance keeps the full rate, and one that asks for none never waits.
    rs.SetRestingFrameRate(5, 60);
    // Idle time is at its deepest here, so only the 60 s entrance period can explain the full
    // rate.
    rs.SetPlayerIdleSeconds(RenderSystem::DEEP_REST_AFTER_SECONDS);
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn());
    rs.SetRestingFrameRate(0);
    Frames(1);
    EXPECT_TRUE(rs.LastFrameDrawn());
    // A still picture is not drawn whatever the rate.
    quad.SetEnabled(false);
    // Disabling the quad is itself a change and draws once; the extra frame lets that pass before
    // the check.
    Frames(2);
    Frames(1);
    EXPECT_FALSE(rs.LastFrameDrawn());
}

} // namespace
} // namespace lw::test
