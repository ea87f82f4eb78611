// Creatures, props and small behaviours on the headless engine: robots, butterflies, squid robots, stones,
// geysers, the touch and idle props, the relays and helpers, light beams, and the gallery scene wired
// through scene events.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/behaviours/AnimationUtils.h"
#include "game/behaviours/CharacterPanicAnimation.h"
#include "game/behaviours/IdlePlusTouchAnimation.h"
#include "game/behaviours/ListExtensions.h"
#include "game/behaviours/SkeletonIdleAnimationController.h"
#include "game/behaviours/SmallBehaviours.h"
#include "game/behaviours/TriggerAnimation.h"
#include "game/behaviours/TriggerEventRelay.h"
#include "game/world/ButterflyController.h"
#include "game/world/Geysir.h"
#include "game/world/LightBeamFX.h"
#include "game/world/ParticleLightStrength.h"
#include "game/world/RobotController.h"
#include "game/world/StoneCollisionParticle.h"
#include "game/world/TriggerBox.h"
#include "game/world/WalkingCalamariBotController.h"
#include "tests/game/HazardTestsFixture.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

// Exercises creatures, props and small behaviours by stepping a headless engine and checking which
// clip plays, which state is reported, and what moved, appeared or vanished. Make and Skeleton
// build objects and clips of known length in the scene from SetUp, Seconds advances time, and
// Current names the clip on track 0. Many tests call a component's handler or raise its event
// directly, so no physics contact is needed. Checks sit just before and just after a clip
// boundary, so changing a clip length means redoing the times that follow. The last test loads the
// Gallery scene and runs as one story, in which later steps depend on earlier ones.
class LivingWorldTest : public test::EngineFixture {
protected:
    // The base SetUp has to run first because NewScene needs the engine; the scene pointer is kept
    // so that Make can place its objects there.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = &NewScene();
    }
    // Without a parent the object becomes a root of the test's scene. The position is set after
    // parenting, so it is applied with the parent already in place.
    Object& Make(const char* name, Vec3 at = {}, Object* parent = nullptr) {
        Object& o = engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr, scene);
        o.GetTransform().SetPosition(at);
        return o;
    }
    /// A skeleton with clips of the given lengths (each keys its root once at its end).
    SkeletonAnimation& Skeleton(Object& o, std::vector<std::pair<std::string, float>> clips) {
        // The extra braces around the bone make "bones" an array holding one object. The explicit
        // json object keeps "animations" an object even when no clips are given.
        nlohmann::json j = {{"bones", {{{"name", "root"}}}}, {"animations", nlohmann::json::object()}};
        // The single rotate key sits at time 0 with angle 0, so it cannot give the clip its
        // length; the duration entry carries that.
        for (auto& [name, d] : clips)
            j["animations"][name] = {{"duration", d},
                                     {"bones", {{"root", {{"rotate", {{{"time", 0}, {"angle", 0}}}}}}}}};
        auto& s = o.AddComponent<SkeletonAnimation>();
        s.Initialize(SkeletonData::Parse(j, "test"));
        return s;
    }
    // An empty track gives an empty string, so a comparison fails with a readable message instead
    // of dereferencing null.
    static std::string Current(SkeletonAnimation& s) {
        auto e = s.State()->GetCurrent(0);
        return e ? e->AnimationName() : "";
    }
    // Time is turned into whole frames at 60 per second, with the added half rounding to the
    // nearest: 0.25 s is 15 frames, and 1.98 s is 118.8, so 119 frames.
    float Seconds(float s) {
        Frames(static_cast<int>(s * 60 + 0.5f));
        return s;
    }
    Scene* scene = nullptr;
};

// Mining robot ----------------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, RobotWokenTwiceRunsItsSequenceOnceAndAgainWhenAwake) {
    Object& o = Make("Robot");
    auto& s = Skeleton(o, {{"sleep", 2}, {"wake-up", 1}, {"look", 1}, {"awake", 2}, {"shut-down", 1}, {"sleeping", 2}});
    auto& robot = o.AddComponent<RobotController>();
    robot.skeletonAnimation = &s;
    robot.defaultAnimation.animationId = "sleep";
    robot.wakeUpSequence = {{"wake-up"}, {"look"}, {"awake"}};
    robot.shutDownSequence = {{"shut-down"}, {"sleeping"}};
    // Awake is called by hand here, after the skeleton and the default clip have been assigned, so
    // that it has something to play.
    robot.Awake();
    EXPECT_EQ(Current(s), "sleep");
    EXPECT_EQ(robot.state, RobotController::State::Idle);

    robot.WakeUp();
    Seconds(0.5f);
    robot.WakeUp(); // ignored: already waking
    // Now 1.25 s after the first call, so the 1 s "wake-up" is over and "look" is playing. Had the
    // second call restarted the sequence, only 0.75 s of "wake-up" would have passed.
    Seconds(0.75f);
    EXPECT_EQ(Current(s), "look") << "the first run went on into its second clip";
    EXPECT_EQ(robot.state, RobotController::State::WakingUp);
    // At 2.25 s the last clip has been running for about 0.25 s of its 2 s: the robot counts as
    // awake when that clip starts, not when it ends.
    Seconds(1.0f);
    EXPECT_EQ(robot.state, RobotController::State::Awake);
    EXPECT_EQ(Current(s), "awake");
    // "awake" has now run for more than 3 s, well past its 2 s length, so it can still be current
    // only by looping.
    Seconds(3.0f);
    EXPECT_EQ(Current(s), "awake") << "the last clip loops";

    robot.WakeUp(); // awake: the sequence runs again
    EXPECT_EQ(robot.state, RobotController::State::WakingUp);
    EXPECT_EQ(Current(s), "wake-up");
    // Shutting down in the middle of waking replaces the running sequence. The 1 s "shut-down"
    // ends within the 1.25 s, and Sleeping is reached with the last clip, as Awake was.
    robot.ShutDown();
    Seconds(1.25f);
    EXPECT_EQ(robot.state, RobotController::State::Sleeping);
    EXPECT_EQ(Current(s), "sleeping");
}

// The state switches to WakingUp at once, but Awake comes with the last clip of a sequence. With
// no clips there is no such moment, so the robot stays in WakingUp however long it runs. It also
// has no skeleton assigned here.
TEST_F(LivingWorldTest, RobotWithAnEmptySequenceNeverFinishesWakingUp) {
    Object& o = Make("Robot");
    auto& robot = o.AddComponent<RobotController>();
    robot.WakeUp();
    Seconds(2);
    EXPECT_EQ(robot.state, RobotController::State::WakingUp);
}

// Butterfly -------------------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, ButterflyStartsFlyingWhenItsTriggerClipsHavePlayed) {
    Object& o = Make("Butterfly");
    auto& s = Skeleton(o, {{"rest", 1}, {"startle", 1}, {"take-off", 2}, {"fly", 0.5f}});
    auto& b = o.AddComponent<ButterflyController>();
    b.skeletonAnimation = &s;
    b.triggerSequence = {{"startle"}, {"take-off"}};
    b.flyAnimation = {"fly"};
    b.HandleTrigger();
    // "startle" takes 1 s and "take-off" 2 s, so the flight is due at 3 s: the checks fall at 2.9
    // s and 3.1 s.
    Seconds(2.9f);
    EXPECT_EQ(Current(s), "take-off");
    Seconds(0.2f);
    EXPECT_EQ(Current(s), "fly");
    // Two more seconds are four lengths of the 0.5 s "fly" clip, which shows that it loops.
    Seconds(2);
    EXPECT_EQ(Current(s), "fly");
}

// Squid robot -----------------------------------------------------------------------------------------------

struct PatrolCase {
    const char* name;
    // The sign of targetX puts the target to the right or left of the body, which starts at x = 0.
    // The three clip names follow in the order they are expected to play.
    float targetX;
    const char* walkOut;
    const char* turnFar;
    const char* walkBack;
};

TEST_F(LivingWorldTest, SquidRobotWalksAndTurnsByTheSideItsTargetIsOn) {
    const PatrolCase cases[] = {{"right", 4, "walk-right", "turn-right", "walk-left"},
                                {"left", -4, "walk-left", "turn-left", "walk-right"}};
    for (const PatrolCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& root = Make("Squid");
        Object& body = Make("Body", {0, 0, 0}, &root);
        Object& target = Make("Target", {c.targetX, 0, 0}, &root);
        auto& s =
            Skeleton(body, {{"walk-right", 0.8f}, {"walk-left", 0.8f}, {"turn-right", 0.5f}, {"turn-left", 0.5f}});
        auto& bot = root.AddComponent<WalkingCalamariBotController>();
        bot.skeletonAnimation = &s;
        bot.container = &body;
        bot.target = &target;
        Frames(1);
        EXPECT_EQ(Current(s), c.walkOut);
        Seconds(1.0f); // half way at 2 units per second
        // The target is 4 units away, so the walk takes 2 s and the body should be near x = 2 or
        // -2. One frame moves it about 0.033, so the tolerance allows a few frames of slack.
        EXPECT_NEAR(body.GetTransform().Position().x, c.targetX / 2, 0.15f);
        // At 2.2 s the body has arrived and is about 0.2 s into its 0.5 s turn, standing exactly
        // on the target.
        Seconds(1.2f);
        EXPECT_EQ(Current(s), c.turnFar);
        EXPECT_NEAR(body.GetTransform().Position().x, c.targetX, 1e-3f);
        // At 2.7 s the turn, due to end at 2.5 s, is over and the way back has begun.
        Seconds(0.5f);
        EXPECT_EQ(Current(s), c.walkBack);
        engine->DestroyImmediate(root);
    }
}

// Stone -----------------------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, StoneThrowsDustOnlyOnHardHitsAndNeverOnTheGuide) {
    struct Case {
        const char* name;
        float speed;
        bool onGuide;
        // The limit of 5 is inclusive: 4.9 gives nothing and 5 gives a puff. The guide case uses
        // 12, far above the limit, so its 0 can only come from what was hit.
        int puffs;
    } cases[] = {{"below the limit", 4.9f, false, 0}, {"at the limit", 5, false, 1}, {"guide", 12, true, 0}};
    test::TestGuide guide = test::MakeGuide({-20, 0, 0});
    guide.view->GetObject().SetTag("Guide");
    Rigidbody2D& ground = test::MakeBody("Ground", {0, -3, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& stone = Make("Stone");
        auto& dust = stone.AddComponent<StoneCollisionParticle>();
        // The contact is filled in by hand and passed straight to the handler, so the impact speed
        // is exactly the one in the table rather than whatever a simulated fall would give.
        Collision2D hit;
        hit.collider = c.onGuide ? guide.collider : ground.GetComponent<Collider2D>();
        hit.relativeVelocity = {0, -c.speed};
        hit.contactCount = 1;
        hit.contacts[0].point = {1.5f, -2.5f};
        dust.OnCollisionEnter2D(hit);
        Frames(1);
        std::vector<Object*> puffs;
        // The search covers the whole engine, so puffs are picked out by name from any other
        // particle systems.
        for (auto* p : engine->FindObjectsOfType<ParticleSystem>())
            if (p->GetObject().Name() == "StoneCollisionParticles") puffs.push_back(&p->GetObject());
        ASSERT_EQ(static_cast<int>(puffs.size()), c.puffs);
        if (c.puffs) {
            EXPECT_EQ(puffs[0]->GetTransform().Position(), (Vec3{1.5f, -2.5f, 0}));
            // The wait also matters for the next case, which expects 0 puffs: one left over from
            // this hit would be counted there.
            Seconds(1.6f);
            EXPECT_EQ(engine->FindByName("StoneCollisionParticles"), nullptr) << "the puff removes itself";
        }
        engine->DestroyImmediate(stone);
    }
}

// Geyser ----------------------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, TriggeredGeyserWaitsForItsOnBoxAndStopsAtItsOffBox) {
    Object& o = Make("Geyser");
    auto& particles = o.AddComponent<ParticleSystem>();
    particles.rateOverTime = 20;
    auto& on = Make("On").AddComponent<TriggerBox>();
    auto& off = Make("Off").AddComponent<TriggerBox>();
    auto& g = o.AddComponent<Geysir>();
    g.useTrigger = true;
    g.emitInIntervals = false;
    g.particles = &particles;
    g.triggerOn = &on;
    g.triggerOff = &off;
    Seconds(1);
    EXPECT_EQ(particles.ParticleCount(), 0);
    EXPECT_FALSE(particles.IsEmitting());
    // The geyser component decides the rate in the end: the 20 set on the particle system above
    // has become 30.
    EXPECT_EQ(particles.rateOverTime, 30);
    // Raising the box's event stands in for something entering it. At 30 per second, half a second
    // gives about 15 particles, so the check for more than 5 leaves plenty of room.
    on.onTrigger.Raise();
    Seconds(0.5f);
    EXPECT_TRUE(particles.IsEmitting());
    EXPECT_GT(particles.ParticleCount(), 5);
    off.onTrigger.Raise();
    // No frame runs between the event and this check, so emission has to stop inside the handler
    // itself.
    EXPECT_FALSE(particles.IsEmitting());
    EXPECT_GT(particles.ParticleCount(), 0) << "live particles fade out on their own";
}

// Animated props --------------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, TouchesPlayOneReactionPerGroupBeforeAnyGroupRepeats) {
    Object& o = Make("Critter");
    auto& s =
        Skeleton(o, {{"idle", 1}, {"a1", 0.5f}, {"a2", 0.5f}, {"b1", 0.5f}, {"b2", 0.5f}, {"c1", 0.5f}, {"c2", 0.5f}});
    // The object is inactive while the component is added and filled in, so its clips are in place
    // by the time it becomes active.
    o.SetActive(false);
    auto& prop = o.AddComponent<IdlePlusTouchAnimation>();
    prop.skeletonAnimation = &s;
    prop.idleAnimation = {"idle"};
    // Three groups of two clips each. The first letter of a clip name is its group, which is how
    // the loop below tells groups apart.
    prop.triggerAnimation = {{{{"a1"}, {"a2"}}}, {{{"b1"}, {"b2"}}}, {{{"c1"}, {"c2"}}}};
    o.SetActive(true);
    std::set<char> groups;
    for (int touch = 0; touch < 3; ++touch) {
        prop.OnCharacterTouched();
        const std::string reaction = Current(s);
        ASSERT_EQ(reaction.size(), 2u) << reaction;
        groups.insert(reaction[0]);
        Seconds(0.25f);
        prop.OnCharacterTouched(); // during the reaction: ignored
        EXPECT_EQ(Current(s), reaction);
        // 0.55 s after the touch the 0.5 s reaction is over. Had the touch at 0.25 s restarted it,
        // it would still be running.
        Seconds(0.3f);
        EXPECT_EQ(Current(s), "idle");
    }
    EXPECT_EQ(groups.size(), 3u);
    // The pending list is already full again here, before the fourth touch is made.
    EXPECT_EQ(prop.PendingReactions().size(), 3u) << "the fourth touch starts a new cycle";
    prop.OnCharacterTouched();
    EXPECT_NE(Current(s), "idle");
}

TEST_F(LivingWorldTest, IdleControllerWithRandomStartWakesWithinItsLongestPause) {
    for (uint64_t seed : {1u, 7u, 99u}) {
        // A fixed seed makes the random pause repeatable, and several seeds try different pauses.
        Random::SetSeed(seed);
        Object& o = Make("Prop");
        auto& s = Skeleton(o, {{"sit", 1}, {"stretch", 1}, {"look", 1}});
        auto& c = o.AddComponent<SkeletonIdleAnimationController>();
        c.skeletonAnimation = &s;
        c.randomizeStart = true;
        c.timeMax = 12;
        c.idleAnimation = {"sit"};
        c.wakeUpSequence = {{"stretch"}};
        c.extraAnimations = {{"look"}};
        c.StartIdle();
        int frame = 0;
        // The 13 s cap ends the loop if the clip never comes, so a failure shows up in the check
        // below instead of as a hang.
        while (Current(s) != "stretch" && frame < 13 * 60) {
            Frames(1);
            ++frame;
        }
        // The longest pause is 12 s, or 720 frames; one more is allowed for the frame in which the
        // clip starts.
        EXPECT_LE(frame, 12 * 60 + 1) << "seed " << seed;
        engine->DestroyImmediate(o);
    }
}

TEST_F(LivingWorldTest, UserInterfaceIdleControllerDrivesItsUiSkeleton) {
    Object& o = Make("Mascot");
    o.SetActive(false);
    auto& ui = o.AddComponent<SkeletonGraphic>();
    ui.skeletonDataAsset = "skeletons/critter";
    auto& c = o.AddComponent<UISkeletonIdleAnimationController>();
    c.skeletonGraphic = &ui;
    c.idleAnimation = {"sit"};
    c.wakeUpSequence = {{"stretch"}};
    c.extraAnimations = {{"wiggle"}};
    // Equal limits take the randomness out of the pause, so the times below are fixed.
    c.timeMin = c.timeMax = 1;
    c.autostart = true;
    c.autostartDelay = 0.5f;
    o.SetActive(true);
    Seconds(0.4f);
    EXPECT_EQ(c.GetAnimationState(), ui.State());
    // Track 0 may still be empty at 0.4 s, so the entry is checked before its name is read.
    EXPECT_NE(ui.State()->GetCurrent(0) ? ui.State()->GetCurrent(0)->AnimationName() : "", "stretch");
    Seconds(0.2f);
    // At 0.6 s the controller has been awake for about 0.1 s. The stretch then ends near 1.5 s and
    // the wiggle near 2.3 s, so the later checks at 1.6 s and 2.5 s fall inside the following
    // clips.
    EXPECT_EQ(ui.State()->GetCurrent(0)->AnimationName(), "stretch") << "woken after its autostart delay";
    Seconds(1.0f); // the stretch lasts 1 s
    EXPECT_EQ(ui.State()->GetCurrent(0)->AnimationName(), "wiggle");
    Seconds(0.9f); // the wiggle lasts 0.8 s, then the idle clip queued behind it
    EXPECT_EQ(ui.State()->GetCurrent(0)->AnimationName(), "sit");
}

TEST_F(LivingWorldTest, PanicCharacterFacesTheWayItRuns) {
    struct Case {
        const char* name;
        // The runner stands at x = 0. Only a point to its left leaves it unmirrored; a point at
        // the same x counts as being on the right.
        float pointX;
        bool mirrored;
    } cases[] = {{"left", -3, false}, {"right", 3, true}, {"same x", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& root = Make("Panic");
        Object& runner = Make("Runner", {}, &root);
        Object& point = Make("Point", {c.pointX, 2, 0});
        auto& s = Skeleton(runner, {{"panic", 0.3f}});
        auto& panic = root.AddComponent<CharacterPanicAnimation>();
        panic.characterContainer = &runner;
        panic.skeletonAnimation = &s;
        // With a single position to run to, the direction does not depend on chance.
        panic.runningPositions = {&point};
        Frames(1);
        EXPECT_EQ(s.FlipX(), c.mirrored);
        EXPECT_EQ(Current(s), "panic");
        engine->DestroyImmediate(root);
        // The point was made without a parent, so destroying the root does not remove it.
        engine->DestroyImmediate(point);
    }
}

TEST_F(LivingWorldTest, CycleControllerStepsThroughItsClipsAndWraps) {
    Object& o = Make("Prop");
    auto& s = Skeleton(o, {{"one", 1}, {"two", 1}, {"three", 1}});
    auto& c = o.AddComponent<CycleThroughSkeletonAnimationsController>();
    c.skeletonAnimation = &s;
    c.animationIds = {"one", "two", "three"};
    // The first step lands on "two": the controller counts itself as standing on the first entry
    // although nothing has been played yet. The third step wraps round to "one".
    for (const char* expected : {"two", "three", "one"}) {
        c.NextState();
        EXPECT_EQ(Current(s), expected);
        EXPECT_TRUE(s.State()->GetCurrent(0)->loop);
    }
}

TEST_F(LivingWorldTest, RunDurationVariesWithinItsVariance) {
    for (int i = 0; i < 200; ++i) {
        // Covering 8 units at a speed of 8 takes 1 s, and a variance of 0.2 spreads that to
        // between 0.8 and 1.2 s. The result is random, so many draws are checked.
        const float d = AnimationUtils::GetDuration(0, 8, 8, 0.2f);
        ASSERT_GE(d, 0.8f);
        ASSERT_LE(d, 1.2f);
    }
}

// Relays and helpers ----------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, RelayFilterDecidesWhichEntriesCount) {
    struct Case {
        const char* name;
        bool onlyGuide, ignoreGuideAndWisps, once;
        int guideEnters, wispEnters, rockEnters;
        int raised;
    } cases[] = {{"guide only ignores wisps and rocks", true, false, false, 2, 1, 1, 2},
                 {"guide only, once", true, false, true, 2, 1, 0, 1},
                 {"anything", false, false, false, 1, 1, 1, 3},
                 {"anything but guide and wisps", false, true, false, 1, 1, 1, 1}};
    test::TestGuide guide = test::MakeGuide({-20, 0, 0});
    guide.view->GetObject().SetTag("Guide");
    Rigidbody2D& wisp = test::MakeBody("Wisp", {-30, 0, 0});
    wisp.GetObject().SetTag("Wisp");
    Rigidbody2D& rock = test::MakeBody("Rock", {-40, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& zone = Make("Zone");
        auto& relay = zone.AddComponent<TriggerEventRelay>();
        relay.triggerOnlyGuide = c.onlyGuide;
        relay.ignoreGuideAndWisps = c.ignoreGuideAndWisps;
        relay.triggerOnlyOnce = c.once;
        int raised = 0;
        relay.onTriggerEnter.listeners.Subscribe([&] { ++raised; });
        // Wisps and rocks enter before the guide on purpose: in the "once" case an ignored wisp
        // must not use up the single shot, and the first guide entry still has to raise the event.
        for (int i = 0; i < c.wispEnters; ++i)
            relay.OnTriggerEnter2D(*wisp.GetComponent<Collider2D>());
        for (int i = 0; i < c.rockEnters; ++i)
            relay.OnTriggerEnter2D(*rock.GetComponent<Collider2D>());
        for (int i = 0; i < c.guideEnters; ++i)
            relay.OnTriggerEnter2D(*guide.collider);
        EXPECT_EQ(raised, c.raised);
        // The listener holds a reference to the local counter, so the relay is destroyed before
        // that counter goes out of scope.
        engine->DestroyImmediate(zone);
    }
}

TEST_F(LivingWorldTest, SceneEventCallsNamedOperationsOnItsTargets) {
    Object& target = Make("Target");
    auto& toggle = target.AddComponent<ToggleActive>();
    Object& lamp = Make("Lamp");
    toggle.target = &lamp;
    SceneEvent e;
    // The middle entry names an operation that does not exist. It is logged, and the entry after
    // it still runs; otherwise the lamp would have stayed off.
    e.calls = {{&target, "ToggleActive.Toggle"}, {&target, "Nothing.Here"}, {&lamp, "Object.Toggle"}};
    e.Invoke();
    EXPECT_TRUE(lamp.ActiveSelf()) << "toggled off by the component, on again by the object operation";
    EXPECT_TRUE(log->Contains("'Nothing.Here' found nothing to call on 'Target'"));
}

TEST_F(LivingWorldTest, ListHelpers) {
    const std::vector<int> three{1, 2, 3};
    // The index helpers wrap at both ends, and Next and Previous do the same starting from a
    // value: after 3 comes 1, before 1 comes 3.
    EXPECT_EQ(ListExtensions::NextIndex(three, 2), 0);
    EXPECT_EQ(ListExtensions::PreviousIndex(three, 0), 2);
    EXPECT_EQ(ListExtensions::Next(three, 3), 1);
    EXPECT_EQ(ListExtensions::Previous(three, 1), 3);
    std::vector<int> one{7};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(ListExtensions::ToFormattedString(three), "[1, 2, 3]");
    EXPECT_EQ(ListExtensions::ToFormattedString(std::vector<int>{}), "[]");
    // The end of the range is exclusive, so equal bounds give an empty list.
    EXPECT_EQ(ListExtensions::GetRange(2, 5), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(ListExtensions::GetRange(5, 5).empty());

    RandomList<std::string> list({"a", "b", "c"});
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<std::string> seen;
        for (int i = 0; i < 3; ++i)
            seen.insert(list.GetNextRandom());
        EXPECT_EQ(seen.size(), 3u) << "every item once per cycle";
    }
    // An empty list hands back the default value of its type, which is 0 for int.
    EXPECT_EQ(RandomList<int>().GetNextRandom(), 0);
}

TEST_F(LivingWorldTest, TimedAutoDestroyRemovesItsObjectAtTheFirstStepAfterItsTime) {
    Object& o = Make("Puff");
    o.AddComponent<TimedAutoDestroy>().secondsUntilRemove = 2;
    // The life record is taken beforehand because the object reference must not be used once the
    // object has been destroyed.
    const auto life = o.Life();
    // This is 119 frames, about 1.983 s, so just short of the 2 s. The 6 frames that follow bring
    // it to about 2.083 s.
    Seconds(1.98f);
    EXPECT_TRUE(life->alive);
    Seconds(0.1f);
    EXPECT_FALSE(life->alive);
}

// Light -----------------------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, LightBeamSwingsItsBlendAndSetsBothRenderers) {
    // The blend is a triangle wave with a period of 2 s, up for one second and down for the next,
    // so 1.5 s gives 0.5 and 3 s gives 1 again.
    struct Case {
        double t;
        float blend;
    } cases[] = {{0, 0}, {0.5, 0.5}, {1, 1}, {1.5, 0.5}, {2, 0}, {3, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(LightBeamFX::BlendValue(c.t), c.blend, 1e-5f) << c.t;

    Object& beam = Make("Beam");
    auto& sprite = beam.AddComponent<SpriteRenderer>();
    Object& light = Make("Light", {}, &beam);
    light.AddComponent<MeshRenderer>();
    Object& dust = Make("Dust", {}, &beam);
    auto& particles = dust.AddComponent<ParticleSystem>();
    auto& fx = beam.AddComponent<LightBeamFX>();
    // The dust system is the only reference assigned by hand; the sprite on the beam and the mesh
    // renderer on its child are left for the component to find.
    fx._dustParticleSystem = &particles;
    fx.Strength = 0.7f;
    fx.UseHardLight = true;
    fx.ShowDustParticle = false;
    Frames(1);
    MaterialPropertyBlock b;
    sprite.GetPropertyBlock(b);
    EXPECT_FLOAT_EQ(b.GetFloat("_Strength"), 0.7f);
    // The same block is filled again from the second renderer. The strength goes by a different
    // property name there, and the hard light switch arrives as the number 1.
    light.GetComponent<MeshRenderer>()->GetPropertyBlock(b);
    EXPECT_FLOAT_EQ(b.GetFloat("_LightStrength"), 0.7f);
    EXPECT_FLOAT_EQ(b.GetFloat("UseHardLight"), 1);
    EXPECT_FALSE(dust.ActiveSelf());
}

TEST_F(LivingWorldTest, ParticleLightStrengthScalesTheAuthoredStartColour) {
    Object& o = Make("Glow");
    auto& p = o.AddComponent<ParticleSystem>();
    p.startColor = {0.8f, 0.6f, 0.4f, 1};
    auto& s = o.AddComponent<ParticleLightStrength>();
    s.SetLightStrength(0.5f);
    EXPECT_EQ(p.startColor, (Color{0.4f, 0.3f, 0.2f, 0.5f}));
    // Full strength brings back 0.8, so the factor is applied to the remembered authored colour.
    // Scaling the current colour would have left it at 0.4. Alpha is scaled along with the other
    // channels.
    s.SetLightStrength(1);
    EXPECT_EQ(p.startColor, (Color{0.8f, 0.6f, 0.4f, 1}));
}

// The gallery scene -----------------------------------------------------------------------------------------

TEST_F(LivingWorldTest, GalleryWiresItsCreaturesThroughSceneEvents) {
    ASSERT_NE(engine->Scenes().LoadScene("Gallery"), nullptr);
    Frames(1);
    // The guide hovers where it was placed, with its body taking part in contacts.
    auto* guide = engine->FindObjectOfType<GuideView>();
    ASSERT_NE(guide, nullptr);
    guide->StartGuide();
    guide->Pause = true;
    // Long enough for the robot's whole waking sequence to reach its last clip while the guide
    // hovers in the zone.
    Seconds(4.6f);
    auto robots = engine->FindObjectsOfType<RobotController>();
    ASSERT_EQ(robots.size(), 1u);
    EXPECT_EQ(robots[0]->state, RobotController::State::Awake) << "the guide waits inside its wake zone";
    auto* butterfly = engine->FindObjectOfType<ButterflyController>();
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(Current(*butterfly->skeletonAnimation), "rest") << "nobody came near the butterfly";
    auto* geyser = engine->FindObjectOfType<Geysir>();
    ASSERT_NE(geyser, nullptr);
    EXPECT_GT(geyser->particles->ParticleCount(), 0);
    EXPECT_FALSE(log->Contains("[SceneLoader]")) << "the gallery and its templates load cleanly";

    // A press on the touch critter plays one of its reactions.
    auto* critter = engine->FindObjectOfType<IdlePlusTouchAnimation>();
    ASSERT_NE(critter, nullptr);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The pointer works in screen coordinates, so a spot 0.6 above the critter's origin is
    // projected through the main camera.
    const Vec2 at = camera->WorldToScreenPoint(critter->GetTransform().Position() + Vec3{0, 0.6f, 0}).XY();
    ASSERT_TRUE(critter->AcceptingInput());
    // Press and release each get a frame of their own, so that the input step sees both changes.
    Input::InjectPointer(true, at);
    Frames(1);
    Input::InjectPointer(false, at);
    Frames(1);
    EXPECT_FALSE(critter->AcceptingInput()) << "reacting";
    EXPECT_NE(Current(*critter->skeletonAnimation), "idle");

    // The guide flies over to the butterfly: it leaves the robot's zone (the robot shuts down) and startles
    // the butterfly into flight.
    const Vec3 perch = butterfly->GetTransform().Position();
    // Moving the guide in one jump both ends its stay in the robot's zone and brings it close to
    // the butterfly, so one wait covers both reactions.
    guide->GetTransform().SetPosition({perch.x + 1.2f, perch.y + 0.5f, 0});
    Seconds(2.0f);
    EXPECT_EQ(robots[0]->state, RobotController::State::Sleeping);
    EXPECT_EQ(Current(*butterfly->skeletonAnimation), "fly");

    // It drops onto the glowing mushroom: the bump lights it (a collision relay toggling its glow).
    Object* glow = engine->FindByName("Glow", true);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->ActiveSelf());
    guide->GetTransform().SetPosition({perch.x - 0.15f, -2.4f, 0});
    // The guide is placed above the mushroom and sent downwards, so that it meets it in a
    // collision.
    guide->Body()->SetVelocity({0, -4});
    Seconds(0.6f);
    EXPECT_TRUE(glow->ActiveSelf());

    // Near the geyser its spray glows brighter, and back to as authored when the guide has gone.
    auto* strength = engine->FindObjectOfType<ParticleLightStrength>();
    ASSERT_NE(strength, nullptr);
    // The authored colour is noted before the guide comes near, as the reference for both checks
    // below.
    const Color authored = strength->startColor;
    const Vec3 jet = geyser->GetTransform().Position();
    guide->GetTransform().SetPosition({jet.x, jet.y + 1.5f, 0});
    // Clears the speed left from the drop, so the guide stays by the jet during the wait. Close
    // by, the spray's alpha is 1.8 times the authored one.
    guide->Body()->SetVelocity({0, 0});
    Seconds(0.2f);
    EXPECT_NEAR(geyser->particles->startColor.a, authored.a * 1.8f, 1e-4f);
    // Six units to the side and five up is out of the geyser's reach, and the alpha has to come
    // back to the authored value rather than to a scaled one.
    guide->GetTransform().SetPosition({jet.x + 6, jet.y + 5, 0});
    Seconds(0.2f);
    EXPECT_NEAR(geyser->particles->startColor.a, authored.a, 1e-4f);
}

} // namespace
} // namespace lw
