// The golden test scene: sprites of an atlas, a procedural mesh with vertex colours, particles from a
// fixed seed, world text and a UI canvas with a masked panel, compared with its checked-in picture.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/golden/GoldenImage.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

using RenderGoldenTests = RenderFixture;

void BuildScene(RenderFixture& f, Engine& engine) {
    // Terrain: a filled band under a sine curve, dark at the bottom and teal along the top.
    Object& hill = engine.CreateObject("Hill");
    auto& filter = hill.AddComponent<MeshFilter>();
    auto& mr = hill.AddComponent<MeshRenderer>();
    mr.SetSortingLayerName("Midground");
    Mesh& mesh = filter.GetMesh();
    std::vector<Vec3> v;
    std::vector<Color> c;
    std::vector<uint32_t> t;
    const int N = 32;
    for (int i = 0; i <= N; ++i) {
        float x = -14 + 28.0f * i / N;
        v.push_back({x, -5, 0});
        v.push_back({x, -2.5f + 0.8f * std::sin(x * 0.9f), 0});
        c.push_back({0.02f, 0.03f, 0.06f, 1});
        c.push_back({0.1f, 0.45f, 0.5f, 1});
        if (i < N) {
            uint32_t a = static_cast<uint32_t>(i * 2);
            t.insert(t.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    }
    mesh.SetVertices(v);
    mesh.SetColors(c);
    mesh.SetTriangles(t);

    // Sprites from the test atlas in two sorting layers; the blue one is flipped and tinted.
    const char* cells[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        Object& o = engine.CreateObject("Sprite");
        o.GetTransform().SetPosition({-6.0f + 2.5f * i, 1.5f, 0});
        o.GetTransform().SetRotation({0, 0, 15.0f * i});
        o.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.SetSprite(f.AtlasSpritePublic(cells[i]));
        sr.SetSortingLayerName(i == 1 ? "Foreground" : "Background");
        sr.color = i == 2 ? Color{1, 1, 1, 0.6f} : Color::White();
    }

    // Particles from a fixed seed, simulated for a fixed time.
    Random::SetSeed(1234);
    Object& fx = engine.CreateObject("Sparks");
    fx.GetTransform().SetPosition({4, -1.5f, 0});
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape = ParticleShape::Cone;
    ps.angle = 30;
    ps.radius = 0.3f;
    ps.startSpeed = 3;
    ps.startSize = 0.6f;
    ps.startLifetime = 1.5f;
    ps.gravityModifier = 0.3f;
    ps.startColor = {1, 0.85f, 0.4f, 1};
    ps.colorOverLifetimeEnabled = true;
    ps.colorOverLifetime = Gradient::Of({1, 1, 1, 1}, {1, 0.3f, 0.1f, 0});
    ps.SetSortingLayerName("Foreground");
    ps.rateOverTime = 40;
    ps.Play();
    for (int i = 0; i < 60; ++i)
        ps.Simulate(1.0f / 60);
    ps.Stop();

    // World text.
    Object& label = engine.CreateObject("Label");
    label.GetTransform().SetPosition({0, 4, 0});
    auto& tm = label.AddComponent<TextMesh>();
    tm.text = "Lanternwing";
    tm.fontSize = 48;
    tm.characterSize = 1.4f;
    tm.color = {1, 0.95f, 0.7f, 1};
    tm.SetSortingLayerName("Foreground");

    // UI: a half-transparent panel in the top-right corner with a masked, overflowing bar and a label.
    Object& canvasObj = engine.CreateObject("Canvas");
    canvasObj.AddComponent<RectTransform>();
    canvasObj.AddComponent<Canvas>();
    Object& panel = engine.CreateObject("Panel", &canvasObj.GetTransform());
    auto& prt = panel.AddComponent<RectTransform>();
    prt.anchorMin = prt.anchorMax = {1, 1};
    prt.pivot = {1, 1};
    prt.anchoredPosition = {-40, -40};
    prt.sizeDelta = {520, 200};
    auto& pimg = panel.AddComponent<Image>();
    pimg.color = {0.1f, 0.1f, 0.3f, 1};
    panel.AddComponent<CanvasGroup>().alpha = 0.85f;
    panel.AddComponent<Mask>();
    Object& bar = engine.CreateObject("Bar", &panel.GetTransform());
    auto& brt = bar.AddComponent<RectTransform>();
    brt.anchoredPosition = {200, -50};
    brt.sizeDelta = {500, 40};
    bar.AddComponent<Image>().color = {0.9f, 0.6f, 0.1f, 1};
    Object& text = engine.CreateObject("Title", &panel.GetTransform());
    auto& trt = text.AddComponent<RectTransform>();
    trt.Stretch();
    trt.sizeDelta = {-40, -40};
    auto& ui = text.AddComponent<Text>();
    ui.text = "Welt 1 · 暮光森林";
    ui.language = "zh";
    ui.fontSize = 56;
    ui.alignment = TextAnchor::UpperCenter;
}

TEST_F(RenderGoldenTests, TestSceneMatchesItsGolden) {
    BuildScene(*this, *engine);
    Camera& cam = MakeCamera("Main", {0, 0, -12});
    cam.backgroundColor = {0.05f, 0.06f, 0.12f, 1};
    Frames(1);
    Bitmap img = Screen();
    GoldenResult r = CompareWithGolden(img, "scene", 24, 0.01);
    EXPECT_TRUE(r.matches) << r.message;
    const RenderStats& stats = engine->System<RenderSystem>().LastFrameStats();
    EXPECT_LE(stats.drawCalls, 8);
}

} // namespace
} // namespace lw::test
