// The gallery of creatures, props and light beams in steady play: the cost of one fixed step of their logic
// and physics (no rendering), the cost of a rendered 480x270 frame with the light map, and the heap
// allocations of each (the goal is none).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/GuideView.h"

namespace {

using namespace lw;

/// The gallery loaded, its guide hovering in the mining robot's wake zone, and run past its first seconds
/// (the stone has fallen and its dust is gone; every creature is in its loop).
std::unique_ptr<Engine> Gallery(bool render) {
    Log::SetStderrEnabled(false);
    EngineSettings s;
    s.headless = true;
    s.render = render;
    s.seed = 3;
    auto engine = std::make_unique<Engine>(s);
    engine->Scenes().LoadScene("Gallery");
    engine->Frame(1.0 / 60);
    if (auto* guide = engine->FindObjectOfType<GuideView>()) {
        guide->StartGuide();
        guide->Pause = true;
    }
    for (int i = 0; i < 60 * 6; ++i)
        engine->Frame(1.0 / 60);
    return engine;
}

void BM_GalleryStep(benchmark::State& state) {
    auto engine = Gallery(false);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        engine->Frame(0.02); // one fixed step and one frame update per call
    state.counters["allocsPerStep"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GalleryStep)->Unit(benchmark::kMicrosecond);

void BM_GalleryFrame(benchmark::State& state) {
    // Kept open until the process ends (as the render tests keep theirs): the GL objects cached by the
    // renderer are released at exit, after the window would otherwise be gone.
    static Window& window = *new Window;
    if (!window.IsOpen()) {
        WindowSettings w;
        w.width = 480;
        w.height = 270;
        w.headless = true;
        w.vsync = false;
        window.Open(w);
    }
    auto engine = Gallery(true);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine->Frame(1.0 / 60);
        gl::Finish();
    }
    state.counters["allocsPerFrame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = engine->System<RenderSystem>().LastFrameStats().drawCalls;
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
