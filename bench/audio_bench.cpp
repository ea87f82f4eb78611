// Music against the scene-switch budget: a World 1 level scene loaded while the game runs, its song starting
// from its trigger (streamed), timed as the main thread's work of the frames the switch takes; and the start of
// one song streamed against decoding it whole.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Resources.h"
#include "game/app/CommandLine.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/BackgroundMusicServiceComponent.h"
#include "game/core/Boot.h"
#include "game/flow/SceneNames.h"

namespace {

using namespace lw;
using Clock = std::chrono::steady_clock;

/// The game booted headless to its home screen, sound on the silent device.
Engine& Game() {
    static Engine& engine = *[] {
        Log::SetStderrEnabled(false);
        PreferenceStore::SetDefaultPath("/tmp/lanternwing-bench-audio-prefs.db");
        PreferenceStore::Default().DeleteAll();
        auto* e = new Engine(EngineSettings{true, false, 5});
        const char* argv[] = {"lanternwing", "--headless", "--no-render"};
        BootGame(CommandLine::Parse(3, argv));
        for (int i = 0; i < 600 && !e->Scenes().GetSceneByName(SceneNames::Home); ++i)
            e->Frame(1.0 / 60);
        return e;
    }();
    return engine;
}

double FrameSeconds(Engine& engine) {
    const auto t0 = Clock::now();
    engine.Frame(1.0 / 60);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void LevelSwitchWithStreamedMusic(benchmark::State& state) {
    Engine& engine = Game();
    double longest = 0;
    int frames = 0;
    for (auto _ : state) {
        // The work of the frames from asking for the scene until it is up with its song playing.
        double work = 0;
        int n = 0;
        auto op = engine.Scenes().LoadSceneAsync("w01_01");
        BackgroundMusicServiceComponent* music = AudioShared<BackgroundMusicService>().ServiceComponent();
        while (!op->IsDone() || !(music && music->IsPlaying("level"))) {
            const double s = FrameSeconds(engine);
            work += s;
            longest = std::max(longest, s);
            ++n;
            if (n > 600) break;
        }
        frames += n;
        state.SetIterationTime(work);
        state.PauseTiming();
        if (Scene* level = engine.Scenes().GetSceneByName("w01_01")) {
            auto unload = engine.Scenes().UnloadSceneAsync(*level);
            while (!unload->IsDone())
                engine.Frame(1.0 / 60);
        }
        if (music) music->StopAll(0);
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest * 1000;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelSwitchWithStreamedMusic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void SongStartStreamed(benchmark::State& state) {
    Engine& engine = Game();
    Object& o = engine.CreateObject("Bench Music");
    auto& source = o.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(true);
    for (auto _ : state) {
        state.PauseTiming();
        Resources::ClearCache();
        state.ResumeTiming();
        source.SetClip(AudioClip::LoadStreamed("audio/music/world1"));
        source.Play();
        state.PauseTiming();
        source.Stop();
        state.ResumeTiming();
    }
    engine.DestroyImmediate(o);
}
BENCHMARK(SongStartStreamed)->Unit(benchmark::kMillisecond);

void SongDecodedWhole(benchmark::State& state) {
    Game();
    const std::string file = Resources::FindFile("audio/music/world1", {".ogg"});
    for (auto _ : state)
        benchmark::DoNotOptimize(AudioClip::LoadFile(file));
}
BENCHMARK(SongDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
