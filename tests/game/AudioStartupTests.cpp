// The application's start-up with the audio services bound: the stored sound switches reach the effects,
// the music and the managed scene sources, and the language's voice library is loaded.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferenceStore.h"
#include "game/audio/AudioBindings.h"
#include "game/audio/AudioIdPlayer.h"
#include "game/audio/AudioLibraryService.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/ManagedAudioSourceService.h"
#include "game/state/UserState.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Runs the application's start-up against a user record written to the preference store
// beforehand, then reads the outcome back from the audio singletons. StoreUser has to run before
// Start, because the stored switches and language are what the start-up is expected to pick up.
// One test walks through the sound switches, the other changes the language on a running context
// and looks at which voice clips remain.
class AudioStartupTest : public test::AppFixture {
protected:
    /// Starts a context whose services include the audio ones, as the service bindings do.
    std::unique_ptr<GameContext> Start() {
        Scene& s = NewScene("01_Init");
        Object& o = engine->CreateObject("Context", nullptr, &s);
        auto& view = o.AddComponent<AudioIdPlayer>(); // any component can carry the context
        auto context = std::make_unique<GameContext>(&view, false);
        // The audio services must be bound before the context starts, since the tests fetch them
        // as singletons right after Start returns.
        BindAudioServices(context->injector);
        context->Start();
        return context;
    }
    void StoreUser(bool music, bool effects, const char* language) {
        // A default UserState supplies the full record, so only the three fields under test differ
        // from a new user's.
        nlohmann::json j = nlohmann::json::parse(UserState().ToJson());
        j["musicActive"] = music;
        j["sfxActive"] = effects;
        j["language"] = language;
        PreferenceStore::Default().SetString(std::string("KVS_") + UserState::STORAGE_ID, j.dump());
    }
};

TEST_F(AudioStartupTest, StoredSwitchesOffMuteEffectsMusicAndSceneSources) {
    // All four combinations, so that swapped switches show up: with music on and effects off, a
    // mix-up would fail both state checks below.
    struct Case {
        bool music, effects;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        // The reset comes before StoreUser, so the record is written into the state this turn
        // starts from.
        ResetProcessState();
        StoreUser(c.music, c.effects, "de");
        auto context = Start();
        auto& audio = Singleton::Get<AudioService>();
        EXPECT_EQ(audio.musicActive(), c.music);
        EXPECT_EQ(audio.effectsActive(), c.effects);
        EXPECT_EQ(Singleton::Get<BackgroundMusicService>().GetState() == BackgroundMusicService::State::Muted, !c.music);
        EXPECT_EQ(Singleton::Get<ManagedAudioSourceService>().GetState() == ManagedAudioSourceService::State::Mute,
                  !c.effects);
        EXPECT_TRUE(Singleton::Get<AudioLibraryService>().IsLoaded("Prefabs/Audio/German")) << "the voices";
        context.reset();
    }
}

TEST_F(AudioStartupTest, ALanguageChangeSwapsTheVoiceLibrary) {
    StoreUser(true, true, "de");
    auto context = Start();
    auto& libraries = Singleton::Get<AudioLibraryService>();
    auto* component = Singleton::Get<AudioService>().ServiceComponent();
    ASSERT_NE(component, nullptr);
    // Looks the clip up afresh on each call, so the same lambda serves before and after the
    // change. It returns the first match, so a German entry left ahead of the French one would be
    // caught; no match gives an empty string.
    auto voice = [&] {
        for (auto& item : component->Library().items)
            if (item->id == AudioId::VoiceOverIntroWorld1) return item->clip;
        return std::string();
    };
    EXPECT_EQ(voice(), "audio/voices/de/VoiceOverIntroWorld1");
    context->Dispatch(EventId::CHANGE_LANGUAGE, std::string("fr"));
    EXPECT_FALSE(libraries.IsLoaded("Prefabs/Audio/German"));
    EXPECT_TRUE(libraries.IsLoaded("Prefabs/Audio/French"));
    EXPECT_EQ(voice(), "audio/voices/fr/VoiceOverIntroWorld1") << "only the French voice is left";
    EXPECT_TRUE(log->Contains("[AudioLibraryService] Unloading library id=Prefabs/Audio/German"));
}

} // namespace
} // namespace lw
