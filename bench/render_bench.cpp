// Rendering costs on the offscreen Mesa context (each frame waits for the GPU to finish): a frame of 1,000 sprites of
// one atlas (with its draw call counter), a terrain mesh rewritten every frame, and a frame of world text in several
// scripts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace {

// The window is a function-local static, so all benchmarks in the process share one window and its
// GL context. Only the first call opens it; later calls find it open and do nothing. Vsync is off
// so that waiting for a display refresh does not end up in the timings.
void SharedWindow() {
    static lw::Window window;
    if (!window.IsOpen()) {
        lw::WindowSettings s;
        s.width = 480;
        s.height = 270;
        s.headless = true;
        s.vsync = false;
        window.Open(s);
    }
}

// The window is opened before the engine is built, because an engine with render set needs a
// context to draw in. The camera stands back at z = -12, while the world content of these
// benchmarks sits between z = 0 and 4.
std::unique_ptr<lw::Engine> MakeEngine() {
    SharedWindow();
    lw::EngineSettings s;
    s.headless = true;
    s.render = true;
    auto e = std::make_unique<lw::Engine>(s);
    lw::Object& cam = e->CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -12});
    cam.AddComponent<lw::Camera>().backgroundColor = lw::Color::Black();
    return e;
}

// Builds a static scene, runs one untimed frame, then times whole engine frames. The allocation
// counter is read after that first frame, so only steady-state allocations count.
void BM_ThousandSpritesOneAtlas(benchmark::State& state) {
    auto engine = MakeEngine();
    lw::Bitmap img(64, 16, {1, 1, 1, 1});
    auto texture = lw::Texture2D::Create(img);
    std::vector<std::shared_ptr<lw::Sprite>> cells;
    // Splits the 64 pixel wide atlas into four 16 pixel cells by narrowing the uv rectangle of a
    // full-texture sprite: i = 1 gives {0.25, 0, 0.5, 1}. All four share one texture, which is
    // what lets their draws be merged.
    for (int i = 0; i < 4; ++i) {
        auto s = lw::Sprite::FromTexture(texture, 16);
        s->uv = {i * 0.25f, 0, (i + 1) * 0.25f, 1};
        s->pixelSize = {16, 16};
        cells.push_back(s);
    }
    // Lays the sprites out in 40 columns and 25 rows, with depth cycling through 0 to 4. Sprite
    // 123 is column 3, row 3: x = -8.5, y = -3.8, z = 3, cell 3. The division i / 40 must stay an
    // integer one, or the rows would slant.
    for (int i = 0; i < 1000; ++i) {
        lw::Object& o = engine->CreateObject("S");
        o.GetTransform().SetPosition({(i % 40) * 0.5f - 10, (i / 40) * 0.4f - 5, float(i % 5)});
        o.AddComponent<lw::SpriteRenderer>().SetSprite(cells[i % 4]);
    }
    engine->Frame(1.0 / 60); // first frame sizes the buffers
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine->Frame(1.0 / 60);
        // Without this wait the loop would time little more than the queuing of commands, and GPU
        // work of one iteration could spill into the next.
        lw::gl::Finish();
    }
    // The right side of the assignment is evaluated before counters inserts its key, so the map's
    // own allocation is not counted.
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // These are the figures of the last frame, not an average; the scene does not change, so one
    // frame stands for them all.
    const auto& stats = engine->System<lw::RenderSystem>().LastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_ThousandSpritesOneAtlas)->Unit(benchmark::kMillisecond);

// Measures a mesh whose vertices change each frame while its triangles stay the same.
void BM_TerrainMeshRewrittenEveryFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    lw::Object& o = engine->CreateObject("Water");
    auto& filter = o.AddComponent<lw::MeshFilter>();
    o.AddComponent<lw::MeshRenderer>();
    const int columns = static_cast<int>(state.range(0));
    // Each column has two vertices: the even index is the bottom edge, the odd one the top.
    std::vector<lw::Vec3> v(static_cast<size_t>(columns) * 2);
    std::vector<uint32_t> tris;
    for (int i = 0; i + 1 < columns; ++i) {
        // Two triangles join column i to the next one. For i = 1, a is 2 and the indices are 2, 4,
        // 5 and 2, 5, 3. The loop stops one column early because a + 3 reaches into the next
        // column.
        uint32_t a = static_cast<uint32_t>(i * 2);
        tris.insert(tris.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    lw::Mesh& mesh = filter.GetMesh();
    // The positions are still all zero here; this call fixes the vertex count that the indices
    // refer to, and the timed loop fills in the values.
    mesh.SetVertices(v);
    mesh.SetTriangles(tris);
    float t = 0;
    engine->Frame(1.0 / 60);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        t += 1.0f / 60;
        auto& pts = mesh.EditVertices();
        for (int i = 0; i < columns; ++i) {
            // Spreads the columns evenly from x = -10 to x = 10, with both ends included. This
            // needs at least two columns, as one would divide by zero.
            float x = -10 + 20.0f * i / (columns - 1);
            pts[static_cast<size_t>(i) * 2] = {x, -4, 0};
            pts[static_cast<size_t>(i) * 2 + 1] = {x, -1 + 0.3f * std::sin(x + t * 3), 0};
        }
        // The points were written through a plain reference, so the mesh has to be told of the
        // change, and before the frame that draws it.
        mesh.MarkChanged();
        engine->Frame(1.0 / 60);
        lw::gl::Finish();
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = engine->System<lw::RenderSystem>().LastFrameStats().drawCalls;
}
// The two sizes give 128 vertices with 126 triangles, and 1,024 vertices with 1,022 triangles.
BENCHMARK(BM_TerrainMeshRewrittenEveryFrame)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

void BM_WorldTextManyScripts(benchmark::State& state) {
    auto engine = MakeEngine();
    const char* lines[][2] = {{"Twilight Forest", "en"}, {"Сумеречный лес", "ru"}, {"たそがれの森", "ja"},
                              {"황혼의 숲", "ko"},       {"暮光森林", "zh"},       {"แอปเพิ่มเติม", "th"}};
    // The bound must match the number of rows in lines. The texts are stacked from y = 4 down to y
    // = -3.5, 1.5 apart.
    for (int i = 0; i < 6; ++i) {
        lw::Object& o = engine->CreateObject("T");
        o.GetTransform().SetPosition({0, 4.0f - i * 1.5f, 0});
        auto& t = o.AddComponent<lw::TextMesh>();
        t.text = lines[i][0];
        t.language = lines[i][1];
        t.fontSize = 32;
    }
    // One-time work for the new texts falls into this frame, so the loop measures text that no
    // longer changes.
    engine->Frame(1.0 / 60);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine->Frame(1.0 / 60);
        lw::gl::Finish();
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = engine->System<lw::RenderSystem>().LastFrameStats().drawCalls;
}
BENCHMARK(BM_WorldTextManyScripts)->Unit(benchmark::kMillisecond);

void BM_UiScreen(benchmark::State& state) {
    // A menu-like screen: a faded panel under a mask with 40 buttons, each an image with a label.
    auto engine = MakeEngine();
    lw::Object& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<lw::RectTransform>();
    canvas.AddComponent<lw::Canvas>();
    lw::Object& panel = engine->CreateObject("Panel", &canvas.GetTransform());
    panel.AddComponent<lw::RectTransform>().sizeDelta = {1600, 900};
    panel.AddComponent<lw::Image>().color = {0.1f, 0.1f, 0.2f, 1};
    panel.AddComponent<lw::CanvasGroup>().alpha = 0.9f;
    panel.AddComponent<lw::Mask>();
    for (int i = 0; i < 40; ++i) {
        lw::Object& b = engine->CreateObject("Button", &panel.GetTransform());
        auto& rt = b.AddComponent<lw::RectTransform>();
        // Eight buttons to a row, five rows. Steps of 200 by 180 against a size of 180 by 120
        // leave gaps of 20 and 60, so buttons do not overlap. Button 10 is column 2, row 1, at
        // (-300, 170).
        rt.anchoredPosition = {-700.0f + (i % 8) * 200, 350.0f - (i / 8) * 180};
        rt.sizeDelta = {180, 120};
        b.AddComponent<lw::Image>().color = {0.3f, 0.5f, 0.7f, 1};
        b.AddComponent<lw::Button>();
        lw::Object& l = engine->CreateObject("Label", &b.GetTransform());
        l.AddComponent<lw::RectTransform>().Stretch();
        auto& t = l.AddComponent<lw::Text>();
        t.text = "Level " + std::to_string(i + 1);
        t.alignment = lw::TextAnchor::MiddleCenter;
    }
    engine->Frame(1.0 / 60);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine->Frame(1.0 / 60);
        lw::gl::Finish();
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = engine->System<lw::RenderSystem>().LastFrameStats().drawCalls;
}
BENCHMARK(BM_UiScreen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
