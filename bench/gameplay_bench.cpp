// A fixed step of a real World 1 level with a swarm of 40 wisps: the game's logic and physics together,
// against Box2D alone stepping copies of the same bodies in the same run, and the heap allocations per step.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/CommandLine.h"
#include "game/core/Boot.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelView.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/world/LightController.h"

namespace {

using namespace lw;

struct Level {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<b2World> box2d;
    /// Each body of the game's simulation with its plain copy, in the simulation's order.
    std::vector<std::pair<const b2Body*, b2Body*>> pairs;
    /// How often the game made or removed bodies, so the copy was made again.
    int copies = 0;
    int step = 0;
};

/// Box2D's own filter bits for a fixture of the game: the collider's layer as its category, the layers the
/// collision matrix lets it meet as its mask. The game asks its matrix in a contact filter; the copy gets the
/// same pairs from plain Box2D.
b2Filter FilterOf(const b2Fixture& f) {
    b2Filter filter;
    const auto* c = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
    if (!c) return filter;
    const int layer = c->CollisionLayer();
    if (layer >= 16) {
        std::fprintf(stderr, "layer %d has no Box2D category bit; the copy lets it meet everything\n", layer);
        return filter;
    }
    filter.categoryBits = static_cast<uint16>(1u << layer);
    filter.maskBits = 0;
    for (int other = 0; other < 16; ++other)
        if (PhysicsWorld::Get().LayersCollide(layer, other)) filter.maskBits |= static_cast<uint16>(1u << other);
    return filter;
}

/// The same bodies in a plain Box2D world: every body the game's simulation holds (rigid bodies, the bodies of
/// body-less colliders such as zones and triggers, terrain), each with its pose, velocity, damping, mass and
/// fixtures as they are (shapes, sensors, friction, bounce, filters), and the same joints.
void CopyWorld(Level& l) {
    const b2World& game = PhysicsWorld::Get().Simulation();
    l.box2d = std::make_unique<b2World>(game.GetGravity());
    l.pairs.clear();
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = l.box2d->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = FilterOf(*f);
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        if (b->GetType() == b2_dynamicBody) copy->SetMassData(&mass);
        l.pairs.push_back({b, copy});
    }
    for (const b2Joint* j = game.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_weldJoint) continue;
        const auto* weld = static_cast<const b2WeldJoint*>(j);
        b2WeldJointDef def;
        auto* joint = const_cast<b2Joint*>(j);
        for (auto& [g, c] : l.pairs) {
            if (g == joint->GetBodyA()) def.bodyA = c;
            if (g == joint->GetBodyB()) def.bodyB = c;
        }
        if (!def.bodyA || !def.bodyB) continue;
        def.localAnchorA = weld->GetLocalAnchorA();
        def.localAnchorB = weld->GetLocalAnchorB();
        def.referenceAngle = weld->GetReferenceAngle();
        def.stiffness = weld->GetStiffness();
        def.damping = weld->GetDamping();
        def.collideConnected = j->GetCollideConnected();
        l.box2d->CreateJoint(&def);
    }
    ++l.copies;
}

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
        bool started = false;
        for (int i = 0; i < 60 * 20 && !started; ++i) {
            auto* guide = l.engine->FindObjectOfType<GuideView>();
            started = guide && guide->Started;
            if (started) break;
            Input::InjectSpace(i % 30 == 0);
            l.engine->Frame(0.02);
        }
        if (!started) {
            // Without the level (its baked scene missing, say) every figure below would time an empty world.
            std::fprintf(stderr, "w01_02 did not start: are the baked assets of this build there?\n");
            std::exit(1);
        }
        if (auto* swarm = l.engine->FindObjectOfType<SwarmView>()) swarm->SpawnInitialWisps(39);
        // Wisps added after the level started: what it put aside at its start is put aside again for them.
        if (auto* view = l.engine->FindObjectOfType<LevelView>()) view->ReserveForPlay();
        // Steady play: the light never runs out and the flight never reaches the level end (see FlyOneStep).
        if (auto* light = l.engine->FindObjectOfType<LightController>()) light->deductLight = false;
        CopyWorld(l);
        int fixtures = 0, sensors = 0, dynamic = 0;
        for (const b2Body* b = l.box2d->GetBodyList(); b; b = b->GetNext()) {
            dynamic += b->GetType() == b2_dynamicBody;
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                ++fixtures;
                sensors += f->IsSensor();
            }
        }
        std::printf("bodies: %d rigid bodies in the game; %d bodies (%d dynamic), %d fixtures (%d sensors) and %d "
                    "joints in its simulation, all copied to plain Box2D\n",
                    static_cast<int>(l.engine->FindObjectsOfType<Rigidbody2D>().size()), l.box2d->GetBodyCount(),
                    dynamic, fixtures, sensors, l.box2d->GetJointCount());
        return l;
    }());
    return level;
}

/// Puts every copy where its game body is, moving as it moves, so both worlds have the same contacts to solve.
/// Velocities every step; positions of dynamic bodies only now and then, since a teleport makes Box2D search new
/// contacts; bodies the game moves by code (zones, kinematic hazards) follow at once. When the game made or
/// removed bodies, the copy is made again.
void MirrorBodies(Level& l, bool positions) {
    const b2World& game = PhysicsWorld::Get().Simulation();
    size_t i = 0;
    bool same = true;
    for (const b2Body* b = game.GetBodyList(); b && same; b = b->GetNext(), ++i)
        same = i < l.pairs.size() && l.pairs[i].first == b;
    if (!same || i != l.pairs.size()) {
        CopyWorld(l);
        return;
    }
    for (auto& [g, c] : l.pairs) {
        if (g->GetType() != c->GetType()) c->SetType(g->GetType());
        if (g->IsEnabled() != c->IsEnabled()) c->SetEnabled(g->IsEnabled());
        const bool moved = g->GetPosition() != c->GetPosition() || g->GetAngle() != c->GetAngle();
        if (moved && (positions || g->GetType() != b2_dynamicBody)) c->SetTransform(g->GetPosition(), g->GetAngle());
        if (g->GetType() == b2_staticBody) continue;
        c->SetLinearVelocity(g->GetLinearVelocity());
        c->SetAngularVelocity(g->GetAngularVelocity());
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

/// A fixed flight of 600 steps from the start of the run, with a fingerprint of where every body of the game's
/// world ended up and how fast it moves: run alone (--benchmark_filter=FlightFingerprint) in two builds, the same
/// fingerprint says both stepped the same to the bit.
void FlightFingerprint(benchmark::State& state) {
    Level& l = Shared();
    for (auto _ : state) FlyOneStep(l);
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (const b2Body* b = PhysicsWorld::Get().Simulation().GetBodyList(); b; b = b->GetNext()) {
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
    }
    std::printf("fingerprint after %d steps: %016llx\n", l.step, static_cast<unsigned long long>(hash));
}
BENCHMARK(FlightFingerprint)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// Both side by side, alternating, so a noisy machine affects both alike; reports the ratio.
void GameOverBox2D(benchmark::State& state) {
    Level& l = Shared();
    using Clock = std::chrono::steady_clock;
    double game = 0, box = 0, physics = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        FlyOneStep(l);
        auto t1 = Clock::now();
        physics += l.engine->LastFrameTimings().physics;
        MirrorBodies(l, l.step % 50 == 0);
        auto t1b = Clock::now();
        l.box2d->Step(0.02f, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
        auto t2 = Clock::now();
        game += std::chrono::duration<double>(t1 - t0).count();
        box += std::chrono::duration<double>(t2 - t1b).count();
    }
    state.counters["game_us"] = game / static_cast<double>(state.iterations()) * 1e6;
    state.counters["box2d_us"] = box / static_cast<double>(state.iterations()) * 1e6;
    // The game's own physics step (its world's step with the wrapper's work before and after it).
    state.counters["game_physics_us"] = physics / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = box > 0 ? game / box : 0;
    // The swarm flies as one blob; the collision matrix (and Box2D's filter bits in the copy) lets its wisps'
    // triggers meet zones only, so both worlds keep a handful of contacts, not hundreds.
    state.counters["contacts_game"] = PhysicsWorld::Get().ContactCount();
    state.counters["contacts_box2d"] = l.box2d->GetContactCount();
    state.counters["copies"] = l.copies;
    // LW_BENCH_CONTACTS=1 lists the game's contacts by the pair of objects (fixture type, S: a sensor).
    if (std::getenv("LW_BENCH_CONTACTS")) {
        std::map<std::string, int> kinds;
        for (b2Contact* c = const_cast<b2World&>(PhysicsWorld::Get().Simulation()).GetContactList(); c; c = c->GetNext()) {
            auto name = [](b2Fixture* f) {
                auto* col = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
                return std::string(f->IsSensor() ? "S:" : "") + std::to_string(f->GetType()) + ":" + (col ? col->GetObject().Name() : "?");
            };
            std::string a = name(c->GetFixtureA()), b = name(c->GetFixtureB());
            if (b < a) std::swap(a, b);
            kinds[a + " | " + b + (c->IsTouching() ? " touching" : "")]++;
        }
        for (auto& [k, n] : kinds) std::printf("%4d %s\n", n, k.c_str());
        int awake = 0, dynamic = 0;
        for (const b2Body* b = PhysicsWorld::Get().Simulation().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) {
                ++dynamic;
                awake += b->IsAwake();
                auto* rb = reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
                if (b->IsAwake() && rb && !rb->GetObject().GetComponent<SwarmWisp>())
                    std::printf("  awake %s v=(%g,%g) at (%g,%g) sleep=%d\n", rb->GetObject().Name().c_str(), b->GetLinearVelocity().x,
                                b->GetLinearVelocity().y, b->GetPosition().x, b->GetPosition().y, b->IsSleepingAllowed());
            }
        std::printf("%d of %d dynamic bodies awake\n", awake, dynamic);
    }
}
BENCHMARK(GameOverBox2D)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
