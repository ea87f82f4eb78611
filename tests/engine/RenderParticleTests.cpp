// Particle systems and trails as simulations (no drawing needed): emission by rate and bursts, cycles,
// stop/clear with children, gravity, simulation space, colour over lifetime, determinism; trail points.

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Steps particle systems and trails through engine frames and compares counts, positions and
// velocities with values worked out by hand. Sixty frames stand for one second, so rates,
// lifetimes and durations translate directly into frame counts. Tests configure a system from
// Make() first and then start it with Play(), or call Emit() to get particles at once without a
// frame. Counts near a time boundary are given a tolerance of one, while caps, clears and stopped
// systems are checked exactly.
class RenderParticleTests : public EngineFixture {
protected:
    ParticleSystem& Make(const char* name = "FX", Transform* parent = nullptr) {
        Object& o = engine->CreateObject(name, parent);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        // With a rate of 0, Play() alone emits nothing, so the burst cases count burst particles
        // only.
        ps.rateOverTime = 0;
        return ps;
    }
};

TEST_F(RenderParticleTests, RateBurstsAndCycles) {
    // A lifetime of 10 s outlasts the longest run of 150 frames (2.5 s), so nothing dies in the
    // first four cases. In the last one particles die after 0.5 s, which holds the count at 60 x
    // 0.5 = 30.
    struct Case {
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float duration, lifetime;
        int frames;
        size_t expected;
    } cases[] = {
        {10, {}, true, 5, 10, 60, 10},          // one second at 10 per second
        {0, {{0, 7}}, true, 5, 10, 10, 7},      // a burst at the start
        {0, {{0.5f, 3}}, true, 1, 10, 150, 9},  // a burst per cycle: at 0.5, 1.5, 2.5 s
        {0, {{0.5f, 3}}, false, 1, 10, 150, 3}, // no repeat without looping
        {60, {}, true, 5, 0.5f, 120, 30},       // a steady state of rate x lifetime
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = Make();
        ps.rateOverTime = c.rate;
        ps.bursts = c.bursts;
        ps.looping = c.looping;
        ps.duration = c.duration;
        ps.startLifetime = c.lifetime;
        ps.Play();
        Frames(c.frames);
        EXPECT_NEAR(double(ps.ParticleCount()), double(c.expected), 1.0) << c.rate << " " << c.frames;
        // The system goes before the next case makes its own; the reference must not be used after
        // this.
        engine->DestroyImmediate(ps.GetObject());
    }
}

TEST_F(RenderParticleTests, NonLoopingSystemStopsPlayingWhenItsParticlesDie) {
    ParticleSystem& ps = Make();
    ps.looping = false;
    ps.duration = 0.5f;
    // Emission ends at 0.5 s, and a particle born then lives until 1.0 s. The checks therefore
    // fall at 0.75 s, between the two, and at 75 frames or 1.25 s, after both.
    ps.startLifetime = 0.5f;
    ps.rateOverTime = 20;
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    Frames(45); // 0.75 s: emission is over, the last particles still live
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_GT(ps.ParticleCount(), 0u);
    Frames(30);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(RenderParticleTests, StopClearAndEmitReachChildren) {
    ParticleSystem& parent = Make("Parent");
    ParticleSystem& child = Make("Child", &parent.GetTransform());
    // Ten seconds of life is far more than the test runs, so no particle dies by age and the count
    // after Stop() can be compared exactly. Half a second at 30 per second gives about 15, above
    // the 10 asked for.
    for (ParticleSystem* p : {&parent, &child}) {
        p->rateOverTime = 30;
        p->startLifetime = 10;
    }
    parent.Play();
    EXPECT_TRUE(child.IsPlaying()) << "play reaches the children";
    Frames(30);
    size_t before = child.ParticleCount();
    EXPECT_GT(before, 10u);
    parent.Stop();
    Frames(30);
    EXPECT_EQ(child.ParticleCount(), before) << "stopping keeps live particles but emits no more";
    // Unlike a system that runs out by itself, a stopped one no longer counts as playing even
    // while its particles live.
    EXPECT_FALSE(child.IsPlaying());
    // The plain Stop() kept the live particles; with these flags they are removed, in the child
    // too.
    parent.Stop(true, true);
    EXPECT_EQ(child.ParticleCount(), 0u);
    EXPECT_EQ(parent.ParticleCount(), 0u);
    parent.Emit(5);
    EXPECT_EQ(parent.ParticleCount(), 5u) << "emit works while stopped";
    // Emit() acts on the one system it is called on, unlike Play() and Stop().
    EXPECT_EQ(child.ParticleCount(), 0u);
    parent.Clear(false);
    EXPECT_EQ(parent.ParticleCount(), 0u);
    parent.maxParticles = 3;
    // Emission stops at the cap: 3 of the 10 asked for are made.
    parent.Emit(10);
    EXPECT_EQ(parent.ParticleCount(), 3u);
}

TEST_F(RenderParticleTests, GravitySpaceAndColourOverLifetime) {
    ParticleSystem& ps = Make();
    ps.shape = ParticleShape::Box;
    // A box of no size with no start speed puts the particle exactly at the object, so gravity is
    // the only thing that moves it.
    ps.boxSize = {0, 0, 0};
    ps.startSpeed = 0;
    ps.startLifetime = 2;
    ps.gravityModifier = 1;
    ps.simulationSpace = SimulationSpace::World;
    ps.GetTransform().SetPosition({5, 0, 0});
    ps.Emit(1);
    Frames(60);
    ASSERT_EQ(ps.ParticleCount(), 1u);
    const auto& p = ps.Particles()[0];
    EXPECT_NEAR(p.position.x, 5, 1e-4);
    // The exact fall is 4.905; summing 60 steps with the speed updated first would give 9.81 x
    // 1830 / 3600, about 4.99, so 0.2 leaves room for stepping.
    EXPECT_NEAR(p.position.y, -0.5 * 9.81, 0.2) << "falls about g/2 in a second";
    // World particles stay behind when the object moves; local ones move with it.
    ps.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(ps.Particles()[0].position.x, 5, 1e-4);
    ParticleSystem& local = Make("Local");
    local.shape = ParticleShape::Box;
    local.boxSize = {0, 0, 0};
    local.startSpeed = 0;
    local.Emit(1);
    EXPECT_NEAR(local.Particles()[0].position.x, 0, 1e-6);
    local.colorOverLifetimeEnabled = true;
    local.colorOverLifetime = Gradient::Of({1, 1, 1, 1}, {1, 0, 0, 0});
    EXPECT_EQ(local.colorOverLifetime.Evaluate(0.5f), Color(1, 0.5f, 0.5f, 0.5f));
    // Times past the last key hold its colour.
    EXPECT_EQ(local.colorOverLifetime.Evaluate(2), Color(1, 0, 0, 0));
}

TEST_F(RenderParticleTests, ShapesAndSeededRunsRepeat) {
    // The seed is set before the system is made and emits, so equal seeds draw the same numbers.
    // Positions are copied out because the particles go with their object.
    auto run = [&](uint64_t seed) {
        Random::SetSeed(seed);
        ParticleSystem& ps = Make();
        ps.shape = ParticleShape::Circle;
        ps.radius = 2;
        ps.startSpeed = 1;
        ps.Emit(50);
        std::vector<Vec3> out;
        for (auto& p : ps.Particles()) {
            EXPECT_LE(Vec2(p.position.x, p.position.y).Length(), 2.0001f);
            EXPECT_NEAR(p.velocity.Length(), 1, 1e-4);
            out.push_back(p.position);
        }
        engine->DestroyImmediate(ps.GetObject());
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
    ParticleSystem& cone = Make("Cone");
    cone.shape = ParticleShape::Cone;
    cone.angle = 20;
    cone.startSpeed = 1;
    cone.Emit(100);
    // At speed 1 the y component is the cosine of the angle to +y, so it may not fall below cos
    // 20°, about 0.94.
    for (auto& p : cone.Particles()) {
        EXPECT_GE(p.velocity.y, std::cos(20 * DEG2RAD) - 1e-4) << "inside the cone around +y";
    }
}

TEST_F(RenderParticleTests, TrailKeepsPointsForItsTime) {
    Object& o = engine->CreateObject("Guide");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    // Each step of 0.2 exceeds the minimum distance of 0.1, so each frame adds a point.
    for (int i = 0; i < 30; ++i) {
        o.GetTransform().SetPosition({i * 0.2f, 0, 0});
        Frames(1);
    }
    // About 0.5 s worth of points at one per frame.
    EXPECT_NEAR(double(trail.PositionCount()), 30.0, 1.0);
    Frames(1); // standing still adds nothing
    size_t still = trail.PositionCount();
    EXPECT_LE(still, 30u);
    trail.emitting = false;
    // 40 frames are about 0.67 s, longer than the 0.5 s a point is kept.
    Frames(40);
    EXPECT_EQ(trail.PositionCount(), 0u) << "without emitting the trail runs out";
    trail.emitting = true;
    Frames(1);
    // The first point after emitting resumes needs no movement.
    EXPECT_EQ(trail.PositionCount(), 1u);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0u);
}

} // namespace
} // namespace lw::test
