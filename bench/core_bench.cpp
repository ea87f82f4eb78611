// Engine core costs: creating and destroying objects with components, and one frame of updating components.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using namespace lw;

// Update does a single addition, so a frame over many of these mostly measures how the engine
// reaches each component, not the component's own work.
class Spin final : public Component {
    LW_COMPONENT(Spin)
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
class Tag1 final : public Component {
    LW_COMPONENT(Tag1)
};
class Tag2 final : public Component {
    LW_COMPONENT(Tag2)
};

void CreateDestroy10k(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 1});
    engine.CreateScene("Bench");
    for (auto _ : state) {
        std::vector<Object*> made;
        // Reserved up front so the pointer list costs one allocation per iteration and never
        // regrows inside the timed loop.
        made.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            Object& o = engine.CreateObject("o");
            o.AddComponent<Spin>();
            o.AddComponent<Tag1>();
            o.AddComponent<Tag2>();
            made.push_back(&o);
        }
        for (Object* o : made) engine.Destroy(*o);
        // The frame is part of the timed loop, so what the engine does in it after 10000 Destroy
        // calls counts towards the result.
        engine.Frame(1.0 / 60.0);
    }
    // Items are objects, not components: the reported rate covers objects that each had three
    // components added.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CreateDestroy10k)->Unit(benchmark::kMillisecond);

void FrameWith2000Updating(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 1});
    engine.CreateScene("Bench");
    for (int i = 0; i < 2000; ++i) engine.CreateObject("o").AddComponent<Spin>();
    // These frames run before the allocation baseline and the timed loop, which keeps first-frame
    // work out of both figures.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameWith2000Updating)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
