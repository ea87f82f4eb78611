// Sound effects by id: the switches, one-shots, loops and their pool, the random choice among items, the
// background track, the libraries loaded per language, and the objects surviving later scenes.
// Sources mix on the offline device, so the checks see exactly what a player would hear.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioLibrary.h"
#include "game/audio/AudioLibraryService.h"
#include "game/audio/AudioLibraryServiceComponent.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"
#include "game/behaviours/TemplateInstancePool.h"
#include "tests/support/AudioSignals.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Runs the real service on an offline device with an emptied library. The order in SetUp matters:
// old shared services are cleared and the device is opened before the service's Setup creates its
// component.
class AudioServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ClearAudioShared();
        NewScene("01_Init");
        system = &engine->System<AudioSystem>();
        ASSERT_TRUE(system->OpenOffline(RATE));
        service = &AudioShared<AudioService>();
        service->Setup();
        component = service->ServiceComponent();
        // A fatal failure in SetUp makes gtest skip the test body, so the cases can use component
        // without checking it again.
        ASSERT_NE(component, nullptr);
        // Each case brings its own items; the shipped library is checked by the data tests.
        component->Library().items.clear();
        // Drops the lines logged during set-up, so each case counts only what it causes itself.
        log->Clear();
    }
    void TearDown() override {
        ClearAudioShared();
        EngineFixture::TearDown();
    }
    // Pulls samples straight from the mixer without running engine frames, so fades and other
    // per-frame work need Frames as well.
    std::vector<float> Render(float seconds) { return system->Render(static_cast<int>(seconds * RATE)); }

    AudioSystem* system = nullptr;
    AudioService* service = nullptr;
    AudioServiceComponent* component = nullptr;
};

TEST_F(AudioServiceTest, SetupCreatesOnePersistentObjectWithBothSwitchesOn) {
    EXPECT_EQ(AudioService::_instance, service);
    EXPECT_TRUE(service->effectsActive());
    EXPECT_TRUE(service->musicActive());
    EXPECT_EQ(component->GetObject().Name(), "Audio Service");
    // Moves one switch away from its default first; otherwise a second Setup that reset the
    // switches would go unnoticed.
    service->SetEffectsActive(false);
    service->Setup();
    EXPECT_EQ(service->ServiceComponent(), component) << "a second Setup keeps the object";
    EXPECT_FALSE(service->effectsActive()) << "and the switches";
    EXPECT_EQ(engine->FindObjectsOfType<AudioServiceComponent>().size(), 1u);

    // Only the effects source takes listener effects.
    EXPECT_FALSE(component->EffectsSource()->BypassListenerEffects());
    EXPECT_TRUE(component->BackgroundSource()->BypassListenerEffects());
    EXPECT_TRUE(component->BackgroundSource()->Loop());
}

TEST_F(AudioServiceTest, EffectsOffPlaysAndLogsNothing) {
    component->Library().AddItem(AudioId::GameWaterSplash, Tone("splash", 0.5f));
    service->SetEffectsActive(false);
    // Leaves out whatever the switch itself logs, so the empty log below speaks for the play calls
    // alone.
    log->Clear();
    service->PlayEffect(AudioId::GameWaterSplash);
    service->PlayLoop(AudioId::GameWaterSplash);
    service->PlayClip(Tone("direct", 0.5f), 1);
    // With effects on, an id without items logs a warning. The switch is therefore expected to be
    // looked at before the library is searched.
    service->PlayEffect(AudioId::Slime); // no items either: still not a word
    Frames(2);
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 0);
    EXPECT_EQ(component->RunningLoops(), 0u);
    EXPECT_LT(Energy(Render(0.2f)), 1e-8);
}

TEST_F(AudioServiceTest, PlayLogsTheIdAndClipAndOverlapsOneShots) {
    // The length of 0.25 s is what the log line below must report as the duration.
    component->Library().AddItem(AudioId::GameWaterSplash, Tone("splash", 0.25f));
    service->PlayEffect(AudioId::GameWaterSplash);
    service->PlayEffect(AudioId::GameWaterSplash);
    EXPECT_TRUE(log->Contains("[AudioServiceComponent] Requested to play GameWaterSplash"));
    EXPECT_TRUE(log->Contains("[AudioServiceComponent] Found clip for id=GameWaterSplash duration=0.25"));
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 2) << "one-shots overlap on the one source";
    // Makes sure that sound really was coming out, so that the silence after the cancel means
    // something.
    EXPECT_GT(Energy(Render(0.1f)), 0.01);

    service->CancelAllEffects();
    // The clip is logged as "-" although two one-shots were still playing at the time of the
    // cancel.
    EXPECT_TRUE(log->Contains("[AudioServiceComponent] Stopping audio source currentClipName=-"));
    EXPECT_EQ(component->EffectsSource()->ActiveOneShots(), 0);
    EXPECT_LT(Energy(Render(0.1f)), 1e-8) << "cancelling cuts the effects in flight";
}

TEST_F(AudioServiceTest, AnIdWithoutItemsWarnsAndIsSilent) {
    // SetUp emptied the library, so any id would do here.
    service->PlayEffect(AudioId::KidsCheer);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[AudioServiceComponent] Could not find audio clip for id=KidsCheer"));
    EXPECT_FALSE(log->Contains("Found clip"));
    // An unknown id has a duration of zero, so code that waits for the length of a sound does not
    // wait at all.
    EXPECT_FLOAT_EQ(service->GetDuration(AudioId::KidsCheer), 0);
    service->PlayLoop(AudioId::KidsCheer);
    EXPECT_EQ(component->RunningLoops(), 0u);
    EXPECT_FALSE(log->Contains("Starting loop"));
}

TEST_F(AudioServiceTest, PlayLoopTwiceStartsOneLoopAndThePooledSourceIsReused) {
    component->Library().AddItem(AudioId::GameMiningBotBrokenIdle, Tone("idle", 1.0f), 0.4f);
    service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
    service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
    // The second request for a running id is dropped: it neither restarts the loop nor takes
    // another source from the pool.
    EXPECT_EQ(log->Count("[AudioServiceComponent] Starting loop id=GameMiningBotBrokenIdle"), 1u);
    EXPECT_EQ(component->RunningLoops(), 1u);
    AudioSource* first = component->LoopSource(AudioId::GameMiningBotBrokenIdle);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(first->Loop());
    // The volume comes from the library item, not from the pooled source.
    EXPECT_FLOAT_EQ(first->Volume(), 0.4f);
    EXPECT_TRUE(first->BypassListenerEffects()) << "loops are not muffled under water";

    service->StopLoop(AudioId::GameMiningBotBrokenIdle);
    EXPECT_TRUE(log->Contains("[AudioServiceComponent] Stopping loop id=GameMiningBotBrokenIdle"));
    EXPECT_FALSE(first->IsPlaying());
    // Returning to the pool switches the object off, and the idle count goes to 1.
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    EXPECT_EQ(component->LoopPool()->IdleCount(), 1u);
    // Clears the first stop's line, so that the second stop can be seen to log nothing.
    log->Clear();
    service->StopLoop(AudioId::GameMiningBotBrokenIdle);
    EXPECT_TRUE(log->Lines().empty()) << "stopping a loop that does not run does nothing";

    service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
    // The pointer is the same as before, so the loop got the idle source and no new copy was made.
    EXPECT_EQ(component->LoopSource(AudioId::GameMiningBotBrokenIdle), first) << "the pooled source comes back";
    EXPECT_EQ(component->LoopPool()->IdleCount(), 0u);
    EXPECT_TRUE(first->IsPlaying());
    // 120 frames are 2 s of game time, twice the length of the clip.
    Frames(120);
    EXPECT_TRUE(first->IsPlaying()) << "a loop runs until stopped";
}

TEST_F(AudioServiceTest, ChangingTheEffectsSwitchStopsEveryLoopWithoutRestarting) {
    component->Library().AddItem(AudioId::GameMiningBotBrokenIdle, Tone("a", 1.0f));
    component->Library().AddItem(AudioId::GameCalamariBotBrokenIdle, Tone("b", 1.0f));
    // In the first round the effects are already on, so setting them on again changes no value,
    // and the loops are still expected to stop. Code that calls the setter must start its loops
    // afterwards.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switching on" : "switching off");
        service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
        service->PlayLoop(AudioId::GameCalamariBotBrokenIdle);
        ASSERT_EQ(component->RunningLoops(), 2u);
        service->SetEffectsActive(on);
        EXPECT_EQ(component->RunningLoops(), 0u);
        // Gives a restart that comes some frames later the chance to show itself.
        Frames(5);
        EXPECT_EQ(component->RunningLoops(), 0u);
        EXPECT_LT(Energy(Render(0.1f)), 1e-8);
        // Each round ends with effects on, whatever order the values are in, because PlayLoop
        // starts nothing while they are off.
        service->SetEffectsActive(true);
    }
}

TEST_F(AudioServiceTest, EveryItemOfAnIdIsChosenOverManyPlays) {
    // Three clips told apart by their lengths in the log line.
    component->Library().AddItem(AudioId::GameSmasherDown, Tone("s1", 0.25f));
    component->Library().AddItem(AudioId::GameSmasherDown, Tone("s2", 0.5f));
    component->Library().AddItem(AudioId::GameSmasherDown, Tone("s3", 1.0f));
    // A clip of another id with a length of its own: if it were ever picked, it would appear as a
    // fourth duration.
    component->Library().AddItem(AudioId::Slime, Tone("other", 2.0f));
    const int plays = 300;
    for (int i = 0; i < plays; ++i) service->PlayEffect(AudioId::GameSmasherDown);
    std::map<std::string, int> counts;
    // Groups the log lines by their text from "duration=" to the end, so each clip length gets its
    // own counter. Lines without a duration, such as the requests, are skipped.
    for (auto& line : log->Lines())
        if (auto at = line.text.find("duration="); at != std::string::npos) ++counts[line.text.substr(at)];
    ASSERT_EQ(counts.size(), 3u) << "only the three items of the id, never another id's";
    // An even choice gives about 100 of the 300 plays to each clip. The limit of 50 is some six
    // standard deviations lower, so chance alone practically never fails the test.
    for (auto& [duration, n] : counts) EXPECT_GT(n, plays / 6) << duration << " is chosen about a third of the time";

    std::set<float> lengths;
    // Every call makes its own random choice, so the length returned need not be that of the clip
    // a later PlayEffect picks.
    for (int i = 0; i < 100; ++i) lengths.insert(service->GetDuration(AudioId::GameSmasherDown));
    // The lengths are powers of two, which floats hold exactly, so comparing the sets for equality
    // works.
    EXPECT_EQ(lengths, (std::set<float>{0.25f, 0.5f, 1.0f})) << "the duration is the chosen item's";
}

TEST_F(AudioServiceTest, BackgroundTrackCrossFadesToADifferentClipOnly) {
    auto first = Tone("first", 2.0f);
    auto second = Tone("second", 2.0f, 660);
    // The two items differ in volume, so the levels below show which one a fade is heading for.
    component->Library().AddItem(AudioId::BackgroundMusicMain, first, 0.8f);
    component->Library().AddItem(AudioId::Cliffhanger, second, 0.5f);
    AudioSource& bg = *component->BackgroundSource();

    service->PlayMusic(AudioId::BackgroundMusicMain);
    EXPECT_TRUE(bg.IsPlaying());
    EXPECT_EQ(bg.Clip(), first);
    EXPECT_FLOAT_EQ(bg.Volume(), 0.8f) << "a silent source starts at the item's volume at once";

    service->PlayMusic(AudioId::Cliffhanger);
    Frames(18); // 0.3 s: half way down
    EXPECT_EQ(bg.Clip(), first);
    // The way down takes 0.6 s, or 36 frames. After 18 of them 0.8 has fallen to 0.4; one frame
    // changes it by about 0.022, so the tolerance covers one frame of rounding.
    EXPECT_NEAR(bg.Volume(), 0.4f, 0.03f);
    // 18 + 19 = 37 frames, one past the 36 of the fade-out: the clip has just been swapped and the
    // volume is still near zero.
    Frames(19); // past 0.6 s: the new clip, fading up
    EXPECT_EQ(bg.Clip(), second);
    EXPECT_LT(bg.Volume(), 0.1f);
    // That makes 77 frames, about 1.28 s, enough for the way down and the way up together.
    Frames(40);
    EXPECT_FLOAT_EQ(bg.Volume(), 0.5f);

    service->PlayMusic(AudioId::Cliffhanger);
    Frames(5);
    EXPECT_FLOAT_EQ(bg.Volume(), 0.5f) << "the same clip again changes nothing";

    // Asked back for the outgoing clip half way through a cross-fade, it stays.
    service->PlayMusic(AudioId::BackgroundMusicMain);
    Frames(18);
    // The source still holds this clip, at a lowered volume. The request must turn the fade round
    // and not let the pending swap go ahead.
    service->PlayMusic(AudioId::Cliffhanger);
    Frames(60);
    EXPECT_EQ(bg.Clip(), second);
    EXPECT_FLOAT_EQ(bg.Volume(), 0.5f);

    // No frames run between this and the check, so switching music off has to stop the source at
    // once, without a fade.
    service->SetMusicActive(false);
    EXPECT_FALSE(bg.IsPlaying());
    service->PlayMusic(AudioId::BackgroundMusicMain);
    EXPECT_FALSE(bg.IsPlaying()) << "music off: PlayMusic does nothing";
}

TEST_F(AudioServiceTest, LibraryMergingSharesItemsAndRemovesExactlyTheirOwn) {
    // A library with a sub-library, created inactive so the sub-library is set before it wakes.
    Object& subObject = engine->CreateObject("Sub");
    auto& sub = subObject.AddComponent<AudioLibrary>();
    sub.AddItem(AudioId::GameWaterSplash, Tone("w", 0.1f));
    Object& mainObject = engine->CreateObject("Main");
    mainObject.SetActive(false);
    auto& main = mainObject.AddComponent<AudioLibrary>();
    main.AddItem(AudioId::Slime, Tone("s", 0.1f));
    // The link is a plain pointer to the other component, so the sub-library has to be alive when
    // the main one wakes.
    main.subLibraries.push_back(&sub);
    // Waking is what merges: one item of its own and one from the sub-library make two.
    mainObject.SetActive(true);
    ASSERT_EQ(main.items.size(), 2u);
    EXPECT_EQ(main.items[1], sub.items[0]) << "the sub-library's item object itself";

    main.AddItems(sub);
    EXPECT_EQ(main.items.size(), 2u) << "an item already present is not added again";
    // Only what the sub-library holds is taken out, which leaves the main library's own item.
    main.RemoveItems(sub);
    ASSERT_EQ(main.items.size(), 1u);
    EXPECT_EQ(main.items[0]->id, AudioId::Slime);
}

TEST_F(AudioServiceTest, LoadingALanguageLibraryTwiceAddsItsItemsOnceAndUnloadingRemovesExactlyThem) {
    auto& libraries = AudioShared<AudioLibraryService>();
    libraries.Setup();
    // An item of our own under a voice id, the kind of id the language library brings. An unload
    // that removed by id rather than by item would take this one too.
    component->Library().AddItem(AudioId::VoiceOverIntroWorld1, Tone("mine", 0.1f));
    // A copy of the list, not a reference, so it keeps the state from before the load.
    auto before = component->Library().items;

    libraries.LoadLibrary("Prefabs/Audio/English");
    ASSERT_TRUE(libraries.IsLoaded("Prefabs/Audio/English"));
    EXPECT_TRUE(log->Contains("[AudioLibraryService] Loading library id=Prefabs/Audio/English"));
    size_t loaded = component->Library().items.size();
    EXPECT_GT(loaded, before.size());
    // The second load is ignored completely: no new items, no second log line and no second
    // object.
    libraries.LoadLibrary("Prefabs/Audio/English");
    EXPECT_EQ(component->Library().items.size(), loaded);
    EXPECT_EQ(log->Count("Loading library id=Prefabs/Audio/English"), 1u);
    auto* holder = libraries.ServiceComponent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetObject().GetTransform().Children().size(), 1u) << "one library object";

    // One unload is enough after two loads, so loads are not counted.
    libraries.UnloadLibrary("Prefabs/Audio/English");
    EXPECT_TRUE(log->Contains("[AudioLibraryService] Unloading library id=Prefabs/Audio/English"));
    // Compares the whole lists, so the order of the remaining items has to be the same as well.
    EXPECT_EQ(component->Library().items, before) << "exactly the library's items are gone, ours stay";
    // The items are gone at once, but the library's object is only checked after a frame has run,
    // since destruction may wait until then.
    Frames(1);
    EXPECT_TRUE(holder->GetObject().GetTransform().Children().empty()) << "its object is destroyed";
    log->Clear();
    libraries.UnloadLibrary("Prefabs/Audio/English");
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AudioServiceTest, AMissingLibraryLogsAnErrorAndChangesNothing) {
    auto& libraries = AudioShared<AudioLibraryService>();
    // Setup has not been called on this service yet, so the request is dropped and not kept for
    // later.
    libraries.LoadLibrary("Prefabs/Audio/English");
    EXPECT_FALSE(libraries.IsLoaded("Prefabs/Audio/English")) << "nothing loads before Setup";
    libraries.Setup();
    libraries.LoadLibrary("Prefabs/Audio/Klingon");
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[AudioLibraryServiceComponent::LoadLibrary] Failed to load prefab=Prefabs/Audio/Klingon"));
    EXPECT_FALSE(libraries.IsLoaded("Prefabs/Audio/Klingon"));
    // Holds for both requests: neither the one before Setup nor the one for the missing prefab may
    // announce a load.
    EXPECT_FALSE(log->Contains("Loading library"));
    EXPECT_TRUE(component->Library().items.empty());
}

TEST_F(AudioServiceTest, ServiceObjectsOutliveALaterScene) {
    component->Library().AddItem(AudioId::GameMiningBotBrokenIdle, Tone("hum", 1.0f));
    Scene& level = NewScene("Level");
    // The level is made active before the library service is set up and the loop starts. Objects
    // that simply went into the active scene would land in the level and be lost when it is
    // unloaded.
    engine->Scenes().SetActiveScene(&level);
    auto& libraries = AudioShared<AudioLibraryService>();
    libraries.Setup();
    service->PlayLoop(AudioId::GameMiningBotBrokenIdle);
    AudioSource* loop = component->LoopSource(AudioId::GameMiningBotBrokenIdle);
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop->GetObject().GetScene(), &level) << "loop sources are not made in the content scene";
    EXPECT_NE(libraries.ServiceComponent()->GetObject().GetScene(), &level);

    engine->Scenes().UnloadSceneAsync(level);
    // The unload is asynchronous, so a few frames have to pass before the checks mean anything.
    Frames(3);
    ASSERT_EQ(service->ServiceComponent(), component);
    // The same source is still registered and playing, so the loop was not stopped and started
    // again on another one.
    EXPECT_EQ(component->LoopSource(AudioId::GameMiningBotBrokenIdle), loop);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_NE(libraries.ServiceComponent(), nullptr);
}

} // namespace
} // namespace lw::test
