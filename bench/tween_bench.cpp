// Tween layer cost: 1,000 running tweens (moves, scales, getter/setter values and a few sequences, all looping
// so they keep running) updated once per frame, with heap allocations per frame (the goal is 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace lw;

// Times the tween update without the rest of the frame. The mix is 250 objects with three tweens
// each, 200 value tweens and 50 sequences, 1,000 in all.
void ThousandTweens(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 3});
    engine.CreateScene("Tweens");
    // Room for the 1,000 tweens plus the two moves inside each of the 50 sequences, so the list
    // need not grow while they are made.
    TweenSystem::Get().Reserve(1100);
    std::vector<float> values(200, 0.0f);
    int made = 0;
    for (int i = 0; i < 250; ++i) {
        Transform& t = engine.CreateObject("o").GetTransform();
        const float f = static_cast<float>(i);
        // The duration grows with the index, from 1 s to 3.49 s, so the loops of these tweens do
        // not all turn in the same frame.
        Tweens::LocalMoveX(t, f, 1.0f + 0.01f * f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        Tweens::Scale(t, 2.0f, 0.5f + 0.01f * f).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack);
        Tweens::MoveY(t, 3.0f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
        made += 3;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // The lambdas keep a raw pointer into values, so the vector gets its full size up front
        // and must not be resized while the tweens run.
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        ++made;
    }
    // The loop is bounded by made, not by i: it starts at 950 and so adds 50 sequences.
    for (int i = 0; made < 1000; ++i) {
        Transform& t = engine.CreateObject("s").GetTransform();
        Tweens::Sequence()
            .Append(Tweens::LocalMoveY(t, 5, 0.5f).From())
            .AppendInterval(0.2f)
            .AppendCallback([] {})
            .Append(Tweens::LocalMoveY(t, 5, 0.5f))
            .SetLoops(-1, LoopType::Restart);
        ++made;
    }
    // Two seconds of frames let the shorter tweens loop at least once, so first-time allocations
    // are over before counting starts.
    for (int i = 0; i < 120; ++i)
        engine.Frame(1.0 / 60.0);
    const uint64_t before = bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        // The tween update alone, at the last frame's 1/60 s.
        TweenSystem::Get().Tweens();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before; // before the counters map allocates
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Reported so that a tween that ended early would show up as a count below 1,000.
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}

// Times whole engine frames instead of the tween update alone, with one looping move on each of
// 1,000 objects. Durations run from 1 s to 1.999 s.
void ThousandTweensInFrames(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 3});
    engine.CreateScene("Tweens");
    TweenSystem::Get().Reserve(1100);
    for (int i = 0; i < 1000; ++i) {
        Transform& t = engine.CreateObject("o").GetTransform();
        Tweens::LocalMove(t, {static_cast<float>(i), 1, 0}, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 120; ++i)
        engine.Frame(1.0 / 60.0);
    const uint64_t before = bench::AllocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before; // before the counters map allocates
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
}

BENCHMARK(ThousandTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThousandTweensInFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
