// Hazards and triggers on the headless engine: thorns, slime, falling rocks, cogs, the smasher's cycle, zoom
// and shake triggers and the generic trigger box.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"
#include "game/audio/ManagedAudioSource.h"
#include "game/audio/StandaloneAudioService.h"
#include "game/gameplay/BackwardMovement.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/WaterMovement.h"
#include "game/world/CameraController.h"
#include "game/world/CameraShakeTrigger.h"
#include "game/world/CameraZoomTrigger.h"
#include "game/world/FallingTrigger.h"
#include "game/world/OppositeDirection.h"
#include "game/world/PoisonousThorns.h"
#include "game/world/PositionShaker.h"
#include "game/world/RotatingCog.h"
#include "game/world/Smasher.h"
#include "game/world/Sticky.h"
#include "game/world/TriggerBox.h"
#include "tests/game/HazardTestsFixture.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Drives hazards and triggers in small hand-built scenes and checks their effect on light, joints,
// bodies, camera and sound. A test builds its objects through a fixture helper, runs a frame where
// the component needs one to get ready, then either hands it a contact directly or lets a moving
// body reach it through the physics. Time moves only when a test asks for frames, so the expected
// values follow from counting steps of this length. Components that need their fields at
// activation are built on an inactive object, which is switched on last.
constexpr double STEP = 0.02; // one frame = one physics step

class HazardTest : public EngineFixture {
protected:
    // Overriding SetUp replaces the base version, so it has to be called here, and before
    // NewScene.
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
    }
    /// Runs whole physics steps for about the given seconds.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / STEP)), STEP); }
};

// --- Thorns -------------------------------------------------------------------------------------------------

class ThornsTest : public HazardTest {
protected:
    // The object stays inactive until the effect pool is assigned, so the component never wakes
    // without one. No collider is added: contacts arrive through direct calls to
    // OnCollisionEnter2D unless a test adds a shape itself.
    PoisonousThorns& MakeThorns() {
        Object& o = engine->CreateObject("Thorns");
        o.SetActive(false);
        auto& thorns = o.AddComponent<PoisonousThorns>();
        thorns.hitEffectPool = &MakeEffectPool("ThornHitPool", 0.5f);
        o.SetActive(true);
        return thorns;
    }
    // Counts whatever particle system is playing in the whole scene, not just those from the
    // thorns' pool, so another playing system in a test would be counted too. Effects that are no
    // longer playing drop out of the number.
    int ActiveEffects() {
        int n = 0;
        for (auto* p : engine->FindObjectsOfType<ParticleSystem>())
            if (p->IsPlaying()) ++n;
        return n;
    }
};

// The light goes 1, 0.9, 0.9, 0.8. The last contact also shows that an ignored one does not
// restart the rest: counted from 0.3 s, the rest would last until 0.8 s and swallow the contact at
// 0.6 s.
TEST_F(ThornsTest, ContactsInsideTheRestAreIgnoredAndTheNextOneAfterItCounts) {
    TestGuide guide = MakeGuide({0, 0, 0});
    PoisonousThorns& thorns = MakeThorns();
    Frames(1, STEP);
    struct Case {
        double at;
        float lightAfter;
        int effectsAfter;
    };
    // Contacts at 0, 0.3 and 0.6 seconds: the second falls into the 0.5 s rest.
    const Case cases[] = {{0.0, 0.9f, 1}, {0.3, 0.9f, 1}, {0.6, 0.8f, 2}};
    double now = 0;
    for (const Case& c : cases) {
        // The table holds absolute times, so only the difference is run: no frames before the
        // first contact, then 15 frames before each of the other two.
        Seconds(c.at - now);
        now = c.at;
        thorns.OnCollisionEnter2D(guide.Contact());
        EXPECT_NEAR(guide.light->lightValue(), c.lightAfter, 1e-5) << "contact at " << c.at;
        EXPECT_EQ(ActiveEffects(), c.effectsAfter) << "contact at " << c.at;
    }
    EXPECT_NEAR(guide.view->InternalFlickeringDuration(), PoisonousThorns::FLICKER_DURATION, 1e-5);
    // Each effect goes back to its pool once its particles have run (0.5 s) plus one second.
    Seconds(1.6);
    EXPECT_EQ(ActiveEffects(), 0);
    // The second effect starts at 0.6 s, while the first is still out until 1.5 s, so the pool has
    // to supply two. The second is due back at 0.6 + 1.5 = 2.1 s, and the check comes at 2.2 s.
    EXPECT_EQ(thorns.hitEffectPool->IdleCount(), 2u);
}

// The thorns are left where they were created while the guide stands at (3, -2), so the position
// check tells the guide's spot from the thorns' own.
TEST_F(ThornsTest, HitEffectAppearsAtTheGuideAndPlays) {
    TestGuide guide = MakeGuide({3, -2, 0});
    PoisonousThorns& thorns = MakeThorns();
    Frames(1, STEP);
    thorns.OnCollisionEnter2D(guide.Contact());
    ParticleSystem* effect = nullptr;
    // Keeps the last system found, which is the hit effect as long as the scene holds no other
    // particle system.
    for (auto* p : engine->FindObjectsOfType<ParticleSystem>())
        effect = p;
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_NEAR(effect->GetTransform().Position().x, 3, 1e-4);
    EXPECT_NEAR(effect->GetTransform().Position().y, -2, 1e-4);
}

// The guide starts with 0.05 light and a hit costs 0.1, so without a lower limit the result would
// be -0.05.
TEST_F(ThornsTest, LightNeverGoesBelowZero) {
    TestGuide guide = MakeGuide({0, 0, 0}, 0.05f);
    PoisonousThorns& thorns = MakeThorns();
    Frames(1, STEP);
    thorns.OnCollisionEnter2D(guide.Contact());
    EXPECT_FLOAT_EQ(guide.light->lightValue(), 0);
}

TEST_F(ThornsTest, ContactBeforeTheFirstFrameOrWithAnythingElseIsIgnored) {
    TestGuide guide = MakeGuide({0, 0, 0});
    PoisonousThorns& thorns = MakeThorns();
    // No frame has run yet, and the thorns accept contacts only after their first one. The contact
    // below must therefore leave the light at 1.
    EXPECT_FALSE(thorns.acceptTrigger);
    thorns.OnCollisionEnter2D(guide.Contact());
    EXPECT_FLOAT_EQ(guide.light->lightValue(), 1);

    Frames(1, STEP);
    Rigidbody2D& rock = MakeBody("Rock", {1, 0, 0});
    Collision2D c;
    c.collider = rock.GetComponent<Collider2D>();
    c.rigidbody = &rock;
    thorns.OnCollisionEnter2D(c);
    EXPECT_TRUE(thorns.acceptTrigger) << "a rock must not start the rest";
    EXPECT_EQ(ActiveEffects(), 0);
}

// The physics delivers the contact here. The near face of the box is 1.5 units from the guide's
// centre, which at 4 units per second is covered in at most 0.375 s of the 0.6 s. Further touches
// within the 0.5 s rest cost nothing, so exactly one hit is taken off.
TEST_F(ThornsTest, GuideFlyingIntoThornsLosesLight) {
    TestGuide guide = MakeGuide({-2, 0, 0});
    PoisonousThorns& thorns = MakeThorns();
    thorns.GetObject().AddComponent<BoxCollider2D>().SetSize({1, 3});
    Frames(1, STEP);
    guide.body->SetVelocity({4, 0});
    Seconds(0.6);
    EXPECT_NEAR(guide.light->lightValue(), 0.9f, 1e-5);
}

// --- Slime ---------------------------------------------------------------------------------------------------

class StickyTest : public HazardTest {
protected:
    // The box reaches half a unit above the slime's centre, so a guide at y = 0.8 is close to its
    // top face.
    Sticky& MakeSlime() {
        Object& o = engine->CreateObject("Slime");
        o.AddComponent<BoxCollider2D>().SetSize({1, 1});
        return o.AddComponent<Sticky>();
    }
};

TEST_F(StickyTest, HoldsTheGuideWhileTheBreakForceMeltsThenCatchesAgainWithFullForce) {
    TestGuide guide = MakeGuide({0, 0.8f, 0});
    Sticky& slime = MakeSlime();
    Frames(1, STEP);
    slime.OnCollisionEnter2D(guide.Contact());
    FixedJoint2D* joint = slime.joint.Get();
    ASSERT_NE(joint, nullptr);
    // The melting starts with the catch.
    const float firstForce = joint->breakForce;
    // The first 0.05 is already gone when the catching call returns, so the full 5 is never seen
    // from outside.
    EXPECT_FLOAT_EQ(firstForce, 5 - 0.05f);
    EXPECT_EQ(joint->connectedBody.Get(), guide.body);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    EXPECT_FLOAT_EQ(joint->breakTorque, 0);

    // A second contact while it holds changes nothing.
    Seconds(0.2);
    slime.OnCollisionEnter2D(guide.Contact());
    std::vector<FixedJoint2D*> joints;
    slime.GetObject().GetComponents(joints);
    // The held joint must be kept as it is: a second one would hold the guide with a fresh force
    // and undo the melting.
    EXPECT_EQ(joints.size(), 1u);
    EXPECT_EQ(slime.joint.Get(), joint);

    // The guide stays where it touched, and the break force falls by 0.5 per second.
    Seconds(1.8);
    // Held for 0.2 + 1.8 = 2 s, the joint has lost 2 x 0.5 = 1 of its 5. The tolerance allows one
    // melting cut of 0.05 more or less, depending on which frame it falls in.
    EXPECT_NEAR(joint->breakForce, 4.0f, 0.051f);
    EXPECT_NEAR(guide.body->Position().y, 0.8f, 0.01f);

    // Pulling with 2 units of force: the guide escapes once the break force has melted below it (~6 s in).
    double heldFor = 2;
    // The count starts at 2 because the joint has already held that long. The limit of 12 s ends
    // the loop if the joint never breaks, so the test fails instead of hanging.
    while (slime.joint.Get() && heldFor < 12) {
        guide.body->AddForce({0, 2});
        Frames(1, STEP);
        heldFor += STEP;
    }
    EXPECT_EQ(slime.joint.Get(), nullptr);
    // 5 - 0.5 x 6 = 2, the pulling force. The tolerance of 0.25 s corresponds to 0.125 of break
    // force.
    EXPECT_NEAR(heldFor, 6.0, 0.25);
    for (int i = 0; i < 25; ++i) {
        guide.body->AddForce({0, 2});
        Frames(1, STEP);
    }
    EXPECT_GT(guide.body->Position().y, 1.0f) << "the guide flies free";

    // The contact is handed over directly, so it counts although the guide has flown off. The new
    // joint must start from the same force as the first, not from the roughly 2 at which that one
    // broke.
    slime.OnCollisionEnter2D(guide.Contact());
    ASSERT_NE(slime.joint.Get(), nullptr);
    EXPECT_FLOAT_EQ(slime.joint->breakForce, firstForce);
}

// Uses the templates instead of hand-built objects, so the catch comes from the guide's own fall
// and the release from its own flight force. Both waiting loops have a time limit, which turns a
// guide that never lands or never gets loose into a failure.
TEST_F(StickyTest, TheRealGuideFallsIntoSlimeAndFliesOutByItself) {
    Object* slimeObject = engine->Instantiate("Prefabs/Level/Slime");
    Object* guideObject = engine->Instantiate("Prefabs/Level/Guide");
    ASSERT_TRUE(slimeObject && guideObject);
    auto* view = guideObject->GetComponent<GuideView>();
    auto* slime = slimeObject->GetComponent<Sticky>();
    ASSERT_TRUE(view && slime);
    guideObject->GetTransform().SetPosition({0, 2, 0});
    Frames(1, STEP);
    view->StartGuide();
    double t = 0;
    while (!slime->joint.Get() && t < 3) {
        Frames(1, STEP);
        t += STEP;
    }
    ASSERT_NE(slime->joint.Get(), nullptr) << "the guide dropped onto the slime and was caught";
    EXPECT_TRUE(slime->particles->IsPlaying());
    // Holding the pointer pushes with the flight force; the melting joint lets go within its ten seconds.
    Input::InjectPointer(true, {100, 100});
    double held = 0;
    while (slime->joint.Get() && held < 11) {
        Frames(1, STEP);
        held += STEP;
    }
    EXPECT_EQ(slime->joint.Get(), nullptr);
    // The lower limit shows that the slime really held against the flight force; the upper one is
    // the ten seconds of melting plus half a second of slack.
    EXPECT_GT(held, 0.5);
    EXPECT_LT(held, 10.5);
    // Goes into the test report only; no check depends on it.
    RecordProperty("heldSeconds", std::to_string(held));
    Seconds(1);
    EXPECT_GT(guideObject->GetTransform().Position().y, slimeObject->GetTransform().Position().y + 2);
    EXPECT_FALSE(slime->particles->IsEmitting());
    // The pointer state is set through a static call, so it is released by hand. Only EXPECT
    // checks stand between press and release: an ASSERT there would return early and leave the
    // pointer held.
    Input::InjectPointer(false, {100, 100});
}

// A guide brushing the slime again and again (caught, torn free, caught) hears one squelch per clip, never a
// rattle: the catch sound waits for its clip and the slime's minimum interval.
TEST_F(StickyTest, RepeatedCatchesDoNotRattleTheSound) {
    // The service component has to exist before AudioShared is asked for the service on the next
    // line.
    engine->CreateObject("Standalone").AddComponent<StandaloneAudioService>();
    auto& audio = AudioShared<AudioService>();
    // 28665 samples at 44100 per second give a silent clip of 0.65 s.
    audio.ServiceComponent()->Library().AddItem(AudioId::Slime,
                                                AudioClip::FromSamples("slime", std::vector<float>(28665), 1, 44100));
    // Out of the physics' reach: only the touches below reach the slime.
    TestGuide guide = MakeGuide({0, 5, 0});
    Sticky& slime = MakeSlime();
    Frames(1, STEP);
    log->Clear();
    // A touch every 0.3 s for 3 s, the joint torn off after each.
    for (int touch = 0; touch < 10; ++touch) {
        slime.OnCollisionEnter2D(guide.Contact());
        // With the joint still in place the next touch would change nothing, so it is removed to
        // make each touch a new catch.
        if (FixedJoint2D* j = slime.joint.Get()) engine->Destroy(*j);
        Seconds(0.3);
    }
    // The clip lasts 0.65 s, the interval 1 s: touches at 0, 1.2 and 2.4 s sound.
    EXPECT_EQ(log->Count("Requested to play Slime"), 3u);
}

// The rock lies where a guide would be caught, so only what it is can keep the joint from being
// made.
TEST_F(StickyTest, IgnoresEverythingButTheGuide) {
    Sticky& slime = MakeSlime();
    Rigidbody2D& rock = MakeBody("Rock", {0, 0.8f, 0});
    Frames(1, STEP);
    Collision2D c;
    c.collider = rock.GetComponent<Collider2D>();
    c.rigidbody = &rock;
    slime.OnCollisionEnter2D(c);
    EXPECT_EQ(slime.GetComponent<FixedJoint2D>(), nullptr);
}

// --- Falling rocks -------------------------------------------------------------------------------------------

TEST_F(HazardTest, AWispEnteringAFallingTriggerDropsTheRocks) {
    Rigidbody2D& rockA = MakeBody("RockA", {5, 4, 0}, 1);
    Rigidbody2D& rockB = MakeBody("RockB", {6, 4, 0}, 1);
    Object& zone = MakeZone("FallingTrigger", {0, 0, 0}, {2, 4});
    auto& trigger = zone.AddComponent<FallingTrigger>();
    trigger.connectedObjects = {&rockA, &rockB};
    // Switching the zone on is what makes the listed rocks kinematic, as the checks below run
    // without a frame in between. The list must therefore be filled before this line.
    zone.SetActive(true);
    EXPECT_TRUE(rockA.IsKinematic());
    EXPECT_TRUE(rockB.IsKinematic());
    Seconds(0.5);
    EXPECT_NEAR(rockA.Position().y, 4, 1e-5) << "held until something passes";

    Rigidbody2D& wisp = MakeBody("Wisp", {-3, 0, 0});
    wisp.GetObject().SetTag("Wisp");
    // The zone begins at x = -1, two units ahead of the wisp. At 6 units per second its centre
    // gets there after a third of a second and stands at x = 0 after the half second that follows.
    wisp.SetVelocity({6, 0});
    Seconds(0.5);
    EXPECT_FALSE(rockA.IsKinematic());
    EXPECT_FALSE(rockB.IsKinematic());
    Seconds(0.5);
    EXPECT_LT(rockA.Position().y, 3.5f);
    EXPECT_LT(rockB.Position().y, 3.5f);
}

// --- Cogs ----------------------------------------------------------------------------------------------------

TEST_F(HazardTest, CogsTurnOneDegreePerStepAndStayWithinOneTurn) {
    struct Case {
        float speed;
        float startAngle;
    };
    // 50 degrees per second over a 0.02 s step is one degree. The second and third case start half
    // a degree short of a full turn, so a single step crosses it, once upwards and once downwards.
    const Case cases[] = {{50, 0}, {50, 359.5f}, {-50, -359.5f}};
    for (const Case& c : cases) {
        Object& cogObject = engine->CreateObject("Cog");
        cogObject.GetTransform().SetRotation({0, 0, c.startAngle});
        auto& body = cogObject.AddComponent<Rigidbody2D>();
        body.SetIsKinematic(true);
        cogObject.AddComponent<CircleCollider2D>();
        // The turning component sits on its own object and reaches the cog through its list, which
        // lets the test switch the cog off further down while the component keeps running.
        Object& driver = engine->CreateObject("Cogs");
        driver.SetActive(false);
        auto& cog = driver.AddComponent<RotatingCog>();
        cog.rotationSpeed = c.speed;
        cog.cogs = {&body};
        driver.SetActive(true);
        Frames(1, STEP);
        float previous = body.Rotation();
        for (int i = 0; i < 50; ++i) {
            Frames(1, STEP);
            float gained = body.Rotation() - previous;
            // Undoes the wrap at a full turn: going from 359.5 to 0.5 reads as -359, and adding
            // 360 gives the real step of 1. The next line does the same for cogs turning the other
            // way.
            if (gained > 180) gained -= 360;
            if (gained < -180) gained += 360;
            EXPECT_NEAR(gained, c.speed * 0.02f, 1e-3) << "speed " << c.speed << " step " << i;
            EXPECT_LE(std::fabs(body.Rotation()), 360.0f);
            previous = body.Rotation();
        }
        // A switched-off cog keeps its angle.
        cogObject.SetActive(false);
        // The driver is still active and still lists this body, so the angle stays put only if the
        // component passes over switched-off cogs.
        const float held = cogObject.GetTransform().Rotation().z;
        Seconds(0.2);
        EXPECT_FLOAT_EQ(cogObject.GetTransform().Rotation().z, held);
        // The driver's list points at the cog's body, so both are removed together, and a frame
        // runs before the next case builds its own pair.
        engine->Destroy(driver);
        engine->Destroy(cogObject);
        Frames(1, STEP);
    }
}

// --- Smasher -------------------------------------------------------------------------------------------------

class SmasherTest : public HazardTest {
protected:
    // The block's placed height of 1 is the bottom of the stroke and upYPosition the top, so it
    // travels 3 units. The root stays inactive until the timings and references are set, because
    // waking it already raises the block.
    Smasher& MakeSmasher(float initialDelay) {
        Object& root = engine->CreateObject("Smasher");
        root.SetActive(false);
        Object& block = engine->CreateObject("Block", &root.GetTransform());
        block.GetTransform().SetLocalPosition({0, 1, 0});
        block.AddComponent<Rigidbody2D>().SetIsKinematic(true);
        block.AddComponent<BoxCollider2D>().SetSize({2, 1});
        Object& dust = engine->CreateObject("Dust", &root.GetTransform());
        auto& particles = dust.AddComponent<ParticleSystem>();
        // Without this the dust could already be playing, and the checks after an impact would
        // prove nothing.
        particles.playOnAwake = false;
        particles.rateOverTime = 50;
        auto& smasher = root.AddComponent<Smasher>();
        smasher.upYPosition = 4;
        smasher.smashDuration = 0.4f;
        smasher.waitDown = 0.3f;
        smasher.liftDuration = 1.0f;
        smasher.waitUp = 0.5f;
        smasher.initialDelay = initialDelay;
        smasher.container = &block;
        smasher.smashParticles = &particles;
        root.SetActive(true);
        return smasher;
    }
    // The local height is read, so the value does not depend on where the root stands.
    float BlockY(Smasher& s) { return s.container->GetTransform().LocalPosition().y; }
};

TEST_F(SmasherTest, WithoutInitialDelayTheFirstDropStartsAtOnce) {
    Smasher& smasher = MakeSmasher(0);
    EXPECT_FLOAT_EQ(BlockY(smasher), 4) << "raised as soon as it is created";
    Frames(2, STEP);
    EXPECT_LT(BlockY(smasher), 4);
    // Together with the two frames above this makes 0.44 s: past the 0.4 s drop and still inside
    // the 0.3 s the block rests at the bottom.
    Seconds(0.4);
    EXPECT_NEAR(BlockY(smasher), 1, 1e-3) << "down at the placed position after smashDuration";
    EXPECT_TRUE(smasher.smashParticles->IsPlaying());
}

TEST_F(SmasherTest, InitialDelayHoldsTheBlockRaised) {
    Smasher& smasher = MakeSmasher(1);
    // 48 frames, two short of the 1 s delay. The 0.2 s after that end 0.16 s into the drop.
    Seconds(0.96);
    EXPECT_FLOAT_EQ(BlockY(smasher), 4);
    Seconds(0.2);
    EXPECT_LT(BlockY(smasher), 4);
}

TEST_F(SmasherTest, CycleLoopsWithoutAJump) {
    Smasher& smasher = MakeSmasher(0);
    // One cycle: 0.4 drop + 0.3 down + 1.0 lift + 0.5 up = 2.2 s. Over three cycles no step moves the block
    // further than the fastest part of the drop allows (3 units in 0.4 s with in-out cubic: at most 3x the
    // mean speed, with a fifth for slack); a jump back up at the restart would be 3 units in one step.
    const float maxStep = 3.0f / 0.4f * 3.0f * static_cast<float>(STEP) * 1.2f;
    float previous = BlockY(smasher);
    float lowest = previous, highest = previous;
    // 330 frames of 0.02 s are 6.6 s, three cycles of 2.2 s.
    for (int i = 0; i < 330; ++i) {
        Frames(1, STEP);
        const float y = BlockY(smasher);
        EXPECT_LE(std::fabs(y - previous), maxStep) << "frame " << i;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        previous = y;
    }
    EXPECT_NEAR(lowest, 1, 1e-3);
    EXPECT_NEAR(highest, 4, 1e-3);
    EXPECT_TRUE(smasher.Sequence().IsActive());
    // The third cycle ends right at the last frame, so rounding decides whether it is already
    // counted; two are certain.
    EXPECT_GE(smasher.Sequence().CompletedLoops(), 2);
}

TEST_F(SmasherTest, DustStopsAndClearsAtTheEndOfEachCycle) {
    Smasher& smasher = MakeSmasher(0);
    // 0.2 s after the impact at 0.4 s, while the block is still down.
    Seconds(0.6);
    ParticleSystem& dust = *smasher.smashParticles;
    EXPECT_TRUE(dust.IsEmitting());
    Seconds(1.7); // just past the end of the first cycle (2.2 s)
    EXPECT_FALSE(dust.IsEmitting());
    // Stopping the emission alone would let the existing particles live on, so an empty system
    // shows that it was cleared too. The check at 2.3 s comes before the next impact at 2.6 s
    // brings new dust.
    EXPECT_EQ(dust.ParticleCount(), 0u);
}

// The thud and the shake belong to what is on screen: full near the camera, fading out towards hearingDistance,
// silent beyond it; the camera shakes only within shakeDistance.
TEST_F(SmasherTest, TheThudFadesWithTheCamerasDistanceAndOnlyANearImpactShakes) {
    Object& camera = engine->CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    auto& shaker = camera.AddComponent<PositionShaker>();
    struct Case {
        float x;
        bool heard;
        float loudness;
        bool shakes;
    } cases[] = {{0, true, 1.0f, true}, {8, true, 1.0f, true}, {13.5f, true, 0.5f, false}, {20, false, 0, false}};
    // At 8 units thud and shake are both complete; at 13.5 the thud is down to half and the shake
    // is already gone, so the shake has the shorter reach.
    for (const Case& c : cases) {
        Smasher& smasher = MakeSmasher(0);
        // The smasher is already awake, but no frame has run, so place, sound and shake are all
        // set before the first impact at 0.4 s.
        smasher.GetTransform().SetPosition({c.x, 0, 0});
        Object& sound = engine->CreateObject("Thud", &smasher.GetTransform());
        auto& source = sound.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetVolume(0.8f);
        smasher.audioSource = &sound.AddComponent<ManagedAudioSource>();
        Object& shakeObject = engine->CreateObject("Shake", &smasher.GetTransform());
        auto& shake = shakeObject.AddComponent<CameraShakeTrigger>();
        shake.shakeDuration = 0.3f;
        smasher.cameraShake = &shake;
        log->Clear();
        Seconds(0.45); // past the first impact (0.4 s)
        EXPECT_EQ(log->Count("[Smasher] Thud of"), c.heard ? 1u : 0u) << "x=" << c.x;
        if (c.heard) {
            // The fade scales the volume set on the source instead of replacing it: at 13.5 units
            // 0.8 x 0.5 = 0.4.
            EXPECT_NEAR(source.Volume(), 0.8f * c.loudness, 1e-3) << "x=" << c.x;
        }
        EXPECT_EQ(shaker.IsShaking(), c.shakes) << "x=" << c.x;
        engine->DestroyImmediate(smasher.GetObject());
        // Longer than the 0.3 s shake, so the shared shaker is at rest before the next case.
        // Otherwise a shake left over from x = 8 could be taken for one at 13.5.
        Seconds(0.5);
    }
}

// --- Camera triggers -----------------------------------------------------------------------------------------

class CameraTriggerTest : public HazardTest {
protected:
    // The tag marks this as the main camera, which the triggers under test work on.
    Camera& MakeMainCamera(float fov) {
        Object& o = engine->CreateObject("Main Camera");
        o.SetTag("MainCamera");
        auto& camera = o.AddComponent<Camera>();
        camera.fieldOfView = fov;
        return camera;
    }
};

// targetSize is a factor on the angle read in the first frame, not an angle: the first zoom goes
// from 30 to 30 x 2 = 60 in 2 s.
TEST_F(CameraTriggerTest, ZoomTriggerTweensTheViewFromItsStartAngleWithInOutSine) {
    Camera& camera = MakeMainCamera(30);
    TestGuide guide = MakeGuide({0, 0, 0});
    Object& zone = MakeZone("Zoom", {0, 0, 0}, {2, 2});
    auto& zoom = zone.AddComponent<CameraZoomTrigger>();
    zone.SetActive(true);
    Frames(1, STEP);
    EXPECT_FLOAT_EQ(zoom.startSize, 30);

    zoom.OnTriggerEnter2D(*guide.collider);
    struct Sample {
        double at;
        float fov;
    };
    // In-out sine: 0.5 x (1 - cos(pi x t)).
    auto expected = [](double t) {
        // Gives about 34.4 at 0.5 s, 45 at 1 s and 55.6 at 1.5 s.
        return static_cast<float>(30 + 30 * 0.5 * (1 - std::cos(std::numbers::pi * t / 2.0)));
    };
    const Sample samples[] = {{0.5, expected(0.5)}, {1.0, expected(1.0)}, {1.5, expected(1.5)}, {2.0, 60}};
    double now = 0;
    for (const Sample& s : samples) {
        Seconds(s.at - now);
        now = s.at;
        // At its fastest the curve gains about 0.47 degrees per frame, so the tolerance covers
        // being one frame early or late.
        EXPECT_NEAR(camera.fieldOfView, s.fov, 0.6f) << "at " << s.at;
    }
    Seconds(0.5);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);

    // Anything but the guide is ignored; a second trigger works from the angle it read on its first frame.
    Object& zone2 = MakeZone("Zoom2", {5, 0, 0}, {2, 2});
    auto& back = zone2.AddComponent<CameraZoomTrigger>();
    // This trigger reads 60 as its start, because the first zoom has finished by then, and so aims
    // at 60 x 1.5 = 90.
    back.targetSize = 1.5f;
    back.zoomDuration = 1;
    zone2.SetActive(true);
    Frames(1, STEP);
    EXPECT_FLOAT_EQ(back.startSize, 60);
    Rigidbody2D& rock = MakeBody("Rock", {5, 0, 0});
    back.OnTriggerEnter2D(*rock.GetComponent<Collider2D>());
    Seconds(1.2);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
    // Entering again must not multiply the current 60 once more, which would give 120.
    zoom.OnTriggerEnter2D(*guide.collider);
    Seconds(2.2);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60) << "the first trigger still aims at 30 x 2";

    // A trigger entered while another zoom runs takes over.
    back.OnTriggerEnter2D(*guide.collider);
    Seconds(0.5);
    const float widened = camera.fieldOfView;
    EXPECT_GT(widened, 60);
    zoom.OnTriggerEnter2D(*guide.collider);
    Seconds(0.6);
    // 1.1 s after its start the 1 s widening would have ended at 90 had it kept running, so a
    // smaller angle shows that it was stopped.
    EXPECT_LT(camera.fieldOfView, widened) << "the widening stopped where it was";
    Seconds(1.6);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
}

TEST_F(CameraTriggerTest, ShakeMovesTheCameraAndReturnsItExactly) {
    Camera& camera = MakeMainCamera(60);
    Transform& t = camera.GetTransform();
    t.SetPosition({2, 1, -10});
    auto& shaker = camera.GetObject().AddComponent<PositionShaker>();
    shaker.strength = 0.5f;
    Object& o = engine->CreateObject("ShakeTrigger");
    auto& trigger = o.AddComponent<CameraShakeTrigger>();
    trigger.shakeDuration = 0.6f;
    // The trigger finds the shaker by itself as soon as it is added, so the camera and its shaker
    // have to be created first.
    ASSERT_EQ(trigger.shaker.Get(), &shaker);

    // A running move on the camera is killed where it stands; the shake centres on that spot.
    Tweens::MoveX(t, 12, 10);
    Seconds(0.2);
    // The move is still under way here, so this spot is neither its start nor its goal.
    const Vec3 centre = t.Position();
    trigger.ShakeCamera();
    float largest = 0;
    // These 25 frames cover 0.5 s of the 0.6 s shake. No position may lie further from the centre
    // than the strength, apart from rounding.
    for (int i = 0; i < 25; ++i) {
        Frames(1, STEP);
        largest = std::max(largest, Vec3::Distance(t.Position(), centre));
        EXPECT_LE(Vec3::Distance(t.Position(), centre), 0.5f + 1e-4);
    }
    EXPECT_GT(largest, 0.05f);
    Seconds(0.2);
    // By now 0.7 s have passed and the shake is over. Being back at the centre's x also shows that
    // the move to 12 did not resume.
    EXPECT_NEAR(t.Position().x, centre.x, 1e-5);
    EXPECT_NEAR(t.Position().y, centre.y, 1e-5);
    EXPECT_NEAR(t.Position().z, centre.z, 1e-5);
}

// --- Reversing zone -----------------------------------------------------------------------------------------

TEST_F(CameraTriggerTest, LeavingAReversingZoneRestoresForwardFlightAndTheCameraOffset) {
    Camera& camera = MakeMainCamera(60);
    auto& controller = camera.GetObject().AddComponent<CameraController>();
    TestGuide guide = MakeGuide({0, 0, 0});
    guide.view->GetObject().SetTag("Guide");
    // The zone stands away from the guide; the test hands it the guide's entries and exits.
    Object& zone = MakeZone("ReverseZone", {20, 0, 0}, {10, 6});
    // The zone covers x from 15 to 25 and the guide stays near the origin, so the physics adds no
    // entries or exits of its own.
    auto& reverse = zone.AddComponent<OppositeDirection>();
    zone.SetActive(true);
    ASSERT_EQ(reverse.cameraController.Get(), &controller);
    Frames(1, STEP);

    struct Case {
        std::shared_ptr<IGuideMovement> inside; // what the guide flies by when it leaves
    };
    // The first case leaves with the backward flight given on entry. The second swaps in a
    // swimming movement while inside, and leaving must restore forward flight from that as well.
    const Case cases[] = {{nullptr}, {std::make_shared<WaterMovement>(WaterMovement::Direction::Backward)}};
    for (const Case& c : cases) {
        reverse.OnTriggerEnter2D(*guide.collider);
        EXPECT_NE(dynamic_cast<BackwardMovement*>(guide.view->GuideMovementStrategy.get()), nullptr);
        Seconds(1.5);
        EXPECT_LT(controller.cameraCharacterOffset.x, 4.9f);
        EXPECT_GT(controller.cameraCharacterOffset.x, -4.9f) << "the swing takes 3 seconds";
        // 1.5 + 1.6 = 3.1 s, just past the end of the 3 s swing.
        Seconds(1.6);
        EXPECT_NEAR(controller.cameraCharacterOffset.x, OppositeDirection::backwardCameraOffset.x, 1e-4);

        if (c.inside) guide.view->GuideMovementStrategy = c.inside;
        reverse.OnTriggerExit2D(*guide.collider);
        EXPECT_NE(dynamic_cast<ForwardMovement*>(guide.view->GuideMovementStrategy.get()), nullptr);
        Seconds(1.5);
        // Halfway through the way back the offset must still be short of its final 5, so it swings
        // back instead of jumping.
        EXPECT_LT(controller.cameraCharacterOffset.x, 4.9f);
        Seconds(1.6);
        EXPECT_NEAR(controller.cameraCharacterOffset.x, 5, 1e-4);
        EXPECT_NEAR(controller.cameraCharacterOffset.y, 0, 1e-4);
    }
    // One entry and one exit for each of the two cases.
    EXPECT_EQ(log->Count("[OppositeDirection] Activating"), 2u);
    EXPECT_EQ(log->Count("[OppositeDirection] Deactivating"), 2u);
}

// This scene is given no camera controller, so the zone has nothing to swing, and the change of
// flight direction must not depend on it.
TEST_F(HazardTest, AReversingZoneWithoutCameraStillTurnsTheGuide) {
    TestGuide guide = MakeGuide({0, 0, 0});
    Object& zone = MakeZone("ReverseZone", {20, 0, 0}, {10, 6});
    auto& reverse = zone.AddComponent<OppositeDirection>();
    zone.SetActive(true);
    reverse.OnTriggerEnter2D(*guide.collider);
    EXPECT_NE(dynamic_cast<BackwardMovement*>(guide.view->GuideMovementStrategy.get()), nullptr);
    Rigidbody2D& rock = MakeBody("Rock", {1, 0, 0});
    reverse.OnTriggerExit2D(*rock.GetComponent<Collider2D>());
    EXPECT_NE(dynamic_cast<BackwardMovement*>(guide.view->GuideMovementStrategy.get()), nullptr)
        << "only the guide leaving counts";
    reverse.OnTriggerExit2D(*guide.collider);
    EXPECT_NE(dynamic_cast<ForwardMovement*>(guide.view->GuideMovementStrategy.get()), nullptr);
}

// --- Trigger box ---------------------------------------------------------------------------------------------

TEST_F(HazardTest, TriggerBoxRaisesItsCallbacksForAnyBody) {
    Object& zone = MakeZone("TriggerBox", {0, 0, 0}, {2, 4});
    auto& box = zone.AddComponent<TriggerBox>();
    int awakes = 0, triggers = 0;
    // Both callbacks are subscribed while the zone is inactive, because onAwake is raised by the
    // activation itself and a later subscriber would miss it.
    box.onAwake.Subscribe([&] { ++awakes; });
    box.onTrigger.Subscribe([&] { ++triggers; });
    zone.SetActive(true);
    EXPECT_EQ(awakes, 1);
    Rigidbody2D& rock = MakeBody("Rock", {-3, 0, 0});
    rock.SetVelocity({6, 0});
    Seconds(0.5);
    // The rock carries no tag and still counts. It is inside the zone for several steps, so a
    // count of one shows that the callback is raised on entry and not on each step.
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(box.color, (Color{1, 0, 0, 0.5f}));
}

} // namespace
} // namespace lw::test
