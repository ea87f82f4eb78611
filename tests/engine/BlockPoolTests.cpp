// The recycled storage behind components, life tokens, handlers and routine frames: what is reserved or freed
// serves later requests of its size class without the heap; large requests bypass it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Allocations.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class Plain final : public Component {
    LW_COMPONENT(Plain)
public:
    double payload[9] = {};
};

Routine Wait(float seconds) {
    co_await WaitSeconds(seconds);
}

class BlockPoolTest : public EngineFixture {
protected:
    void SetUp() override {
        if (!BlockPool::RECYCLES) GTEST_SKIP() << "the sanitizer build sends every small allocation to the heap";
        EngineFixture::SetUp();
        NewScene();
    }
};

TEST_F(BlockPoolTest, ReservedAndFreedBlocksServeTheirClassWithoutTheHeapAndLargeRequestsBypassIt) {
    // Sizes 97 to 112 share one class: a reservation made for one serves the others.
    BlockPool::Reserve(100, 3);
    EXPECT_GE(BlockPool::FreeCount(112), 3u);
    const uint64_t before = Allocations::Count();
    void* a = BlockPool::Allocate(97);
    void* b = BlockPool::Allocate(112);
    void* c = BlockPool::Allocate(100);
    EXPECT_EQ(Allocations::Count(), before);
    EXPECT_TRUE(a != b && b != c && a != c);
    // A freed block is the next one handed out.
    BlockPool::Free(b, 112);
    EXPECT_EQ(BlockPool::Allocate(105), b);
    EXPECT_EQ(Allocations::Count(), before);
    for (void* p : {a, b, c}) BlockPool::Free(p, 100);

    void* big = BlockPool::Allocate(BlockPool::MAX_BLOCK + 1);
    EXPECT_EQ(Allocations::Count(), before + 1);
    EXPECT_EQ(BlockPool::FreeCount(BlockPool::MAX_BLOCK + 1), 0u);
    BlockPool::Free(big, BlockPool::MAX_BLOCK + 1);
}

TEST_F(BlockPoolTest, AComponentAHandlerAndARoutineMadeAgainAfterTheFirstAreGoneAllocateNothing) {
    Object& o = engine->CreateObject("Holder");
    Event<int> event;
    auto cycle = [&] {
        Plain& p = o.AddComponent<Plain>();
        const EventHandle h = event.Subscribe([&p](int v) { p.payload[0] = v; });
        event.Raise(2);
        event.Unsubscribe(h);
        p.StartRoutine(Wait(0.01f));
        ExecuteDelayed(p, 0.01f, [&p] { p.payload[1] = 1; });
        Frames(2, 0.02);
        engine->Destroy(p);
        Frames(1, 0.02);
    };
    cycle(); // the first round takes its storage from the heap
    const uint64_t before = Allocations::Count();
    cycle();
    EXPECT_EQ(Allocations::Count(), before);
    EXPECT_EQ(o.GetComponent<Plain>(), nullptr);
}

} // namespace
} // namespace lw::test
