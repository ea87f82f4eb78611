// The small behaviours and the props' sounds on the headless engine with the real sound service (offline
// output): creatures play their sounds with their clips, trigger sounds wait for their clip, loops follow
// their component; followers, toggles, platform switches, the width scaler, touch and trigger reactions,
// drifting scenery and the depth-layer tools.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/TweenPath.h"
#include "game/audio/AudioLibrary.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"
#include "game/audio/StandaloneAudioService.h"
#include "game/behaviours/AnimationWithSound.h"
#include "game/behaviours/CollisionEventRelay.h"
#include "game/behaviours/PlatformSwitches.h"
#include "game/behaviours/SkeletonIdleAnimationController.h"
#include "game/behaviours/SmallBehaviours.h"
#include "game/behaviours/TouchAnimationTrigger.h"
#include "game/behaviours/TriggerAnimation.h"
#include "game/behaviours/TriggerEventRelay.h"
#include "game/gameplay/LevelSettings.h"
#include "game/world/RobotController.h"
#include "game/world/SceneryLayers.h"
#include "game/world/SkyMovers.h"
#include "tests/game/HazardTestsFixture.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Gives each test a headless engine with the real sound service running on offline output and an
// empty sound library. Tests add short tones of known length and count the play requests in the
// log, so clip and sound timing can be checked frame by frame.
class AmbientBehaviourTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The shared services outlive a single engine, so they are cleared before the test and
        // again after it; a leftover entry would point into an engine that is gone.
        ClearAudioShared();
        NewScene("01_Init");
        ASSERT_TRUE(engine->System<AudioSystem>().OpenOffline(RATE));
        engine->CreateObject("Standalone").AddComponent<StandaloneAudioService>();
        service = &AudioShared<AudioService>();
        component = service->ServiceComponent();
        ASSERT_NE(component, nullptr);
        // Drops the items the service came with, so that the lengths that matter are those of the
        // tones a test adds itself.
        component->Library().items.clear();
        // Messages logged while setting up must not count in Played or satisfy a Contains check.
        log->Clear();
    }
    void TearDown() override {
        // The engine goes first, while the shared services are still registered for components
        // that look them up as they are destroyed.
        engine.reset();
        ClearAudioShared();
        EngineFixture::TearDown();
    }
    // The position is set after the parent, in the space that Position() reads, so it is not an
    // offset from the parent.
    Object& Make(const char* name, Vec3 at = {}, Object* parent = nullptr) {
        Object& o = engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        return o;
    }
    // Builds a skeleton with one bone and one clip per name. A single rotation key at angle 0
    // moves nothing; only the names and durations matter, since they decide when one clip gives
    // way to the next.
    SkeletonAnimation& Skeleton(Object& o, std::vector<std::pair<std::string, float>> clips) {
        nlohmann::json j = {{"bones", {{{"name", "root"}}}}, {"animations", nlohmann::json::object()}};
        for (auto& [name, d] : clips)
            j["animations"][name] = {{"duration", d},
                                     {"bones", {{"root", {{"rotate", {{{"time", 0}, {"angle", 0}}}}}}}}};
        auto& s = o.AddComponent<SkeletonAnimation>();
        s.Initialize(SkeletonData::Parse(j, "test"));
        return s;
    }
    // Name of the clip on track 0, or an empty string when the track has none.
    static std::string Current(SkeletonAnimation& s) {
        auto e = s.State()->GetCurrent(0);
        return e ? e->AnimationName() : "";
    }
    // Converts seconds to frames at 60 per second. The added half rounds to the nearest frame: 1.1
    // s gives 66, even if the float product falls slightly short.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Counts requests through the log and not through sounding voices, so log->Clear() starts the
    // count again.
    size_t Played(const char* id) { return log->Count(std::string("Requested to play ") + id); }

    AudioService* service = nullptr;
    AudioServiceComponent* component = nullptr;
};

// Sounds of creatures and props ------------------------------------------------------------------------------

TEST_F(AmbientBehaviourTest, RobotPlaysEachClipsSoundAndRepeatsItWithALoopingLastClip) {
    component->Library().AddItem(AudioId::GameMiningBotWakeUp, Tone("wake", 0.3f));
    component->Library().AddItem(AudioId::GameMiningBotLook, Tone("look", 0.3f));
    Object& o = Make("Robot");
    // Kept inactive while it is put together, so the controller first wakes with its skeleton and
    // its sequence already assigned.
    o.SetActive(false);
    auto& s = Skeleton(o, {{"sleep", 1}, {"wake-up", 1}, {"look", 0.5f}});
    auto& robot = o.AddComponent<RobotController>();
    robot.skeletonAnimation = &s;
    robot.defaultAnimation = {"sleep"};
    robot.wakeUpSequence = {{"wake-up", AudioId::GameMiningBotWakeUp}, {"look", AudioId::GameMiningBotLook}};
    o.SetActive(true);
    robot.WakeUp();
    EXPECT_EQ(Played("GameMiningBotWakeUp"), 1u);
    // 1.1 s is just past the 1 s wake-up clip, so look has started once.
    Seconds(1.1f);
    EXPECT_EQ(Played("GameMiningBotLook"), 1u);
    // At 2.1 s the 0.5 s look clip has started at 1.0, 1.5 and 2.0: three sounds.
    Seconds(1.0f);
    EXPECT_EQ(Played("GameMiningBotLook"), 3u) << "the looping last clip brings its sound every time";
    EXPECT_EQ(Played("GameMiningBotWakeUp"), 1u);
}

TEST_F(AmbientBehaviourTest, EffectOnTriggerIgnoresCallsUntilItsClipWouldHaveEnded) {
    component->Library().AddItem(AudioId::GameSmasherDown, Tone("thud", 0.5f));
    struct Case {
        // The last number is the count after a second call made while the tone still sounds: 1 if
        // that call is swallowed, 2 if it plays.
        const char* name;
        bool block;
        size_t afterSecondCall;
    } cases[] = {{"blocking", true, 1}, {"free", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same sound id, so the count must start from zero for each.
        log->Clear();
        Object& o = Make("Bell");
        auto& effect = o.AddComponent<PlayEffectOnTrigger>();
        effect.effectId = AudioId::GameSmasherDown;
        effect.blockInputWhilePlaying = c.block;
        effect.OnTrigger();
        // A quarter of a second lies well inside the 0.5 s tone, so the second call falls in the
        // blocked span.
        Seconds(0.25f);
        effect.OnTrigger();
        EXPECT_EQ(Played("GameSmasherDown"), c.afterSecondCall);
        // Now 0.65 s after the first call, past the 0.5 s tone. The swallowed call must not have
        // restarted the wait, or the blocking case would still refuse.
        Seconds(0.4f);
        effect.OnTrigger();
        EXPECT_EQ(Played("GameSmasherDown"), c.afterSecondCall + 1) << "accepting again after the clip's length";
        engine->DestroyImmediate(o);
    }
}

TEST_F(AmbientBehaviourTest, LoopsRunWhileTheirComponentIsEnabled) {
    component->Library().AddItem(AudioId::GameMiningBotBrokenIdle, Tone("idle", 1.0f));
    component->Library().AddItem(AudioId::GameCalamariBotBrokenIdle, Tone("idle2", 1.0f));
    Object& hum = Make("Hum");
    // The loop id has to be set before the component is enabled, because enabling starts the loop.
    hum.SetActive(false);
    hum.AddComponent<PlayLoop>().loopId = AudioId::GameMiningBotBrokenIdle;
    Object& prop = Make("Prop");
    prop.SetActive(false);
    auto& idle = prop.AddComponent<SkeletonIdleAnimationController>();
    idle.idleAnimation = {"idle", AudioId::GameCalamariBotBrokenIdle};
    for (Object* o : {&hum, &prop})
        o->SetActive(true);
    // LoopSource gives a source while the loop runs and null once its component is disabled, so it
    // serves as the test for both states.
    EXPECT_NE(component->LoopSource(AudioId::GameMiningBotBrokenIdle), nullptr);
    EXPECT_NE(component->LoopSource(AudioId::GameCalamariBotBrokenIdle), nullptr);
    for (Object* o : {&hum, &prop})
        o->SetActive(false);
    EXPECT_EQ(component->LoopSource(AudioId::GameMiningBotBrokenIdle), nullptr);
    EXPECT_EQ(component->LoopSource(AudioId::GameCalamariBotBrokenIdle), nullptr);
}

TEST_F(AmbientBehaviourTest, AnimationWithSoundRepeatsItsClipAndSoundUntilStopped) {
    component->Library().AddItem(AudioId::GameMiningBotBrokenLook, Tone("look", 0.2f));
    Object& o = Make("Looker");
    auto& s = Skeleton(o, {{"look", 0.5f}});
    auto& prop = o.AddComponent<AnimationWithSound>();
    prop.skeletonAnimation = &s;
    prop.animationAndSound = {"look", AudioId::GameMiningBotBrokenLook};
    prop.randomizeAnimationTimeScale = true;
    // The random time scale is picked by the first frame and stays within a fifth of normal speed
    // either way.
    Frames(1);
    EXPECT_GE(s.timeScale, 0.8f);
    EXPECT_LE(s.timeScale, 1.2f);
    Seconds(1.1f);
    EXPECT_EQ(Played("GameMiningBotBrokenLook"), 3u);
    // Even at the slowest scale of 0.8 the 0.5 s clip lasts 0.625 s, so the following second would
    // bring another sound if the repetition had not ended.
    prop.Stop();
    Seconds(1.0f);
    EXPECT_EQ(Played("GameMiningBotBrokenLook"), 3u);
}

TEST_F(AmbientBehaviourTest, SceneSoundsByFilePlayWhenARelayCallsThem) {
    // The library was emptied in SetUp, so what these prefabs play cannot come from an item in it.
    ASSERT_NE(engine->Instantiate("Prefabs/Level/Geyser"), nullptr);
    // The guide stands far from the geyser so that no physics contact fires the trigger; the test
    // calls the handler itself and gets exactly one puff.
    TestGuide guide = MakeGuide({-20, 0, 0});
    auto* near = engine->FindByName("Near");
    ASSERT_NE(near, nullptr);
    // Taken as a baseline, since the count covers all one-shots on the shared effects source, not
    // just the geyser's.
    const int before = component->EffectsSource()->ActiveOneShots();
    near->GetComponent<TriggerEventRelay>()->OnTriggerEnter2D(*guide.collider);
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), before + 1) << "the geyser's puff";

    // Nobody calls this prefab: creating it and running one frame is enough for its sound.
    Object* puff = engine->Instantiate("Prefabs/Level/StoneCollisionParticles");
    ASSERT_NE(puff, nullptr);
    Frames(1);
    // Two more than the baseline means the puff is still sounding when the knock joins it.
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), before + 2) << "the stone's knock with its dust";
}

// Followers, toggles, switches ---------------------------------------------------------------------------------

TEST_F(AmbientBehaviourTest, FollowersCopyTheChosenAxesOnly) {
    // One expected vector serves position and rotation, because both start at 1, 2, 3 and follow
    // 10, 20, 30. A chosen axis takes the target's value plus the 0.5 offset, so x becomes 10.5;
    // an axis not chosen keeps its own value, without the offset.
    struct Case {
        const char* name;
        bool x, y, z;
        Vec3 expected;
    } cases[] = {{"none", false, false, false, {1, 2, 3}},
                 {"x", true, false, false, {10.5f, 2, 3}},
                 {"x and z", true, false, true, {10.5f, 2, 30.5f}},
                 {"all", true, true, true, {10.5f, 20.5f, 30.5f}}};
    Object& target = Make("Target", {10, 20, 30});
    target.GetTransform().SetRotation({10, 20, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = Make("Follower", {1, 2, 3});
        o.GetTransform().SetRotation({1, 2, 3});
        auto& f = o.AddComponent<ObjectFollower>();
        auto& r = o.AddComponent<RotationFollower>();
        f.x = r.x = c.x;
        f.y = r.y = c.y;
        f.z = r.z = c.z;
        f.target = r.target = &target;
        f.offset = r.offset = {0.5f, 0.5f, 0.5f};
        Frames(1);
        EXPECT_EQ(o.GetTransform().Position(), c.expected);
        EXPECT_NEAR(o.GetTransform().Rotation().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(o.GetTransform().Rotation().z, c.expected.z, 1e-3f);
        f.Reset();
        EXPECT_FALSE(f.x || f.y || f.z);
        // Destroyed at once so that the followers of one case are gone before the next begins.
        engine->DestroyImmediate(o);
    }
}

TEST_F(AmbientBehaviourTest, FollowTargetKeepsItsOffsetAndFallsBackToTheMainCamera) {
    Object& target = Make("Target", {5, 5, 0});
    Object& o = Make("Follower", {4, 3, 0});
    auto& f = o.AddComponent<FollowTarget>();
    f.target = &target;
    // The offset is taken during this frame: (4, 3) - (5, 5) = (-1, -2). Moving the target earlier
    // would record a different one. With the target at (10, 0) the follower then lands on (9, -2).
    Frames(1);
    target.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_EQ(o.GetTransform().Position(), (Vec3{9, -2, 0}));

    Object& lonely = Make("Lonely");
    // Has neither a target nor the enable flag, so it reports the problem and switches itself off.
    auto& alone = lonely.AddComponent<FollowTarget>();
    Frames(1);
    EXPECT_TRUE(log->Contains("FollowTarget needs a target to be assigned"));
    EXPECT_FALSE(alone.Enabled());

    Object& cam = Make("Main Camera", {0, 0, -10});
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    Object& hud = Make("Hud", {0, 1, 0});
    auto& h = hud.AddComponent<FollowTarget>();
    // With the flag set and no target, the main camera is followed. The offset from it is (0, 1,
    // 10), so the camera at (3, 0, -10) puts the Hud at (3, 1, 0).
    h.enable = true;
    Frames(1);
    cam.GetTransform().SetPosition({3, 0, -10});
    Frames(1);
    EXPECT_EQ(hud.GetTransform().Position(), (Vec3{3, 1, 0}));
}

TEST_F(AmbientBehaviourTest, TogglesSwitchTheirTargetsBackAndForth) {
    Object& lamp = Make("Lamp");
    Object& switcher = Make("Switch");
    auto& toggle = switcher.AddComponent<ToggleActive>();
    toggle.target = &lamp;
    toggle.Toggle();
    EXPECT_FALSE(lamp.ActiveSelf());
    toggle.Toggle();
    EXPECT_TRUE(lamp.ActiveSelf());

    Object& fountain = Make("Fountain");
    auto& particles = fountain.AddComponent<ParticleSystem>();
    // Off, so that playing can only be the work of the toggle.
    particles.playOnAwake = false;
    auto& tp = fountain.AddComponent<ToggleParticleSystem>();
    tp.active = true;
    Frames(1);
    EXPECT_TRUE(particles.IsPlaying()) << "the first frame makes the first switch";
    tp.Toggle();
    // Asks for emission and not for playing, since particles already in the air may live on after
    // the emitter stops.
    EXPECT_FALSE(particles.IsEmitting());
    tp.Toggle();
    EXPECT_TRUE(particles.IsEmitting());
}

TEST_F(AmbientBehaviourTest, PositionOnAwakePlatformSwitchesAndWidthScaler) {
    Object& parent = Make("Parent", {10, 0, 0});
    struct Case {
        bool local;
        // The parent sits at x = 10. Taken as local, (1, 2, 0) ends at x = 11 in the world; taken
        // as a world position, it stays at 1.
        Vec3 world;
    } cases[] = {{true, {11, 2, 0}}, {false, {1, 2, 0}}};
    for (const Case& c : cases) {
        Object& o = Make("Placed", {}, &parent);
        // The component acts when it awakes, so position and local must be filled in while the
        // object is still inactive.
        o.SetActive(false);
        auto& p = o.AddComponent<SetPositionOnAwake>();
        p.position = {1, 2, 0};
        p.local = c.local;
        o.SetActive(true);
        EXPECT_EQ(o.GetTransform().Position(), c.world) << c.local;
    }

    // The switches are created by name, so the test also shows that each name is registered as a
    // component. The flag tells whether the object is still active after the switch has run.
    struct Switch {
        const char* name;
        bool staysActive;
    } switches[] = {{"iPhoneXElement", false},
                    {"iOSOnly", false},
                    {"AndroidOnly", true},
                    {"LowEndDeviceSwitcher", true},
                    {"NoExternalLinkSwitcher", true}};
    for (const Switch& s : switches) {
        Object& o = Make(s.name);
        // Inactive first, so that the switch decides on activation and its result can be read from
        // ActiveSelf.
        o.SetActive(false);
        ASSERT_NE(o.AddComponentByName(s.name), nullptr) << s.name;
        o.SetActive(true);
        EXPECT_EQ(o.ActiveSelf(), s.staysActive) << s.name;
    }

    Object& cam = Make("Scaler");
    auto& scaler = cam.AddComponent<AspectRatioWidthScaler>();
    scaler.UpdateCameraSizeScaleFactor(2400, 1080);
    // 16:9 is 1.778 and 2400:1080 is 2.222, which gives a factor of 0.8: a screen wider than the
    // default gets a value below 1.
    EXPECT_NEAR(scaler.cameraSizeScaleFactor, (16.0f / 9.0f) / (2400.0f / 1080.0f), 1e-5f);
    EXPECT_TRUE(
        log->Contains("[ScaleToWidth::UpdateCameraSizeScaleFactor] Aspect Ratio: 2400 / 1080 = 2.22 (default=1.78)"));
}

// Touch and trigger reactions --------------------------------------------------------------------------------

TEST_F(AmbientBehaviourTest, TouchTriggerNeedsItsColliderAndPlaysOneOfItsPairs) {
    Object& bare = Make("Bare");
    // The object is already active, so the component wakes inside this call and the missing
    // collider is logged without a frame.
    bare.AddComponent<TouchAnimationTrigger>();
    EXPECT_TRUE(log->Contains("[TouchTrigger] Collider2D missing on object Bare"));

    Object& o = Make("Critter");
    o.SetActive(false);
    auto& s = Skeleton(o, {{"idle", 1}, {"hop", 0.5f}, {"wiggle", 0.5f}});
    // The collider is in place before the trigger awakes, which is when it is looked for.
    o.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& touch = o.AddComponent<TouchAnimationTrigger>();
    touch.skeletonAnimation = &s;
    // The pairs name only a clip and leave the sound at its default.
    touch.animationSoundPairs = {{"hop"}, {"wiggle"}};
    o.SetActive(true);
    std::set<std::string> seen;
    // The pick is random. If both clips are equally likely, twenty touches miss one of them about
    // once in 500,000 runs.
    for (int i = 0; i < 20; ++i) {
        touch.OnPointerDown({});
        seen.insert(Current(s));
        // A reaction plays once; a looping one would never end by itself.
        EXPECT_FALSE(s.State()->GetCurrent(0)->loop);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"hop", "wiggle"}));
}

TEST_F(AmbientBehaviourTest, TriggerAnimationsQueueTheirClipsAndHideLookRunStartsItsPathWithTheRun) {
    TestGuide guide = MakeGuide({-20, 0, 0});
    Object& o = Make("Trigger");
    auto& s = Skeleton(o, {{"a", 0.5f}, {"b", 0.5f}, {"c", 0.5f}});
    auto& t = o.AddComponent<TriggerAnimation>();
    t.skeletonAnimation = &s;
    t.animationIds = {"a", "b", "c"};
    t.OnTriggerEnter2D(*guide.collider);
    EXPECT_EQ(Current(s), "a");
    // 0.6 s is past the end of a at 0.5 s. The next 0.5 s makes 1.1 s, past the end of b at 1.0 s.
    Seconds(0.6f);
    EXPECT_EQ(Current(s), "b");
    Seconds(0.5f);
    EXPECT_EQ(Current(s), "c");

    Object& critter = Make("Critter", {0, 0, 0});
    // The lengths set the checkpoints below: hide-2-stand runs from 0 to 0.5 s, stand-look from
    // 0.5 to 1.5 s, then run begins.
    auto& cs = Skeleton(critter, {{"hide", 1}, {"hide-2-stand", 0.5f}, {"stand-look", 1}, {"run", 0.4f}});
    auto& path = critter.AddComponent<TweenPath>();
    path.waypoints = {{-4, 0, 0}};
    path.duration = 2;
    auto& hlr = critter.AddComponent<HideLookRunAnimation>();
    hlr.skeletonAnimation = &cs;
    hlr.path = &path;
    hlr.triggerOnlyOnce = true;
    hlr.OnTriggerEnter2D(*guide.collider);
    EXPECT_EQ(Current(cs), "hide-2-stand");
    // At 1.4 s the look is in its last tenth, the latest moment to show that the path has not
    // started early.
    Seconds(1.4f);
    EXPECT_EQ(Current(cs), "stand-look");
    EXPECT_FALSE(path.IsPlaying());
    // 1.6 s, a tenth past the end of the look, so the run clip has taken over.
    Seconds(0.2f);
    EXPECT_EQ(Current(cs), "run");
    // The first trigger's queue ended long ago, and its last clip still holds the track.
    EXPECT_TRUE(s.State()->GetCurrent(0) != nullptr);
    Seconds(0.1f);
    EXPECT_TRUE(path.IsPlaying()) << "the run along the path starts with the run clip";
    EXPECT_TRUE(cs.State()->GetCurrent(0)->loop);
    // A second entry that was let through would start again with hide-2-stand.
    hlr.OnTriggerEnter2D(*guide.collider); // once only
    EXPECT_EQ(Current(cs), "run");
}

TEST_F(AmbientBehaviourTest, CollisionRelayRaisesExitOnlyWhenATriggerIsLeft) {
    TestGuide guide = MakeGuide({-20, 0, 0});
    Object& o = Make("Relay");
    auto& relay = o.AddComponent<CollisionEventRelay>();
    int enter = 0, exit = 0;
    relay.onCollisionEnter.listeners.Subscribe([&] { ++enter; });
    relay.onCollisionExit.listeners.Subscribe([&] { ++exit; });
    // The handlers are called directly, without a physics step, so each count answers to one known
    // call.
    relay.OnCollisionEnter2D(guide.Contact());
    relay.OnCollisionExit2D(guide.Contact());
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(exit, 0) << "the end of a plain collision raises nothing";
    relay.OnTriggerExit2D(*guide.collider);
    EXPECT_EQ(exit, 1);
}

// Drifting scenery and the depth tools -----------------------------------------------------------------------

TEST_F(AmbientBehaviourTest, CloudsStartInTheirAreaAndDriftFortyUnitsPerPass) {
    Object& area = Make("Start", {10, 5, 3});
    auto& box = area.AddComponent<BoxCollider2D>();
    // The area spans 8 to 12 in x and 4 to 6 in y. The 0.05 added to the tolerances below leaves
    // room for the drift of the first frame, about 0.01 units at 40 units in 60 s.
    box.SetSize({4, 2});
    box.SetIsTrigger(true);
    Object& cloud = Make("Cloud", {0, 0, 7});
    auto& mover = cloud.AddComponent<CloudMover>();
    mover.start = &box;
    Frames(1);
    const Vec3 start = cloud.GetTransform().Position();
    EXPECT_NEAR(start.x, 10, 2.05f);
    EXPECT_NEAR(start.y, 5, 1.05f);
    // Neither the cloud's own z of 7 nor the area's 3 is kept.
    EXPECT_EQ(start.z, 0);
    // The duration is random for each pass, so it is read back and the waits below are worked out
    // from it.
    const float d = mover.PassDuration();
    EXPECT_GE(d, 60);
    EXPECT_LE(d, 79);
    EXPECT_EQ(d, std::floor(d)) << "a whole number of seconds";
    // Half the time must give half the way, 20 of 40 units, which also shows that the drift has an
    // even speed.
    Seconds(d / 2);
    EXPECT_NEAR(cloud.GetTransform().Position().x, start.x + 20, 0.2f);
    // The extra 0.1 s passes the end of the pass; without a new start the cloud would be some 40
    // units away.
    Seconds(d / 2 + 0.1f);
    EXPECT_NEAR(cloud.GetTransform().Position().x, 10, 2.05f) << "a new pass from the start area";

    Object& star = Make("Star", {1, 1, 0});
    star.SetActive(false);
    auto& sky = star.AddComponent<SkyMoverView>();
    sky.xOffset = 0.5f;
    sky.xSpeedMin = 1;
    sky.xSpeedMax = 2;
    // Equal limits take the chance out of the vertical speed: from y = 1, two seconds at -0.5 end
    // at 0.
    sky.ySpeedMin = sky.ySpeedMax = -0.5f;
    star.SetActive(true);
    const Vec3 from = star.GetTransform().Position();
    // The random start offset applies to x alone, at most 0.5 to either side; y stays exactly as
    // placed.
    EXPECT_NEAR(from.x, 1, 0.5f);
    EXPECT_EQ(from.y, 1);
    Seconds(2);
    // The horizontal speed is drawn between 1 and 2, so the distance is compared with the speed
    // the mover reports.
    EXPECT_NEAR(star.GetTransform().Position().x - from.x, 2 * sky.Speed().x, 0.05f);
    EXPECT_NEAR(star.GetTransform().Position().y, 0, 0.02f);
}

TEST_F(AmbientBehaviourTest, DepthToolsPlaceTintAndSortTheirArt) {
    Object& level = Make("Level");
    auto& settings = level.AddComponent<LevelSettings>();
    settings.zMin = 2;
    settings.zMax = 22;
    settings.fogColor = {0.2f, 0.4f, 0.6f, 1};
    settings.colorStartPercentage = 0.5f;

    Object& back = Make("Back");
    back.AddComponent<BackgroundLayer>();
    Object& hill = Make("Hill", {3, 0, 0}, &back);
    auto& hillSprite = hill.AddComponent<SpriteRenderer>();
    // The hill was added after the layer component, so this pass is what finds it, puts it on the
    // sorting layer and gives it its element.
    back.GetComponent<BackgroundLayer>()->EditorUpdate();
    EXPECT_EQ(hillSprite.SortingLayerName(), "Background");
    auto* element = hill.GetComponent<BackgroundElement>();
    ASSERT_NE(element, nullptr) << "every child of the background layer becomes an element";
    element->UpdateEditor(0.5f, &settings);
    // Halfway through the depth range: 2 + 0.5 x (22 - 2) = 12.
    EXPECT_FLOAT_EQ(hill.GetTransform().Position().z, 12);
    // f = (1 - 0.5) x 0.5 + 0.5 = 0.75; red = (0.2 - 1) x 0.75 + 1 = 0.4.
    EXPECT_NEAR(hillSprite.color.r, 0.4f, 1e-5f);
    // Ten steps per unit of depth, counted from zMax: 220 - 120 = 100.
    EXPECT_EQ(hillSprite.sortingOrder, 22 * 10 - 120);

    Object& mid = Make("Mid");
    mid.AddComponent<MidgroundLayer>();
    Object& rock = Make("Rock", {}, &mid);
    rock.AddComponent<SpriteRenderer>();
    // Same parent and same kind of art as the rock; only the tag differs, so the tag alone
    // explains the missing collider.
    Object& ignored = Make("Vine", {}, &mid);
    ignored.SetTag("IgnoreLayer");
    ignored.AddComponent<SpriteRenderer>();
    mid.GetComponent<MidgroundLayer>()->EditorUpdate();
    EXPECT_EQ(rock.GetComponent<SpriteRenderer>()->SortingLayerName(), "Midground");
    EXPECT_NE(rock.GetComponent<PolygonCollider2D>(), nullptr) << "midground art is solid";
    EXPECT_EQ(ignored.GetComponent<PolygonCollider2D>(), nullptr);

    Object& front = Make("Front");
    front.AddComponent<ForegroundLayer>();
    Object& fern = Make("Fern", {}, &front);
    fern.AddComponent<SpriteRenderer>();
    // Added by hand so that there is a collider to remove; without it the last check would pass
    // even if the layer did nothing.
    fern.AddComponent<PolygonCollider2D>();
    front.GetComponent<ForegroundLayer>()->EditorUpdate();
    // Lets a frame pass before the check, so that a removal put off until the end of the frame has
    // taken effect.
    Frames(1);
    EXPECT_EQ(fern.GetComponent<SpriteRenderer>()->SortingLayerName(), "Foreground");
    EXPECT_EQ(fern.GetComponent<PolygonCollider2D>(), nullptr) << "foreground art never collides";
}

} // namespace
} // namespace lw::test
