// Background music: tracks by id with fades, one-shot tracks and their ends, volume changes, mute, pause and
// resume, and the scene triggers that drive them.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicItemComponent.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/BackgroundMusicServiceComponent.h"
#include "game/audio/BackgroundMusicTest.h"
#include "game/audio/BackgroundMusicTrigger.h"
#include "game/behaviours/TemplateInstancePool.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Runs the background music service frame by frame on an offline audio device and checks volumes,
// recorded ids and pool counts after set stretches of game time. The fixture owns the setup order
// and keeps pointers to the shared service and its component; tests call the service and read back
// through the component's tracks, its pool and the captured log. A track that is stopped or
// replaced loses its id at once but stays an active object until its fade ends, so many tests take
// a raw pointer first. Fades and clip ends advance with frames, while playback position advances
// with mixing. The trigger tests reuse the fixture and reach the service through trigger
// components in a scene.
constexpr int RATE = 44100;

// Makes a mono sine clip at half amplitude whose length is exactly known: one second is 44100
// samples. The one-shot tests rely on that length to place their checks just before and just after
// the clip's end.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float hertz = 220) {
    std::vector<float> s(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * PI * hertz * static_cast<float>(i) / RATE);
    return AudioClip::FromSamples(name, std::move(s), 1, RATE);
}

/// Stands in for the swarm's wisp component, which triggers recognise by its type name.
class SwarmWisp final : public Component {
    LW_COMPONENT(SwarmWisp)
};

class MusicServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The shared audio services outlive a single test, so state such as a mute left by an
        // earlier one has to go before this test fetches the service.
        ClearAudioShared();
        NewScene("01_Init");
        ASSERT_TRUE(engine->System<AudioSystem>().OpenOffline(RATE));
        music = &AudioShared<BackgroundMusicService>();
        music->Setup();
        component = music->ServiceComponent();
        ASSERT_NE(component, nullptr);
        // Drops what the setup itself logged, so later counts and the checks for an empty log see
        // only lines caused by the test.
        log->Clear();
    }
    // The engine goes first because destroying scene objects can still call the music service:
    // triggers start or stop tracks on their way out. Clearing the shared services earlier would
    // take the service from under them.
    void TearDown() override {
        engine.reset();
        ClearAudioShared();
        EngineFixture::TearDown();
    }
    // Looks up the source by the id's current entry and gives null when the id is not recorded. A
    // track that is fading out can no longer be found this way, so fetch its source before
    // stopping or replacing it.
    AudioSource* Source(const std::string& id) {
        auto* track = component->Track(id);
        return track ? track->audioSource.Get() : nullptr;
    }
    /// Track objects under the service that are active (audible).
    int ActiveTracks() {
        int n = 0;
        // Tracks fading out are still active children although their ids are gone, so this can
        // exceed TrackCount(). Pooled tracks are inactive, and children without the track
        // component are skipped.
        for (Transform* child : component->GetObject().GetTransform().Children())
            if (child->GetObject().ActiveSelf() && child->GetObject().GetComponent<BackgroundMusicItemComponent>()) ++n;
        return n;
    }
    // Converts at 60 frames per second, so 0.75 becomes 45 frames and 1.1 becomes 66. Rounding
    // rather than truncating keeps a product just below a whole number from losing a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }

    BackgroundMusicService* music = nullptr;
    BackgroundMusicServiceComponent* component = nullptr;
};

TEST_F(MusicServiceTest, ATrackFadesInFromTheStartOfItsClip) {
    auto clip = Tone("world1", 10);
    music->Play("world", clip, 0.7f, true, 2);
    EXPECT_TRUE(log->Contains("[BackgroundMusicServiceComponent] Playing clip with id=world"));
    AudioSource* source = Source("world");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), clip);
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 0);
    EXPECT_FALSE(source->BypassListenerEffects()) << "music is muffled under water too";
    EXPECT_EQ(source->GetObject().Name(), "Audio Source id=world clip=world1");
    Seconds(1);
    // One second into a two-second fade to 0.7 is 0.35. A frame moves the volume by about 0.006,
    // so the tolerance allows roughly three frames of drift.
    EXPECT_NEAR(source->Volume(), 0.35f, 0.02f);
    // The total of 2.1 seconds lies past the end of the fade, so the target can be compared
    // exactly.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);
}

TEST_F(MusicServiceTest, PlayingALoopThatAlreadyPlaysOnlyChangesItsVolume) {
    auto first = Tone("first", 10);
    music->Play("world", first, 0.7f, true, 0);
    AudioSource* source = Source("world");
    music->Play("world", Tone("other", 10), 0.3f, true, 1);
    EXPECT_EQ(Source("world"), source);
    EXPECT_EQ(source->Clip(), first) << "the clip argument is ignored";
    EXPECT_EQ(component->TrackCount(), 1u);
    EXPECT_EQ(ActiveTracks(), 1);
    EXPECT_EQ(log->Count("Playing clip with id=world"), 1u);
    EXPECT_TRUE(log->Contains("[BackgroundMusicServiceComponent] Changing volume for clip with id=world"));
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
}

TEST_F(MusicServiceTest, AOneShotPlayedAgainRestartsWithACrossFade) {
    auto clip = Tone("sting", 5);
    music->Play("sting", clip, 1, false, 0);
    AudioSource* old = Source("sting");
    Seconds(0.5f);
    music->Play("sting", clip, 1, false, 1);
    EXPECT_TRUE(log->Contains("[BackgroundMusicServiceComponent] Stopping clip with id=sting"));
    AudioSource* fresh = Source("sting");
    ASSERT_NE(fresh, old) << "a second track object";
    EXPECT_EQ(ActiveTracks(), 2);
    // Half way through the one-second cross-fade the old track has fallen from 1 to 0.5 while the
    // new one has risen from 0 to 0.5.
    Seconds(0.5f);
    EXPECT_NEAR(old->Volume(), 0.5f, 0.03f);
    EXPECT_NEAR(fresh->Volume(), 0.5f, 0.03f);
    EXPECT_LT(fresh->GetTime(), 0.6f) << "the new one started from the beginning";
    Seconds(0.6f);
    EXPECT_EQ(ActiveTracks(), 1);
    EXPECT_FALSE(old->GetObject().ActiveSelf()) << "the old one is back in the pool";
    EXPECT_EQ(component->Pool()->IdleCount(), 1u);
    EXPECT_FLOAT_EQ(fresh->Volume(), 1);
}

TEST_F(MusicServiceTest, AOneShotEndsAfterItsClipAndReturnsToThePool) {
    music->Play("sting", Tone("sting", 1), 1, false, 0.1f);
    // The two waits straddle the clip's one-second end: 54 frames in it must still play, 66 frames
    // in it must be gone.
    Seconds(0.9f);
    EXPECT_TRUE(component->IsPlaying("sting"));
    Seconds(0.2f);
    EXPECT_FALSE(component->IsPlaying("sting"));
    EXPECT_EQ(ActiveTracks(), 0);
    EXPECT_EQ(component->Pool()->IdleCount(), 1u);
}

TEST_F(MusicServiceTest, ANewerTrackKeepsItsEntryWhenTheOldOneShotEnds) {
    // The old one-shot's clip ends in the middle of its own long fade-out, while the id already belongs to the
    // newer track.
    music->Play("sting", Tone("short", 1), 1, false, 0);
    // Kept as a pointer because the id passes to the newer track half a second later.
    BackgroundMusicItemComponent* old = component->Track("sting");
    Seconds(0.5f);
    music->Play("sting", Tone("long", 6), 1, false, 2);
    BackgroundMusicItemComponent* newer = component->Track("sting");
    ASSERT_NE(newer, old);
    // Now at 1.5 seconds: the old clip ran out at 1.0, but its two-second fade, begun at 0.5,
    // lasts until 2.5.
    Seconds(1);
    EXPECT_EQ(component->Track("sting"), newer) << "the old track's end leaves the new entry";
    EXPECT_TRUE(newer->audioSource->IsPlaying());
    // At 2.7 seconds both the clip's end and the fade's end have passed. Each could hand the old
    // track back, and a double return would let two later tracks share one object.
    Seconds(1.2f);
    EXPECT_EQ(component->Pool()->IdleCount(), 1u) << "the old track went back to the pool exactly once";

    // Two more tracks: the pooled one and a new copy, never the same object twice.
    music->Play("a", Tone("a", 5), 1, true, 0);
    music->Play("b", Tone("b", 5), 1, true, 0);
    EXPECT_EQ(component->Track("a"), old);
    EXPECT_NE(component->Track("b"), old);
    EXPECT_NE(component->Track("b"), newer);
}

TEST_F(MusicServiceTest, ChangeVolumeBelowAHundredthDoesNothing) {
    // Every case starts from 0.7. A target of 0.705 or 0.695 differs by only 0.005 and is ignored,
    // while 0.72 differs by 0.02 and is applied.
    struct Case {
        float to;
        float expected;
    } cases[] = {{0.705f, 0.70f}, {0.695f, 0.70f}, {0.72f, 0.72f}, {0.2f, 0.2f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.to);
        music->Play("world", Tone("w", 10), 0.7f, true, 0);
        log->Clear();
        music->ChangeVolume("world", c.to, 0.5f);
        // The message is logged for ignored changes as well, so it does not prove that the volume
        // moves.
        EXPECT_TRUE(log->Contains("Changing volume for clip with id=world"));
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(Source("world")->Volume(), c.expected);
        // Frees the id without a fade. Otherwise the next round's Play would find a running loop
        // and only change its volume instead of starting afresh.
        music->Stop("world", 0);
    }
    log->Clear();
    music->ChangeVolume("nothing", 0.5f, 1);
    music->Stop("nothing", 1);
    EXPECT_TRUE(log->Lines().empty()) << "ids that do not play are ignored silently";
}

TEST_F(MusicServiceTest, MuteFadesEveryTrackOutOverFourSecondsAndBlocksNewOnes) {
    music->Play("world", Tone("w", 20), 0.8f, true, 0);
    music->Play("ambience", Tone("a", 20), 0.4f, true, 0);
    // Fetched before muting, since the id can no longer lead to the source afterwards.
    AudioSource* world = Source("world");
    music->Mute();
    EXPECT_TRUE(log->Contains("[BackgroundMusicServiceComponent] Stopping all"));
    EXPECT_EQ(component->TrackCount(), 0u) << "ids are forgotten at once";
    Seconds(2);
    // Two of the four seconds have passed, so 0.8 has dropped to 0.4, and both tracks are still
    // active objects.
    EXPECT_NEAR(world->Volume(), 0.4f, 0.03f);
    EXPECT_EQ(ActiveTracks(), 2);
    Seconds(2.1f);
    EXPECT_EQ(ActiveTracks(), 0);

    log->Clear();
    music->Play("world", Tone("w", 20), 0.8f, true, 0);
    EXPECT_EQ(component->TrackCount(), 0u);
    EXPECT_TRUE(log->Lines().empty());
    music->UnMute();
    EXPECT_EQ(component->TrackCount(), 0u) << "unmuting restarts nothing";
    music->Play("world", Tone("w", 20), 0.8f, true, 0);
    EXPECT_TRUE(component->IsPlaying("world"));
}

TEST_F(MusicServiceTest, PauseSilencesAndResumeRestartsPausedTracks) {
    music->Play("world", Tone("w", 20), 1, true, 0);
    auto& mixer = engine->System<AudioSystem>();
    // Mixing RATE frames moves playback on by one second, which makes a restart distinguishable
    // from a continuation.
    mixer.Render(RATE); // the offline device moves on only when it mixes
    AudioSource* source = Source("world");
    EXPECT_GT(source->GetTime(), 0.9f);
    music->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(component->IsPlaying("world")) << "ids stay recorded";
    music->Resume();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->GetTime(), 0.1f) << "a paused track starts from the beginning";
    mixer.Render(RATE);
    music->Resume();
    EXPECT_GT(source->GetTime(), 0.9f) << "a playing track keeps playing";
}

TEST_F(MusicServiceTest, AOneShotResumedAfterAPauseStillEndsAfterItsClip) {
    music->Play("sting", Tone("sting", 1), 1, false, 0);
    Seconds(0.5f);
    music->Pause();
    // The pause lasts longer than the whole clip, so an end timer that kept running would have
    // released the id by now.
    Seconds(2);
    EXPECT_TRUE(component->IsPlaying("sting")) << "a paused track keeps its id";
    music->Resume();
    // The clip starts over, so its full second counts again from the resume. Had only the
    // remaining half second counted, the track would already be gone at 0.9.
    Seconds(0.9f);
    EXPECT_TRUE(component->IsPlaying("sting")) << "the clip started over";
    Seconds(0.2f);
    EXPECT_FALSE(component->IsPlaying("sting"));
    EXPECT_EQ(component->Pool()->IdleCount(), 1u);
    music->Play("sting", Tone("sting", 1), 1, true, 0);
    EXPECT_TRUE(Source("sting")->IsPlaying()) << "the id is free for a new track";
}

TEST_F(MusicServiceTest, TheDemonstrationPlaysItsThreeTracksInTurn) {
    Object& o = engine->CreateObject("Demo");
    // Added while inactive so that the clip paths are in place before the component starts.
    o.SetActive(false);
    auto& demo = o.AddComponent<BackgroundMusicTest>();
    demo.clipOne = "audio/music/home";
    demo.clipTwo = "audio/effects/KidsCheer_1";
    demo.clipThree = "audio/music/worldmap";
    o.SetActive(true);
    Frames(1);
    ASSERT_TRUE(component->IsPlaying("background"));
    EXPECT_TRUE(Source("background")->Loop());
    // The demonstration runs on its own clock: the effect is up after about five seconds, and by
    // about ten the loop has replaced the background track.
    Seconds(5);
    ASSERT_TRUE(component->IsPlaying("effect"));
    EXPECT_FALSE(Source("effect")->Loop());
    Seconds(3); // the cheer is shorter than that
    EXPECT_FALSE(component->IsPlaying("effect"));
    Seconds(2.1f);
    EXPECT_FALSE(component->IsPlaying("background"));
    ASSERT_TRUE(component->IsPlaying("loop"));
    EXPECT_EQ(Source("loop")->Clip()->Path(), "audio/music/worldmap");
}

class MusicTriggerTest : public MusicServiceTest {
protected:
    // Builds a trigger that plays the id "world" with a half-second transition; tests alter single
    // fields afterwards where needed. Pass a scene when the test unloads it.
    BackgroundMusicTrigger& NewTrigger(BackgroundMusicTrigger::TriggerCondition condition, bool onlyOnce = true,
                                       Scene* scene = nullptr) {
        Object& o = engine->CreateObject("Trigger", nullptr, scene);
        // Stays inactive until every field is set, because an Awake trigger fires on activation
        // and would otherwise run with unset clip and id.
        o.SetActive(false);
        auto& t = o.AddComponent<BackgroundMusicTrigger>();
        t.triggerType = BackgroundMusicTrigger::TriggerType::Play;
        t.triggerCondition = condition;
        t.clip = "audio/music/world1";
        t.id = "world";
        t.loop = true;
        t.transitionDuration = 0.5f;
        t.triggerOnlyOnce = onlyOnce;
        o.SetActive(true);
        return t;
    }
    // Sets both the tag and the component, though the component is what counts: the wisp in the
    // fly-through test has no tag and still fires the trigger.
    Object& NewWisp() {
        Object& wisp = engine->CreateObject("Wisp");
        wisp.SetTag("Wisp");
        wisp.AddComponent<SwarmWisp>();
        return wisp;
    }
};

TEST_F(MusicTriggerTest, CollisionTriggersIgnoreTheGuideAndFireOnASwarmWisp) {
    auto& trigger = NewTrigger(BackgroundMusicTrigger::TriggerCondition::Collision);
    EXPECT_FALSE(component->IsPlaying("world")) << "a collision trigger waits for a wisp";
    Object& guide = engine->CreateObject("Guide");
    guide.SetTag("Guide");
    trigger.ColliderEntered(guide);
    EXPECT_FALSE(component->IsPlaying("world"));
    // An ignored collider must not use up the single firing, or the wisp that follows would start
    // nothing.
    EXPECT_FALSE(trigger.HasTriggered());

    Object& wisp = NewWisp();
    trigger.ColliderEntered(wisp);
    EXPECT_TRUE(log->Contains("[BackgroundMusicTrigger] On Collision trigger for id=world"));
    ASSERT_TRUE(component->IsPlaying("world"));
    EXPECT_EQ(Source("world")->Clip()->Path(), "audio/music/world1") << "the baked track";
    // Waits out the one-second block after a firing, so the refusal below can only come from the
    // trigger being limited to one firing.
    Seconds(1.5f);
    // Clears the id so that a second firing would be visible as a playing track.
    music->Stop("world", 0);
    trigger.ColliderEntered(wisp);
    EXPECT_FALSE(component->IsPlaying("world")) << "only once";
}

TEST_F(MusicTriggerTest, AGuideFlyingThroughTheZoneDoesNotFireItButTheWispBehindDoes) {
    auto& trigger = NewTrigger(BackgroundMusicTrigger::TriggerCondition::Collision);
    auto& zone = trigger.GetObject();
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({1, 4});
    box.SetIsTrigger(true);
    // Flies an object from startX along the x axis at 6 units per second, without gravity so it
    // stays level with the zone. Only the SwarmWisp component sets a wisp apart from the guide
    // here; neither gets a tag.
    auto flyer = [&](const char* name, float startX, bool wisp) -> Object& {
        Object& o = engine->CreateObject(name);
        o.GetTransform().SetPosition({startX, 0, 0});
        auto& body = o.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0);
        o.AddComponent<CircleCollider2D>().SetRadius(0.2f);
        if (wisp) o.AddComponent<SwarmWisp>();
        body.SetVelocity({6, 0});
        return o;
    };
    flyer("Guide", -3, false);
    // The zone spans -0.5 to 0.5 and the circle's radius is 0.2, so contact lasts from x = -0.7 to
    // 0.7, about 0.38 to 0.62 seconds in. At 0.75 the flyer is at 1.5, clear of the zone.
    Seconds(0.75f); // the guide is through
    EXPECT_FALSE(component->IsPlaying("world"));
    flyer("Wisp", -3, true);
    Seconds(0.75f);
    EXPECT_TRUE(component->IsPlaying("world")) << "the first wisp through starts the music";
    EXPECT_EQ(log->Count("On Collision trigger for id=world"), 1u);
}

TEST_F(MusicTriggerTest, ARepeatingTriggerIsBlockedForASecondAfterFiring) {
    auto& trigger = NewTrigger(BackgroundMusicTrigger::TriggerCondition::Collision, false);
    trigger.triggerType = BackgroundMusicTrigger::TriggerType::Stop;
    Object& wisp = NewWisp();
    music->Play("world", Tone("w", 20), 1, true, 0);
    trigger.ColliderEntered(wisp);
    EXPECT_TRUE(trigger.Blocked());
    // The firing removed the id, so the track is started again to give the later firing something
    // to stop.
    music->Play("world", Tone("w", 20), 1, true, 0);
    Seconds(0.9f);
    trigger.ColliderEntered(NewWisp());
    EXPECT_EQ(log->Count("On Collision trigger"), 1u) << "a second wisp within the second is ignored";
    // Brings the time since the first firing to 1.1 seconds, just past the block. The wisp ignored
    // at 0.9 did not extend it.
    Seconds(0.2f);
    EXPECT_FALSE(trigger.Blocked());
    trigger.ColliderEntered(wisp);
    EXPECT_EQ(log->Count("On Collision trigger"), 2u);
    Seconds(0.6f);
    EXPECT_FALSE(component->IsPlaying("world"));
}

TEST_F(MusicTriggerTest, AnAwakeTriggerPlaysAtOnceAndStopsItsTrackWithAFiveSecondFadeWhenItsSceneUnloads) {
    Scene& level = NewScene("w01_01");
    NewTrigger(BackgroundMusicTrigger::TriggerCondition::Awake, true, &level);
    ASSERT_TRUE(component->IsPlaying("world"));
    Seconds(1);
    // Taken before the unload, because the stop forgets the id while the source goes on fading.
    AudioSource* source = Source("world");
    engine->Scenes().UnloadSceneAsync(level);
    Seconds(0.1f);
    EXPECT_FALSE(component->IsPlaying("world"));
    EXPECT_TRUE(log->Contains("Stopping clip with id=world"));
    Seconds(2.5f);
    // About 2.6 of the five seconds have gone, so a track that started at 0.7 would be near 0.34,
    // well inside the tolerance.
    EXPECT_NEAR(source->Volume(), 0.35f, 0.05f) << "half way through five seconds";
    Seconds(2.6f);
    EXPECT_EQ(ActiveTracks(), 0);
    EXPECT_NE(music->ServiceComponent(), nullptr) << "the music object outlives the level";
}

TEST_F(MusicTriggerTest, ADestroyTriggerFiresOnDestructionAndMuteRefusesIt) {
    auto& trigger = NewTrigger(BackgroundMusicTrigger::TriggerCondition::Destroy);
    EXPECT_FALSE(component->IsPlaying("world"));
    engine->Destroy(trigger.GetObject());
    Frames(1);
    EXPECT_TRUE(component->IsPlaying("world"));

    music->Mute();
    // An Awake trigger would normally play on activation; while muted it leaves no entry behind.
    auto& muted = NewTrigger(BackgroundMusicTrigger::TriggerCondition::Awake);
    EXPECT_EQ(component->TrackCount(), 0u);
    engine->Destroy(muted.GetObject());
    Frames(1);
}

// A voice-over steps the music back while it speaks and lets it return gently afterwards; the track's own
// volume (and so its fades) is left alone.
TEST_F(MusicServiceTest, AVoiceOverDucksTheMusicWhileItSpeaks) {
    auto& audio = AudioShared<AudioService>();
    audio.Setup();
    // Short tones stand in for the real sounds, which fixes the voice line at one second and so
    // the moment the music may return.
    audio.ServiceComponent()->Library().AddItem(AudioId::VoiceOverIntroWorld1, Tone("voice", 1.0f));
    audio.ServiceComponent()->Library().AddItem(AudioId::UIButtonClickedStandard, Tone("click", 1.0f));
    music->Play("level", Tone("song", 8.0f), 0.7f, true, 0);
    Seconds(0.2f);
    AudioSource* song = Source("level");
    ASSERT_NE(song, nullptr);
    audio.PlayEffect(AudioId::UIButtonClickedStandard);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(song->GainScale(), 1.0f) << "an effect does not duck";
    audio.PlayEffect(AudioId::VoiceOverIntroWorld1);
    Seconds(0.5f);
    EXPECT_NEAR(song->GainScale(), BackgroundMusicServiceComponent::DUCK_GAIN, 1e-4) << "ducked while it speaks";
    EXPECT_NEAR(song->Volume(), 0.7f, 1e-4);
    // The voice ended at 1.0 second and this is 1.2, so the gain must already be rising but not
    // yet back at 1.
    Seconds(0.7f);
    EXPECT_GT(song->GainScale(), BackgroundMusicServiceComponent::DUCK_GAIN) << "returning after the line";
    EXPECT_LT(song->GainScale(), 1.0f) << "gliding back, not cut";
    // By 2.4 seconds, 1.4 after the voice ended, the return has to be complete.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(song->GainScale(), 1.0f);
}

} // namespace
} // namespace lw::test
