// A real level frame and a real level switch, through the whole game on the offscreen Mesa context.
// LevelFrame: w01_10 (the busiest World 1 level, a swarm of 40) drawn at 960x540, 1280x720 and 1920x1080;
// cpu_ms is the whole process's CPU time per frame (the rasteriser's threads included, each frame waits for the
// GPU), main_ms the main thread's share. LevelSwitch: from the home screen into w01_05, the main thread's time
// between the home scene going away and the level being ready, and the longest single frame of it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "game/app/CommandLine.h"
#include "game/core/Boot.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelView.h"
#include "game/gameplay/SwarmView.h"
#include "game/world/LightController.h"

namespace {

using namespace lw;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// The game in a fresh engine with a headless window of the given size, booted towards a level.
struct Game {
    Window window;
    std::unique_ptr<Engine> engine;

    Game(int width, int height, const std::string& level) {
        Log::SetStderrEnabled(false);
        PreferenceStore::SetDefaultPath("/tmp/lanternwing-bench-level-prefs.db");
        PreferenceStore::Default().DeleteAll();
        WindowSettings ws;
        ws.width = width;
        ws.height = height;
        ws.headless = true;
        ws.vsync = false;
        window.Open(ws);
        engine = std::make_unique<Engine>(EngineSettings{true, true, 5});
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        const char* argv[] = {"lanternwing", "--headless", "--size", size.c_str(), "--level", level.c_str()};
        BootGame(CommandLine::Parse(6, argv));
    }
    void Frame() {
        engine->Frame(1.0 / 60);
        gl::Finish();
    }
};

void LevelFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Game game(width, height, "w01_10");
    Engine& e = *game.engine;
    for (int i = 0; i < 60 * 30; ++i) {
        auto* guide = e.FindObjectOfType<GuideView>();
        if (guide && guide->Started) break;
        Input::InjectSpace(i % 30 == 0);
        game.Frame();
    }
    auto* guide = e.FindObjectOfType<GuideView>();
    if (!guide || !guide->Started) {
        // Without the level (its baked scene missing, say) the frames below would draw an empty world.
        state.SkipWithError("w01_10 did not start: are the baked assets of this build there?");
        return;
    }
    if (auto* swarm = e.FindObjectOfType<SwarmView>()) swarm->SpawnInitialWisps(39);
    // Wisps added after the level started: what it put aside at its start is put aside again for them.
    if (auto* view = e.FindObjectOfType<LevelView>()) view->ReserveForPlay();
    if (auto* light = e.FindObjectOfType<LightController>()) light->deductLight = false;
    int step = 0;
    auto fly = [&] {
        // Back to the start before the level end comes near, so the same level keeps running.
        if (step % 600 == 0 && guide && guide->Body() && guide->Body()->Position().x > 100)
            guide->GetTransform().SetPosition({20, guide->GetTransform().Position().y, 0});
        Input::InjectSpace(step % 5 < 3);
        ++step;
        game.Frame();
    };
    // The new swarm settles (each wisp takes its place after a delay) before the steady frames are measured.
    for (int i = 0; i < 300; ++i) fly();
    double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    // The frames' own allocations (the benchmark library's bookkeeping around the loop left out), and the frames
    // that allocate at all; waking and gathering wisps on the way included, a frame should allocate nothing.
    uint64_t allocs = 0;
    int64_t allocating = 0;
    for (auto _ : state) {
        const uint64_t frameBefore = bench::AllocationCount();
        fly();
        const uint64_t made = bench::AllocationCount() - frameBefore;
        allocs += made;
        allocating += made != 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu0) / n * 1e3;
    state.counters["main_ms"] = (ThreadCpuSeconds() - main0) / n * 1e3;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
    // The plain count as well: a fraction such as 0.0004 reads badly in the benchmark's units.
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    const auto& stats = e.System<RenderSystem>().LastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peakRSS_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    game.engine.reset();
}
BENCHMARK(LevelFrame)
    ->Args({960, 540})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void LevelSwitch(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double total = 0, longest = 0, mainCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(480, 270, "w01_05");
        SceneManager& scenes = game.engine->Scenes();
        bool homeSeen = false, switching = false, done = false;
        double sum = 0, worst = 0, cpu = 0;
        for (int i = 0; i < 60 * 30 && !done; ++i) {
            bool home = scenes.GetSceneByName("04_Home") != nullptr;
            homeSeen = homeSeen || home;
            if (homeSeen && !home) switching = true;
            auto t0 = Clock::now();
            double c0 = ThreadCpuSeconds();
            game.Frame();
            double ms = std::chrono::duration<double>(Clock::now() - t0).count() * 1e3;
            if (switching) {
                sum += ms;
                cpu += (ThreadCpuSeconds() - c0) * 1e3;
                worst = std::max(worst, ms);
                if (scenes.GetSceneByName("w01_05") && !scenes.Busy()) done = true;
            }
        }
        game.engine.reset();
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("w01_05 was never reached from the home screen");
            return;
        }
        total += sum;
        longest = std::max(longest, worst);
        mainCpu += cpu;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["switch_ms"] = total / n;
    state.counters["main_cpu_ms"] = mainCpu / n;
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(LevelSwitch)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
