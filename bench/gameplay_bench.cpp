// A fixed step of a real World 1 level with a swarm of 40 wisps: the game's logic and physics together,
// against Box2D alone stepping copies of the same bodies in the same run, and the heap allocations per step.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/CommandLine.h"
#include "game/core/Boot.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelView.h"
#include "game/gameplay/SwarmView.h"
#include "game/world/LevelLayers.h"
#include "game/world/LightController.h"

namespace {

using namespace lw;

struct Level {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<b2World> box2d;
    /// Each game body with its plain copy.
    std::vector<std::pair<WeakPtr<Component>, b2Body*>> pairs;
    int step = 0;
};

/// Boots the game into a level and flies until play has begun, with a swarm of 40.
Level& Shared() {
    // Kept until the process ends: the engine's own teardown is not what this program measures.
    static Level& level = *new Level([] {
        Level l;
        Log::SetStderrEnabled(false);
        PreferenceStore::SetDefaultPath("/tmp/lanternwing-bench-prefs.db");
        PreferenceStore::Default().DeleteAll();
        l.engine = std::make_unique<Engine>(EngineSettings{true, false, 5});
        const char* argv[] = {"lanternwing", "--headless", "--no-render", "--level", "w01_02"};
        BootGame(CommandLine::Parse(5, argv));
        for (int i = 0; i < 60 * 20; ++i) {
            auto* guide = l.engine->FindObjectOfType<GuideView>();
            if (guide && guide->Started) break;
            Input::InjectSpace(i % 30 == 0);
            l.engine->Frame(0.02);
        }
        if (auto* swarm = l.engine->FindObjectOfType<SwarmView>()) swarm->SpawnInitialWisps(39);
        // Wisps added after the level started: what it put aside at its start is put aside again for them.
        if (auto* view = l.engine->FindObjectOfType<LevelView>()) view->ReserveForPlay();
        // Steady play: the light never runs out and the flight never reaches the level end (see FlyOneStep).
        if (auto* light = l.engine->FindObjectOfType<LightController>()) light->deductLight = false;
        // The same bodies in a plain Box2D world: dynamic circles and boxes, static edges.
        l.box2d = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        for (Rigidbody2D* rb : l.engine->FindObjectsOfType<Rigidbody2D>()) {
            b2BodyDef def;
            def.type = rb->BodyType() == RigidbodyType2D::Dynamic ? b2_dynamicBody
                       : rb->BodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody;
            Vec3 p = rb->GetTransform().Position();
            def.position.Set(p.x, p.y);
            def.linearDamping = rb->Drag();
            def.gravityScale = rb->GravityScale();
            def.fixedRotation = rb->FreezeRotation();
            // The game's wisps steer every step and never rest; the copies stay awake and moving too.
            def.allowSleep = false;
            def.linearVelocity.Set(rb->Velocity().x, rb->Velocity().y);
            b2Body* body = l.box2d->CreateBody(&def);
            def.bullet = false;
            l.pairs.push_back({rb->Weak(), body});
            std::vector<Collider2D*> colliders;
            rb->GetObject().GetComponentsInChildren(colliders);
            for (Collider2D* c : colliders) {
                b2FixtureDef fd;
                fd.isSensor = c->IsTrigger();
                fd.density = 1;
                // The game's collision matrix keeps wisps apart; Box2D's own groups do the same here.
                if (c->CollisionLayer() == LevelLayers::SWARM) fd.filter.groupIndex = -1;
                b2CircleShape circle;
                b2PolygonShape box;
                if (auto* cc = dynamic_cast<CircleCollider2D*>(c)) {
                    circle.m_radius = cc->Radius();
                    fd.shape = &circle;
                } else if (auto* bc = dynamic_cast<BoxCollider2D*>(c)) {
                    box.SetAsBox(bc->Size().x / 2, bc->Size().y / 2);
                    fd.shape = &box;
                } else {
                    continue;
                }
                body->CreateFixture(&fd);
            }
        }
        b2BodyDef ground;
        b2Body* terrain = l.box2d->CreateBody(&ground);
        for (EdgeCollider2D* e : l.engine->FindObjectsOfType<EdgeCollider2D>()) {
            std::vector<b2Vec2> pts;
            for (Vec2 v : e->Points()) pts.push_back({v.x, v.y});
            if (pts.size() < 2) continue;
            b2ChainShape chain;
            chain.CreateChain(pts.data(), static_cast<int>(pts.size()), pts.front(), pts.back());
            b2FixtureDef fd;
            fd.shape = &chain;
            terrain->CreateFixture(&fd);
        }
        std::printf("bodies: %d in the game, %d copied to plain Box2D\n",
                    static_cast<int>(l.engine->FindObjectsOfType<Rigidbody2D>().size()), l.box2d->GetBodyCount());
        return l;
    }());
    return level;
}

/// Puts every copy where its game body is, moving as it moves, so both worlds have the same contacts to solve.
/// Velocities every step; positions only now and then, since a teleport makes Box2D search new contacts.
void MirrorBodies(Level& l, bool positions) {
    for (auto& [weak, body] : l.pairs) {
        auto* rb = static_cast<Rigidbody2D*>(weak.Get());
        if (!rb) continue;
        if (positions) {
            Vec2 p = rb->Position();
            body->SetTransform({p.x, p.y}, rb->Rotation() * DEG2RAD);
        }
        body->SetLinearVelocity({rb->Velocity().x, rb->Velocity().y});
    }
}

/// A press pattern that keeps the guide flying: three steps held, two released.
void FlyOneStep(Level& l) {
    // Back to the start of the level before the end comes near, so the same level keeps running.
    if (l.step % 1000 == 0)
        if (auto* guide = l.engine->FindObjectOfType<GuideView>(); guide && guide->Body() && guide->Body()->Position().x > 100)
            guide->GetTransform().SetPosition({20, guide->GetTransform().Position().y, 0});
    Input::InjectSpace(l.step % 5 < 3);
    ++l.step;
    l.engine->Frame(0.02);
}

void GameStep(benchmark::State& state) {
    Level& l = Shared();
    for (int i = 0; i < 50; ++i) FlyOneStep(l);
    // The steps' own allocations (the benchmark library's bookkeeping around the loop left out), and the steps
    // that allocate at all; the flight wakes and gathers wisps on its way, and no step should allocate.
    uint64_t allocs = 0;
    int64_t allocating = 0;
    for (auto _ : state) {
        const uint64_t stepBefore = bench::AllocationCount();
        FlyOneStep(l);
        const uint64_t made = bench::AllocationCount() - stepBefore;
        allocs += made;
        allocating += made != 0;
    }
    const auto total = static_cast<double>(allocs);
    state.counters["allocs/step"] = total / static_cast<double>(state.iterations());
    // The plain counts as well: a fraction such as 0.0004 reads badly in the benchmark's units.
    state.counters["allocs"] = total;
    state.counters["allocating_steps"] = static_cast<double>(allocating);
}
BENCHMARK(GameStep)->Unit(benchmark::kMicrosecond);

void Box2DAloneStep(benchmark::State& state) {
    Level& l = Shared();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) l.box2d->Step(0.02f, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    state.counters["allocs/step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(Box2DAloneStep)->Unit(benchmark::kMicrosecond);

/// Both side by side, alternating, so a noisy machine affects both alike; reports the ratio.
void GameOverBox2D(benchmark::State& state) {
    Level& l = Shared();
    using Clock = std::chrono::steady_clock;
    double game = 0, box = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        FlyOneStep(l);
        auto t1 = Clock::now();
        MirrorBodies(l, l.step % 50 == 0);
        auto t1b = Clock::now();
        l.box2d->Step(0.02f, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
        auto t2 = Clock::now();
        game += std::chrono::duration<double>(t1 - t0).count();
        box += std::chrono::duration<double>(t2 - t1b).count();
    }
    state.counters["game_us"] = game / static_cast<double>(state.iterations()) * 1e6;
    state.counters["box2d_us"] = box / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = box > 0 ? game / box : 0;
    // The swarm flies as one blob; the collision matrix (and Box2D's groups in the copy) keep its wisps from
    // becoming contacts of each other, so both worlds have a few dozen, not hundreds.
    state.counters["contacts_game"] = PhysicsWorld::Get().ContactCount();
    state.counters["contacts_box2d"] = l.box2d->GetContactCount();
}
BENCHMARK(GameOverBox2D)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
