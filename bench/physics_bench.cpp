// Physics step cost: a pit of 300 dynamic bodies with 50 kinematic ones (half turned by MoveRotation like cogs,
// half carried by code moving their transforms like smashers), stepped through the engine, next to Box2D alone
// stepping the same bodies. Both report heap allocations per step (the goal is 0 once the pit has settled).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <utility>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace lw;

constexpr int DYNAMIC = 300;
constexpr int KINEMATIC = 50;
constexpr int SETTLE_STEPS = 300;

// Holds plain pointers to objects the engine created, so a Pit is only usable while its Engine
// lives.
struct Pit {
    std::vector<Object*> turning, carried;
};

void BuildPit(Engine& engine, Pit& pit) {
    engine.CreateScene("Pit");
    Object& floor = engine.CreateObject("Floor");
    // An open-topped box 40 wide with walls 30 high; the bodies start inside it, at x within 18 of
    // the centre and y from 2 to 28.
    floor.AddComponent<EdgeCollider2D>().SetPoints({{-20, 30}, {-20, 0}, {20, 0}, {20, 30}});
    for (int i = 0; i < DYNAMIC; ++i) {
        Object& o = engine.CreateObject("Body");
        // Braced arguments are evaluated left to right, so each body draws x, then y, then its
        // mass. Box2DAloneStep draws in the same order; changing it on one side only would give
        // the two pits different bodies.
        o.GetTransform().SetPosition({Random::Range(-18.0f, 18.0f), Random::Range(2.0f, 28.0f), 0});
        o.AddComponent<Rigidbody2D>().SetMass(Random::Range(0.5f, 2.0f));
        if (i % 2)
            o.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.6f});
        else
            o.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    }
    for (int i = 0; i < KINEMATIC; ++i) {
        Object& o = engine.CreateObject("Kinematic");
        // Spreads them across the pit in five repeating heights: i = 0 sits at (-18, 6), i = 49 at
        // (17.28, 10).
        o.GetTransform().SetPosition({-18.0f + 0.72f * static_cast<float>(i), 6.0f + static_cast<float>(i % 5), 0});
        o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        o.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.1f});
        (i % 2 ? pit.turning : pit.carried).push_back(&o);
    }
}

// Call once before each step, with a step number that keeps rising: the carried half takes its
// place in the wave from it.
void MoveKinematics(Pit& pit, int step) {
    for (Object* o : pit.turning) {
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->MoveRotation(rb->Rotation() + 1);
    }
    // The offset is added to the current height, so the steps sum to a slow bob: a cycle lasts
    // about 126 steps (2 pi / 0.05) and lifts a body by roughly 0.4 before bringing it back.
    const float dy = 0.01f * std::sin(static_cast<float>(step) * 0.05f);
    for (Object* o : pit.carried) {
        Vec3 p = o->GetTransform().LocalPosition();
        o->GetTransform().SetLocalPosition({p.x, p.y + dy, p.z});
    }
}

void EngineStep(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 7});
    Pit pit;
    BuildPit(engine, pit);
    int step = 0;
    // The counter carries on into the timed loop, so the wave of the carried bodies continues
    // without a jump at step 300.
    for (; step < SETTLE_STEPS; ++step) {
        MoveKinematics(pit, step);
        engine.Frame(Time::FIXED_DELTA_TIME);
    }
    const uint64_t before = bench::AllocationCount();
    uint64_t steps = 0;
    for (auto _ : state) {
        MoveKinematics(pit, step++);
        engine.Frame(Time::FIXED_DELTA_TIME);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
}
// A fixed count makes the timed part cover steps 300 to 2299 in each of the three benchmarks, so
// they measure the same stretch of the pit's motion.
BENCHMARK(EngineStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The physics layer alone: the same pit stepped through PhysicsWorld without the rest of the frame.
void PhysicsWorldStep(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Engine engine({true, false, 7});
    Pit pit;
    BuildPit(engine, pit);
    int step = 0;
    for (; step < SETTLE_STEPS; ++step) {
        MoveKinematics(pit, step);
        // Settling runs whole frames, as in EngineStep; only the timed loop below calls the
        // physics step directly.
        engine.Frame(Time::FIXED_DELTA_TIME);
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    const uint64_t before = bench::AllocationCount();
    uint64_t steps = 0;
    for (auto _ : state) {
        MoveKinematics(pit, step++);
        world.FixedStep(Time::FIXED_DELTA_TIME);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(PhysicsWorldStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void Box2DAloneStep(benchmark::State& state) {
    // The same seed number as the engines above are given, so that the draws below can repeat
    // those of BuildPit.
    Random::SetSeed(7);
    b2World world({0, -9.81f});
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    // The same floor as the engine lays for an edge line: a chain each way.
    b2Vec2 wall[] = {{-20, 30}, {-20, 0}, {20, 0}, {20, 30}};
    // Box2D's chain shapes collide on one side only, so the second pass lays the same line with
    // its points reversed.
    for (int pass = 0; pass < 2; ++pass) {
        b2ChainShape c;
        // The last two arguments are the ghost vertices Box2D uses to smooth collisions at the
        // chain's ends. Each extends its end segment in a straight line: (-20, 30) above (-20, 0)
        // gives (-20, 60).
        c.CreateChain(wall, 4, wall[0] + (wall[0] - wall[1]), wall[3] + (wall[3] - wall[2]));
        ground->CreateFixture(&c, 0);
        std::swap(wall[0], wall[3]);
        std::swap(wall[1], wall[2]);
    }
    for (int i = 0; i < DYNAMIC; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const float x = Random::Range(-18.0f, 18.0f);
        const float y = Random::Range(2.0f, 28.0f);
        def.position.Set(x, y);
        b2Body* b = world.CreateBody(&def);
        const float mass = Random::Range(0.5f, 2.0f);
        if (i % 2) {
            b2PolygonShape s;
            s.SetAsBox(0.3f, 0.3f);
            // SetAsBox takes half extents, so the box is 0.6 by 0.6 with area 0.36. Dividing by
            // the area makes Box2D arrive at the drawn mass: 1.8 / 0.36 gives density 5, and 5 *
            // 0.36 is 1.8 again. The circle below does the same with its own area.
            b->CreateFixture(&s, mass / 0.36f);
        } else {
            b2CircleShape s;
            s.m_radius = 0.3f;
            b->CreateFixture(&s, mass / (3.14159f * 0.09f));
        }
    }
    std::vector<b2Body*> kinematic;
    for (int i = 0; i < KINEMATIC; ++i) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(-18.0f + 0.72f * static_cast<float>(i), 6.0f + static_cast<float>(i % 5));
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape s;
        // Half extents again: this equals the 0.5 by 0.1 collider of BuildPit.
        s.SetAsBox(0.25f, 0.05f);
        b->CreateFixture(&s, 1);
        kinematic.push_back(b);
    }
    int step = 0;
    // Plain Box2D has no MoveRotation or transforms to follow, so the motion of MoveKinematics is
    // given as velocities. With a step of 0.02 s, 50 degrees per second turns 1 degree a step, and
    // a peak speed of 0.5 moves 0.01 a step. Odd indices turn and even ones are carried, as in
    // BuildPit.
    auto drive = [&] {
        for (size_t i = 0; i < kinematic.size(); ++i) {
            if (i % 2)
                kinematic[i]->SetAngularVelocity(50.0f * 3.14159f / 180.0f);
            else
                kinematic[i]->SetLinearVelocity({0, 0.5f * std::sin(static_cast<float>(step) * 0.05f)});
        }
        world.Step(Time::FIXED_DELTA_TIME, 8, 3);
        ++step;
    };
    for (int i = 0; i < SETTLE_STEPS; ++i)
        drive();
    // Taken after settling, so the allocations of building the world and of its first contacts are
    // not counted.
    const uint64_t before = bench::AllocationCount();
    uint64_t steps = 0;
    for (auto _ : state) {
        drive();
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(Box2DAloneStep)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
