// Scene sound components: managed sources and their mute, the small players, the underwater low-pass effect
// and the listener container.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioClipPlayer.h"
#include "game/audio/AudioEffectLowPassFilter.h"
#include "game/audio/AudioIdPlayer.h"
#include "game/audio/AudioListenerContainer.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"
#include "game/audio/CycleThroughAudioLoopsController.h"
#include "game/audio/ManagedAudioSource.h"
#include "game/audio/ManagedAudioSourceService.h"
#include "game/audio/SoundCollider.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundTrigger.h"
#include "game/audio/StandaloneAudioService.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Checks the scene sound components on a headless engine by three kinds of evidence: the state of
// sources and filters, the captured log lines, and the energy of samples rendered offline. SetUp
// builds a scene with a StandaloneAudioService, takes the service and its component from the
// shared objects and empties the sound library, so a test adds generated tones of known length
// under the ids it needs. Time moves in two separate ways: engine frames drive fades, slides and
// waiting times, while Render only pulls samples from the mixer. The engine must go before the
// shared objects are cleared.
class AudioComponentsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Runs before the scene is built, so the lookups below cannot hand back a shared object
        // left by an earlier test.
        ClearAudioShared();
        NewScene("01_Init");
        system = &engine->System<AudioSystem>();
        // RATE is also what Render uses to turn seconds into samples, so both must stay the same
        // for the rendered lengths to be right.
        ASSERT_TRUE(system->OpenOffline(RATE));
        // The scene runs on its own, as a level started without the application does.
        engine->CreateObject("Standalone").AddComponent<StandaloneAudioService>();
        // Looked up only after the StandaloneAudioService component is in the scene. The component
        // behind the service must exist, since the library is reached through it.
        service = &AudioShared<AudioService>();
        component = service->ServiceComponent();
        ASSERT_NE(component, nullptr);
        // With the library emptied, an id resolves to the tone a test adds for it. Clearing the
        // log as well keeps start-up lines out of the counts.
        component->Library().items.clear();
        log->Clear();
    }
    void TearDown() override {
        // Destroyed while the shared objects still exist, because a managed source unregisters
        // from its shared service when it goes. The base TearDown then runs with a null engine.
        engine.reset();
        ClearAudioShared();
        EngineFixture::TearDown();
    }
    // The sample count is cut to a whole number. No engine frame is stepped here, so fades that
    // run by frames stand still meanwhile.
    std::vector<float> Render(float seconds) { return system->Render(static_cast<int>(seconds * RATE)); }

    /// A scene source with a managed wrapper, made inactive first so its fields are set before it wakes.
    ManagedAudioSource& NewManaged(const char* name, bool playOnAwake, bool randomizeStart = false) {
        Object& o = engine->CreateObject(name);
        o.SetActive(false);
        auto& source = o.AddComponent<AudioSource>();
        // Four seconds, looped, outlasts the longest wait on a managed source here, so a source
        // found stopped was stopped by the code and not by its clip ending.
        source.SetClip(Tone(name, 4.0f));
        source.SetLoop(true);
        source.SetPlayOnAwake(playOnAwake);
        auto& managed = o.AddComponent<ManagedAudioSource>();
        managed.randomizeStart = randomizeStart;
        o.SetActive(true);
        return managed;
    }

    AudioSystem* system = nullptr;
    AudioService* service = nullptr;
    AudioServiceComponent* component = nullptr;
};

// A Play refused while muted is dropped, not queued, which is why a second Play is needed after
// UnMute.
TEST_F(AudioComponentsTest, AMutedManagedSourceIgnoresPlayUntilUnmutedThenStartsAtARandomPoint) {
    auto& managed = NewManaged("Hum", false, true);
    AudioSource& source = *managed.Source();
    auto& sources = AudioShared<ManagedAudioSourceService>();
    sources.Mute();
    EXPECT_EQ(managed.GetState(), ManagedAudioSource::State::Mute);
    managed.Play();
    EXPECT_FALSE(source.IsPlaying());

    sources.UnMute();
    EXPECT_EQ(managed.GetState(), ManagedAudioSource::State::Active);
    EXPECT_FALSE(source.IsPlaying()) << "unmuting does not restart anything";
    managed.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.GetTime(), 0.0f) << "randomizeStart moves the start into the clip";
    float first = source.GetTime();
    managed.Stop();
    managed.Play();
    // No frame or render runs between Play and GetTime, so both readings are bare start points and
    // differ only through the random draw.
    EXPECT_NE(source.GetTime(), first) << "and a new point each time";
}

TEST_F(AudioComponentsTest, MuteFadesEveryManagedSourceOutOverASecondAndRestoresItsVolume) {
    auto& a = NewManaged("A", true);
    auto& b = NewManaged("B", true);
    // Set after waking but before the mute, so 0.8 is the volume the fade starts from and must
    // give back.
    a.Source()->SetVolume(0.8f);
    Frames(1);
    ASSERT_TRUE(a.Source()->IsPlaying());
    AudioShared<ManagedAudioSourceService>().Mute();
    // Thirty frames are half a second: 0.8 * (1 - 0.5) = 0.4. One frame moves the volume by about
    // 0.013, so the tolerance allows roughly two frames either way.
    Frames(30);
    EXPECT_NEAR(a.Source()->Volume(), 0.4f, 0.03f) << "half way through the one-second fade";
    EXPECT_TRUE(a.Source()->IsPlaying());
    // Brings the total to 62 frames, two past the end of the fade, so rounding in the frame times
    // cannot leave it unfinished.
    Frames(32);
    for (auto* m : {&a, &b}) {
        EXPECT_FALSE(m->Source()->IsPlaying());
        EXPECT_EQ(m->GetState(), ManagedAudioSource::State::Mute);
    }
    EXPECT_FLOAT_EQ(a.Source()->Volume(), 0.8f) << "the volume comes back for the next Play";
}

// The mute is a lasting state of the service, not a single pass over the sources it holds at that
// moment, so a source that registers later takes it on.
TEST_F(AudioComponentsTest, AManagedSourceCreatedWhileMutedIsMutedAndStopped) {
    AudioShared<ManagedAudioSourceService>().Mute();
    auto& late = NewManaged("Late", true);
    EXPECT_EQ(late.GetState(), ManagedAudioSource::State::Mute);
    // Longer than the one-second mute fade, so the source must be silent whether it was stopped at
    // once or faded out.
    Frames(70);
    EXPECT_FALSE(late.Source()->IsPlaying()) << "its own play-on-awake is silenced too";
    // Listens to the mixed output as well, which would reveal a sound that the source's own
    // playing flag does not show.
    EXPECT_LT(Energy(Render(0.1f)), 1e-8);
    // A Play with a fade-in time is refused just like a plain one.
    late.Play(0.5f);
    EXPECT_FALSE(late.Source()->IsPlaying());
}

TEST_F(AudioComponentsTest, RegistrationIsCheckedAndDestructionUnregisters) {
    auto& managed = NewManaged("Hum", false);
    auto& sources = AudioShared<ManagedAudioSourceService>();
    // The managed source has registered itself by now, so the explicit Add that follows is a
    // duplicate: it warns and leaves the list at one entry.
    ASSERT_EQ(sources.Sources().size(), 1u);
    sources.Add(managed);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ManagedAudioSourceService::Add] Sources already contains Hum"));
    EXPECT_EQ(sources.Sources().size(), 1u);

    // Destroy takes effect later, so a frame has to pass before the list is checked.
    engine->Destroy(managed.GetObject());
    Frames(1);
    EXPECT_TRUE(sources.Sources().empty());
    auto& other = NewManaged("Other", false);
    // The first call takes the source out; the second finds nothing to remove and only warns.
    sources.Remove(other);
    sources.Remove(other);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ManagedAudioSourceService::Remove] Sources does not contain Other"));
}

TEST_F(AudioComponentsTest, ManagedPlayFadesInAndStopFadesOut) {
    auto& managed = NewManaged("Hum", false);
    AudioSource& source = *managed.Source();
    source.SetVolume(0.6f);
    // The fade climbs to the source's own volume, not to 1: after 30 of 60 frames it is at 0.6 *
    // 0.5 = 0.3.
    managed.Play(1);
    Frames(30);
    EXPECT_NEAR(source.Volume(), 0.3f, 0.03f);
    Frames(32);
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
    // Half a second is 30 frames: still playing after 15, stopped after 32. The volume is then
    // back at 0.6, so a later Play does not start from the faded value.
    managed.Stop(0.5f);
    Frames(15);
    EXPECT_TRUE(source.IsPlaying());
    Frames(17);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
}

TEST_F(AudioComponentsTest, IdPlayerLoopsWhileEnabledAndPlaysOnceOtherwise) {
    component->Library().AddItem(AudioId::GameCalamariBotBrokenIdle, Tone("idle", 1.0f));
    component->Library().AddItem(AudioId::GameMiningBotLook, Tone("look", 0.5f));
    Object& o = engine->CreateObject("Robot");
    o.SetActive(false);
    auto& looper = o.AddComponent<AudioIdPlayer>();
    looper.audioId = AudioId::GameCalamariBotBrokenIdle;
    looper.loop = true;
    looper.playOnEnable = true;
    o.SetActive(true);
    // Checked without stepping a frame, because playOnEnable acts within SetActive itself, unlike
    // playOnStart below.
    EXPECT_NE(component->LoopSource(AudioId::GameCalamariBotBrokenIdle), nullptr);
    o.SetActive(false);
    EXPECT_EQ(component->LoopSource(AudioId::GameCalamariBotBrokenIdle), nullptr) << "disabling stops the loop";

    Object& p = engine->CreateObject("Looker");
    p.SetActive(false);
    auto& once = p.AddComponent<AudioIdPlayer>();
    once.audioId = AudioId::GameMiningBotLook;
    once.playOnStart = true;
    p.SetActive(true);
    EXPECT_EQ(log->Count("Requested to play GameMiningBotLook"), 0u) << "plays on its first frame, not on creation";
    Frames(1);
    EXPECT_EQ(log->Count("Requested to play GameMiningBotLook"), 1u);
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 1);
    p.SetActive(false); // stopping a loop that never ran is harmless
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 1) << "a one-shot is not cut by disabling";
}

TEST_F(AudioComponentsTest, ClipPlayerColliderAndTriggerPlayThroughTheService) {
    component->Library().AddItem(AudioId::GameSmasherDown, Tone("thud", 0.5f));
    Object& o = engine->CreateObject("Props");
    auto& clipPlayer = o.AddComponent<AudioClipPlayer>();
    clipPlayer.clip = "audio/effects/UIButtonClickedStandard";
    clipPlayer.volume = 0.5f;
    clipPlayer.Play();
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 1) << "a clip by resource path, no id";

    auto& collider = o.AddComponent<SoundCollider>();
    collider.audioId = AudioId::GameSmasherDown;
    collider.playOnce = true;
    // Called directly to test the rules for repeats without physics; the contacts themselves are
    // covered by a later test.
    collider.CollisionBegan();
    collider.CollisionBegan();
    EXPECT_EQ(log->Count("Requested to play GameSmasherDown"), 1u) << "playOnce";
    collider.playOnce = false;
    collider.CollisionBegan();
    EXPECT_EQ(log->Count("Requested to play GameSmasherDown"), 1u) << "not restarted while it still sounds";
    // Six frames of 0.1 s make 0.6 s, just past the 0.5 s thud. The wait is measured in engine
    // time, as nothing is rendered in this test.
    for (int i = 0; i < 6; ++i)
        engine->Frame(0.1);
    collider.CollisionBegan();
    EXPECT_EQ(log->Count("Requested to play GameSmasherDown"), 2u) << "again once the clip has ended";

    service->SetEffectsActive(false);
    collider.CollisionBegan();
    clipPlayer.Play();
    EXPECT_EQ(log->Count("Requested to play GameSmasherDown"), 2u);
    // One shot from the clip player and two thuds; the two calls made with effects off add none.
    // Frames alone do not retire a one-shot here, so the first thud still counts although its
    // length has passed.
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 3);
}

// A contact or trigger sound never restarts while it still sounds, nor within its source's minimum interval:
// a swarm brushing through a trigger, or slime touched every 0.3 s, gives one sound per clip length.
TEST_F(AudioComponentsTest, TriggeredSoundsWaitForTheirClipAndTheirMinimumInterval) {
    // Worked for the first row: entries at 0.3 and 0.6 fall inside the 0.65 s clip and are
    // dropped, and 0.9 is the first to play again. In the second row the entries up to 0.9 fall
    // inside the 1 s interval, so the next to play is 1.2.
    struct Case {
        float clipSeconds;
        float minInterval;
        float every; // seconds between entries, over 3 seconds
        size_t plays;
    } cases[] = {
        {0.65f, 0.0f, 0.3f, 4}, // the slime rattle: 0, 0.9, 1.8, 2.7 (each after the clip has ended)
        {0.2f, 1.0f, 0.3f, 3},  // the interval holds past a short clip: 0, 1.2, 2.4
        {0.2f, 0.0f, 0.5f, 6},  // spaced entries all play
    };
    for (const Case& c : cases) {
        component->Library().items.clear();
        component->Library().AddItem(AudioId::Slime, Tone("slime", c.clipSeconds));
        Object& o = engine->CreateObject("Slime");
        auto& trigger = o.AddComponent<SoundTrigger>();
        trigger.audioId = AudioId::Slime;
        trigger.minRetriggerInterval = c.minInterval;
        log->Clear();
        // 0.3 s becomes 18 frames and 0.5 s becomes 30. Rounding keeps a product just under a
        // whole number from losing a frame, which would shift the entry times.
        const int step = static_cast<int>(std::lround(c.every * 60));
        for (int frame = 0; frame < 180; ++frame) {
            // Entered comes before the frame is stepped, so the first entry is at time 0 and the
            // last possible one lies before 3 s.
            if (frame % step == 0) trigger.Entered();
            engine->Frame(1.0 / 60);
        }
        EXPECT_EQ(log->Count("Requested to play Slime"), c.plays)
            << "clip " << c.clipSeconds << " s, interval " << c.minInterval << " s, every " << c.every << " s";
        // Removed at once, so the trigger and its timing are gone before the next row builds its
        // own.
        engine->DestroyImmediate(o);
    }
}

TEST_F(AudioComponentsTest, PhysicsContactsPlayTheColliderAndTriggerSounds) {
    component->Library().AddItem(AudioId::GameSmasherDown, Tone("thud", 0.3f));
    component->Library().AddItem(AudioId::GameWaterSplash, Tone("splash", 0.3f));
    Object& ground = engine->CreateObject("Ground");
    // The ground's top is at -1.5 and the water spans -0.75 to -0.25. A rock of radius 0.3 comes
    // to rest with its centre near -1.2 and its top near -0.9, clear of the water, so it passes
    // through the trigger and does not settle in it.
    ground.GetTransform().SetPosition({0, -2, 0});
    ground.AddComponent<BoxCollider2D>().SetSize({20, 1});
    Object& water = engine->CreateObject("Water");
    water.GetTransform().SetPosition({0, -0.5f, 0});
    auto& surface = water.AddComponent<BoxCollider2D>();
    surface.SetSize({20, 0.5f});
    surface.SetIsTrigger(true);
    water.AddComponent<SoundTrigger>().audioId = AudioId::GameWaterSplash;

    Object& rock = engine->CreateObject("Rock");
    rock.GetTransform().SetPosition({0, 1, 0});
    rock.AddComponent<Rigidbody2D>();
    rock.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& thud = rock.AddComponent<SoundCollider>();
    thud.audioId = AudioId::GameSmasherDown;
    thud.playOnce = true;
    Frames(120); // falls through the water onto the ground and settles
    EXPECT_EQ(log->Count("Requested to play GameWaterSplash"), 1u);
    EXPECT_EQ(log->Count("Requested to play GameSmasherDown"), 1u) << "however often it bounces";
    EXPECT_TRUE(thud.SoundPlayed());
}

TEST_F(AudioComponentsTest, LowPassEffectSlidesTheCutoffAndDeactivateZeroOpensAtOnce) {
    Object& ear = engine->CreateObject("Listener");
    ear.AddComponent<AudioListener>();
    auto& filter = ear.AddComponent<AudioLowPassFilter>();
    // Starts switched off and fully open, so the checks below show that Activate itself enables
    // the filter.
    filter.SetEnabled(false);
    filter.SetCutoffFrequency(AudioLowPassFilter::MAX_CUTOFF);
    auto& effect = ear.AddComponent<AudioEffectLowPassFilter>();
    effect.lowPassFilter = &filter;
    EXPECT_FLOAT_EQ(effect.cutOffFrequency, 1000);

    effect.Activate(1);
    EXPECT_TRUE(effect.filterActive());
    EXPECT_TRUE(filter.Enabled());
    Frames(30);
    // Half way from 22000 to 1000 is 22000 - 0.5 * 21000 = 11500. One frame moves the cutoff by
    // 350, so the tolerance is little more than a frame.
    EXPECT_NEAR(filter.CutoffFrequency(), 11500, 400) << "linear, half way";
    Frames(32);
    EXPECT_FLOAT_EQ(filter.CutoffFrequency(), 1000);

    effect.Deactivate(0);
    EXPECT_FALSE(effect.filterActive());
    EXPECT_FLOAT_EQ(filter.CutoffFrequency(), 22000);
    EXPECT_FALSE(filter.Enabled()) << "switched off at once, not on the next frame";

    // A deactivation interrupted by a new activation never switches the filter off behind its back.
    effect.Activate(0);
    effect.Deactivate(1);
    Frames(20);
    effect.Activate(0.5f);
    // Seventy frames cover both the 30-frame slide and the 40 frames the abandoned deactivation
    // still had to run, so a leftover switch-off would have struck by now.
    Frames(70);
    EXPECT_TRUE(filter.Enabled());
    EXPECT_FLOAT_EQ(filter.CutoffFrequency(), 1000);
}

TEST_F(AudioComponentsTest, UnderWaterOnlyEffectsAndVoicesAreMuffled) {
    Object& ear = engine->CreateObject("Listener");
    ear.AddComponent<AudioListener>();
    auto& filter = ear.AddComponent<AudioLowPassFilter>();
    auto& effect = ear.AddComponent<AudioEffectLowPassFilter>();
    effect.lowPassFilter = &filter;
    // Both tones are made at 8000, far above the 1000 cutoff, so a sound that goes through the
    // filter loses nearly all its energy.
    component->Library().AddItem(AudioId::GameWaterSplash, Tone("hiss", 2.0f, 8000));
    component->Library().AddItem(AudioId::GameMiningBotBrokenIdle, Tone("whine", 2.0f, 8000));
    // Opens the filter first, so the dry measurements are taken without it.
    effect.Deactivate(0);

    service->PlayEffect(AudioId::GameWaterSplash);
    // The first 0.05 s is thrown away, so the energy is measured on a steady tone and not on its
    // start.
    Render(0.05f);
    double dryEffect = Energy(Render(0.2f));
    // Silences the one-shot before the loop starts; otherwise the loop's measurement would contain
    // both sounds.
    component->Stop();
    service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
    Render(0.05f);
    double dryLoop = Energy(Render(0.2f));
    service->StopAllLoops();

    effect.Activate(0);
    service->PlayEffect(AudioId::GameWaterSplash);
    Render(0.05f);
    double wetEffect = Energy(Render(0.2f));
    component->Stop();
    service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
    Render(0.05f);
    double wetLoop = Energy(Render(0.2f));

    EXPECT_LT(wetEffect, dryEffect * 0.1) << "the one-shot is muffled";
    EXPECT_NEAR(wetLoop, dryLoop, dryLoop * 0.05) << "the loop bypasses listener effects";
}

TEST_F(AudioComponentsTest, ListenerContainerTakesTheTaggedEarAndLeavesItBehind) {
    Object& camera = engine->CreateObject("Main Camera");
    camera.AddComponent<AudioListener>();
    Object& tagged = engine->CreateObject("Ear");
    tagged.SetTag("AudioListener");
    tagged.GetTransform().SetPosition({5, 5, 0});
    Object& guide = engine->CreateObject("Guide");
    guide.GetTransform().SetPosition({3, 2, 0});
    auto& container = guide.AddComponent<AudioListenerContainer>();
    // The tag wins over the camera's AudioListener, even though the tagged object carries no
    // listener component.
    EXPECT_EQ(container.ListenerObject(), &tagged) << "the tagged object before any listener";
    EXPECT_EQ(tagged.GetTransform().Parent(), &guide.GetTransform());
    // The ear is moved onto the guide and its own place at 5 is not kept as an offset.
    EXPECT_EQ(tagged.GetTransform().Position().x, 3);
    guide.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(tagged.GetTransform().Position().x, 10) << "the ear follows";

    // Only the container component is destroyed; the guide stays. The ear then rests at 0, neither
    // at its first place nor where the guide is.
    engine->Destroy(container);
    Frames(1);
    EXPECT_EQ(tagged.GetTransform().Parent(), nullptr);
    EXPECT_EQ(tagged.GetTransform().Position().x, 0);
    EXPECT_FALSE(tagged.IsPendingDestroy());
}

TEST_F(AudioComponentsTest, TheEarOfAPersistentSceneSurvivesTheLevelThatBorrowedIt) {
    // Created before the level scene exists, so it belongs to the first scene. Once borrowed it is
    // a child of the level's guide and would be destroyed along with it if it were not released
    // first.
    Object& ear = engine->CreateObject("Ear");
    ear.AddComponent<AudioListener>();
    Scene& level = NewScene("w01_01");
    Object& guide = engine->CreateObject("Guide", nullptr, &level);
    guide.GetTransform().SetPosition({7, 1, 0});
    guide.AddComponent<AudioListenerContainer>();
    ASSERT_EQ(ear.GetTransform().Parent(), &guide.GetTransform());
    engine->Scenes().UnloadSceneAsync(level);
    Frames(3);
    // Without proof that the level is really gone, the checks on the surviving ear would mean
    // nothing.
    ASSERT_EQ(engine->Scenes().GetSceneByName("w01_01"), nullptr);
    EXPECT_FALSE(ear.IsPendingDestroy()) << "the listener is handed back before its borrower goes";
    ASSERT_NE(ear.GetComponent<AudioListener>(), nullptr);
    EXPECT_EQ(system->Listener(), ear.GetComponent<AudioListener>()) << "and is still the ear";
    EXPECT_EQ(ear.GetTransform().Parent(), nullptr);
    EXPECT_EQ(ear.GetTransform().Position().x, 0);
}

TEST_F(AudioComponentsTest, ListenerContainerFindsAnyListenerOrBecomesOne) {
    // The order matters: the first container finds no listener and adds one to its own object,
    // which the second container then finds and uses.
    Object& lone = engine->CreateObject("Lone");
    lone.AddComponent<AudioListenerContainer>();
    EXPECT_NE(lone.GetComponent<AudioListener>(), nullptr) << "no ear anywhere: it becomes the ear";

    Object& follower = engine->CreateObject("Follower");
    auto& container = follower.AddComponent<AudioListenerContainer>();
    EXPECT_EQ(container.ListenerObject(), &lone) << "the object of the listener in the scene";
    EXPECT_EQ(follower.GetComponent<AudioListener>(), nullptr);
}

TEST_F(AudioComponentsTest, CyclingLoopsStepAfterEachLoopsLength) {
    component->Library().AddItem(AudioId::SFXCutscene1, Tone("one", 0.5f));
    component->Library().AddItem(AudioId::SFXCutscene2, Tone("two", 0.5f));
    Object& o = engine->CreateObject("Ambience");
    o.SetActive(false);
    auto& cycle = o.AddComponent<CycleThroughAudioLoopsController>();
    cycle.audioLoops = {AudioId::SFXCutscene1, AudioId::SFXCutscene2};
    cycle.switchAutomatically = true;
    o.SetActive(true);
    Frames(1);
    AudioId ids[] = {AudioId::SFXCutscene1, AudioId::SFXCutscene2};
    // The starting loop is not assumed. With two loops the other index is 1 - start, so the test
    // holds for either beginning.
    int start = cycle.CurrentIndex();
    ASSERT_NE(component->LoopSource(ids[start]), nullptr);
    EXPECT_EQ(component->RunningLoops(), 1u);
    // With the earlier frame this makes 33, past the first change at about 30 and well before the
    // second at about 60.
    Frames(32);
    EXPECT_EQ(cycle.CurrentIndex(), 1 - start);
    EXPECT_EQ(component->LoopSource(ids[start]), nullptr);
    EXPECT_NE(component->LoopSource(ids[1 - start]), nullptr);
    // Still one: the old loop is stopped as the next one starts, so they do not pile up.
    EXPECT_EQ(component->RunningLoops(), 1u);

    service->SetEffectsActive(false);
    EXPECT_EQ(component->RunningLoops(), 0u) << "the cycle's loops follow the effects switch";
}

TEST_F(AudioComponentsTest, SoundManagerSetsTheVolumeOfEverything) {
    // The four renders add up to 0.5 s, so the one-second cheer sounds through both measurements.
    component->Library().AddItem(AudioId::KidsCheer, Tone("cheer", 1.0f));
    service->PlayEffect(AudioId::KidsCheer);
    Render(0.05f);
    double full = Energy(Render(0.2f));
    SoundManager::Instance().SetVolume(0.5f);
    Render(0.05f); // the mixer glides to a new gain
    double half = Energy(Render(0.2f));
    // Put back to full because the instance is reached globally and is not owned by this test.
    SoundManager::Instance().SetVolume(1);
    // Energy grows with the square of the amplitude, so half the volume leaves 0.5 * 0.5 = 0.25 of
    // it.
    EXPECT_NEAR(half, full * 0.25, full * 0.03);
}

} // namespace
} // namespace lw::test
