// Routines, delayed calls, time scale and events.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Checks when routines resume and when they are dropped, how the time scale changes waits and
// fixed steps, and how an event copes with subscriptions that change during a raise. The routine
// tests share one object whose component owns the routines, so destroying or deactivating that
// object ends them. Frame counts in the tests assume 60 frames to a second. The small routines
// report through references to the test's local variables, which must outlive them.
class Host final : public Component {
    LW_COMPONENT(Host)
};

class Counter final : public Component {
    LW_COMPONENT(Counter)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class RoutineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        obj = &engine->CreateObject("Host");
        host = &obj->AddComponent<Host>();
    }
    Object* obj = nullptr;
    Host* host = nullptr;
};

Routine Steps(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await NextFrame();
    out.push_back("frame");
    co_await WaitSeconds(0.5f);
    out.push_back("half-second");
    co_await WaitEndOfFrame();
    out.push_back("end-of-frame");
}

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterEachWait) {
    std::vector<std::string> out;
    host->StartRoutine(Steps(out));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    // The first part ran inside StartRoutine, so one frame is enough to pass NextFrame and begin
    // the half-second wait.
    Frames(1);
    EXPECT_EQ(out.size(), 2u);
    Frames(28); // 29 frames = 0.483 s
    EXPECT_EQ(out.size(), 2u);
    // The wait ends and WaitEndOfFrame resumes within the same frame, so both last entries appear
    // together.
    Frames(2);
    EXPECT_EQ(out, (std::vector<std::string>{"begin", "frame", "half-second", "end-of-frame"}));
}

Routine Child(int& counter) {
    co_await WaitFrames(2);
    ++counter;
}
Routine Parent(int& counter, bool& done) {
    co_await Child(counter);
    co_await Child(counter);
    done = true;
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItToFinish) {
    int counter = 0;
    bool done = false;
    host->StartRoutine(Parent(counter, done));
    // The first child ends in frame 2 and the parent starts the second at once, so that one ends
    // in frame 4. Handing over costs no extra frame.
    Frames(2);
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(done);
    Frames(2);
    EXPECT_EQ(counter, 2);
    EXPECT_TRUE(done);
}

Routine Forever(int& ticks) {
    for (;;) {
        // Counting before the wait makes the start itself worth one tick: three frames give 1 + 3
        // = 4.
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectOrWhenStopped) {
    int a = 0, b = 0;
    RoutineId id = host->StartRoutine(Forever(a));
    host->StartRoutine(Forever(b));
    Frames(3);
    EXPECT_EQ(a, 4);
    host->StopRoutine(id);
    Frames(2);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 6);
    engine->Destroy(*obj);
    Frames(3);
    EXPECT_EQ(b, 7) << "the frame that destroys the object still runs it once";
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    int a = 0;
    host->StartRoutine(Forever(a));
    // The single tick comes from StartRoutine; no frame has run yet.
    obj->SetActive(false);
    Frames(3);
    EXPECT_EQ(a, 1);
}

Routine Waiter(bool scaled, float seconds, bool& done) {
    if (scaled) co_await WaitSeconds(seconds);
    else co_await WaitRealSeconds(seconds);
    done = true;
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    bool scaledDone = false, realDone = false;
    host->StartRoutine(Waiter(true, 0.1f, scaledDone));
    host->StartRoutine(Waiter(false, 0.1f, realDone));
    Time::SetTimeScale(0);
    // 12 frames are 0.2 s of real time, twice the wait, while game time stands still.
    Frames(12);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.0);
    Time::SetTimeScale(1);
    Frames(7);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, ExecuteDelayedRunsImmediatelyForNoDelayAndIsCancelledWithItsOwner) {
    for (float delay : {0.0f, -1.0f}) {
        bool ran = false;
        // The callback has to run inside this call, since the variable it sets is gone after the
        // iteration.
        ExecuteDelayed(*host, delay, [&] { ran = true; });
        EXPECT_TRUE(ran) << "delay " << delay;
    }
    bool later = false;
    ExecuteDelayed(*host, 0.05f, [&] { later = true; });
    // Two frames are 0.033 s, short of 0.05 s; four are 0.067 s.
    Frames(2);
    EXPECT_FALSE(later);
    Frames(2);
    EXPECT_TRUE(later);
    bool cancelled = false;
    ExecuteDelayed(*host, 0.05f, [&] { cancelled = true; });
    engine->Destroy(*obj);
    Frames(10);
    EXPECT_FALSE(cancelled);
}

TEST_F(RoutineTest, FixedStepsFollowTheTimeScale) {
    auto& c = obj->AddComponent<Counter>();
    struct Case {
        float scale;
        int frames;
        int expected;
    };
    for (Case k : {Case{1, 60, 50}, Case{3, 60, 150}, Case{0, 60, 0}}) {
        c.steps = 0;
        Time::SetTimeScale(k.scale);
        Frames(k.frames);
        // One second holds 50 fixed steps at scale 1. The tolerance of one allows for time left
        // over between steps.
        EXPECT_NEAR(c.steps, k.expected, 1) << "time scale " << k.scale;
    }
    Time::SetTimeScale(1);
    c.steps = 0;
    engine->Frame(5.0); // a long stall catches up only a bounded number of steps
    // Adding 0.5 rounds the quotient to the nearest whole step, so a float result just under it is
    // not cut down.
    EXPECT_EQ(c.steps, static_cast<int>(Time::MAX_STEP_CATCH_UP / Time::FIXED_DELTA_TIME + 0.5f));
}

TEST(EventTest, HandlersMayChangeSubscriptionsWhileRaised) {
    Event<int> e;
    e.Raise(1); // empty: safe
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and reads the real handle
    // only when raised.
    EventHandle second = 0;
    EventHandle first = e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        e.Unsubscribe(second);
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Raise(1);
    // The removed handler is skipped even in the raise under way, and the one added during it
    // waits for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1"}));
    calls.clear();
    e.Unsubscribe(first);
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
    e.Unsubscribe(9999);
    EXPECT_EQ(e.Count(), 1u);
}

} // namespace
} // namespace lw::test
