// The shipped audio libraries: every item points at a baked clip, every sound id of the game has a clip, and
// every language has all its voices.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Resources.h"
#include "game/audio/AudioLibrary.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Each name doubles as the last part of a prefab path under Prefabs/Audio/, so its spelling has to
// match the asset exactly.
const char* const LANGUAGE_LIBRARIES[] = {"English", "German",  "Spanish", "French",  "Italian", "Dutch",  "Portugese",
                                          "Swedish", "Turkish", "Chinese", "Russian", "Japanese", "Korean"};

// Voices take the half-open range 600 to 699: 600 and 699 count as voices, 599 and 700 do not.
bool IsVoice(AudioId id) {
    int v = static_cast<int>(id);
    return v >= 600 && v < 700;
}

class AudioLibraryDataTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
    }
    // Gives null both when nothing can be instantiated from the path and when the object carries
    // no library, so the callers check before they use it.
    AudioLibrary* Load(const std::string& path) {
        Object* o = engine->Instantiate(path);
        return o ? o->GetComponent<AudioLibrary>() : nullptr;
    }
    void ExpectBaked(const AudioLibrary& library, const std::string& where) {
        for (auto& item : library.items) {
            SCOPED_TRACE(where + " " + item->clip);
            EXPECT_NE(item->id, AudioId::None);
            // rfind with position 0 can only match at the very start, which makes this a prefix
            // test.
            EXPECT_EQ(item->clip.rfind("audio/", 0), 0u);
            // Item clips are named without an extension, so either format on disk will do.
            EXPECT_FALSE(Resources::FindFile(item->clip, {".wav", ".ogg"}).empty()) << "a baked clip";
            EXPECT_GT(item->volume, 0);
            EXPECT_LE(item->volume, 1);
        }
    }
};

TEST_F(AudioLibraryDataTest, TheMainLibraryHasAClipForEverySoundButTheVoices) {
    AudioLibrary* main = Load("Prefabs/Audio/AudioLibrary");
    ASSERT_NE(main, nullptr);
    ExpectBaked(*main, "AudioLibrary");
    std::set<AudioId> ids;
    for (auto& item : main->items) ids.insert(item->id);
    for (auto& entry : EnumNames<AudioId>::Entries()) {
        auto id = static_cast<AudioId>(entry.value);
        if (id == AudioId::None) continue;
        // The set folds variants together, so count is 0 or 1 however many items share an id. A
        // voice in the main library fails just as a missing sound does.
        EXPECT_EQ(ids.count(id), IsVoice(id) ? 0u : 1u) << entry.name;
    }
    EXPECT_GT(main->items.size(), ids.size()) << "some ids have several variants";
}

TEST_F(AudioLibraryDataTest, EveryLanguageLibraryHasEveryVoiceInItsOwnLanguage) {
    for (const char* name : LANGUAGE_LIBRARIES) {
        SCOPED_TRACE(name);
        AudioLibrary* library = Load(std::string("Prefabs/Audio/") + name);
        ASSERT_NE(library, nullptr);
        ExpectBaked(*library, name);
        std::set<AudioId> ids;
        std::set<std::string> folders;
        for (auto& item : library->items) {
            ids.insert(item->id);
            // Cuts the clip at its last slash: "audio/a/b" gives "audio/a".
            folders.insert(item->clip.substr(0, item->clip.rfind('/')));
        }
        for (auto& entry : EnumNames<AudioId>::Entries()) {
            auto id = static_cast<AudioId>(entry.value);
            if (IsVoice(id)) {
                EXPECT_EQ(ids.count(id), 1u) << entry.name;
            }
        }
        // Equal sizes mean that no id was folded away in the set, so no id has two items.
        EXPECT_EQ(ids.size(), library->items.size()) << "one voice per id";
        EXPECT_EQ(folders.size(), 1u) << "all from one language's folder";
    }
}

TEST_F(AudioLibraryDataTest, EveryBakedClipWithASoundIdIsInALibrary) {
    auto manifest = Resources::LoadJson("audio/manifest");
    ASSERT_TRUE(manifest) << "the baked manifest";
    std::set<std::string> listed;
    std::vector<std::string> paths = {"Prefabs/Audio/AudioLibrary"};
    for (const char* name : LANGUAGE_LIBRARIES) paths.push_back(std::string("Prefabs/Audio/") + name);
    // A library that fails to load is passed over here, and its clips then turn up below as
    // unlisted.
    for (auto& path : paths)
        if (AudioLibrary* library = Load(path))
            for (auto& item : library->items) listed.insert(item->clip);
    int withId = 0;
    for (auto& clip : (*manifest)["clips"]) {
        if (!clip.contains("id") || !clip["id"].is_string() || clip["id"].get<std::string>().empty()) continue;
        ++withId;
        // The manifest names clips relative to "audio/", while the libraries include that prefix.
        EXPECT_EQ(listed.count("audio/" + clip["name"].get<std::string>()), 1u) << clip["name"];
    }
    // Keeps the loop from passing on a manifest that has hardly any ids to check.
    EXPECT_GT(withId, 100);
}

} // namespace
} // namespace lw::test
