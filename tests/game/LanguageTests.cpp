// Choosing the language, switching it, text lookups and the localized components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DeviceLanguage.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/Language.h"
#include "game/state/LanguageHelper.h"
#include "game/state/LocalizedContentContainer.h"
#include "game/state/TextIDHelper.h"
#include "game/state/UserState.h"
#include "game/ui/ITextDisplay.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Checks how the language in force is picked at start, switched while running and turned into
// shown text. StartContext settles the first language from the stored user state or else from the
// device. Later switches go out as CHANGE_LANGUAGE events, after which the tests look at texts,
// voice libraries, labels and the saved state. Language, the preference store and the device
// override are shared across the process, so a test sets the values it depends on before it starts
// the context or dispatches.
class LibraryLog final : public IAudioLibraryService {
public:
    void Setup() override {}
    void LoadLibrary(const std::string& p) override { calls.push_back("load " + p); }
    void UnloadLibrary(const std::string& p) override { calls.push_back("unload " + p); }
    std::vector<std::string> calls;
};

// A component, so it can sit on a child object, and a text display, so the TextIDHelper on the
// parent has somewhere to write. It keeps the last text it was given.
class Label final : public Component, public ITextDisplay {
    LW_COMPONENT(Label)
public:
    void SetText(const std::string& t) override { text = t; }
    std::string text;
};

class LanguageTest : public test::AppFixture {};

TEST_F(LanguageTest, DeviceLanguageChoosesTheStartLanguage) {
    struct Case {
        const char* device;
        const char* language;
        bool available; // false: the device's code is not one the game ships
    };
    // The language en is reached in two ways. The row pl_PL falls back to it and must log the "no
    // available" line, while zh_TW and hi_IN also end at en but must do so without that line.
    const Case cases[] = {
        {"nl_NL.UTF-8", "nl", true}, {"pl_PL", "en", false}, {"zh", "zh", true},    {"zh-Hans", "zh", true},
        {"zh_CN", "zh", true},       {"zh_TW", "en", true},  {"de-AT", "de", true}, {"pt_BR", "pt", true},
        {"hi_IN", "en", true},       {"", "en", true},       {"ko", "ko", true},    {"sv_SE", "sv", true},
    };
    for (const Case& c : cases) {
        ResetProcessState();
        // Destroys the old engine before the next one is built. Assigning the new one directly
        // would construct it while the old one was still alive.
        engine.reset();
        EngineSettings s;
        s.headless = true;
        s.render = false;
        engine = std::make_unique<Engine>(s);
        // A stored language wins over the device, so a user state left by the previous row would
        // hide the device string under test.
        PreferenceStore::Default().DeleteAll();
        // Through the platform lookup, as a device setting would arrive (the override is for --lang).
        const SystemLanguage device = DeviceLanguage::FromLocale(c.device);
        DeviceLanguage::SetOverride(c.device[0] ? c.device : "xx");
        log->Clear();
        StartContext();
        (void)device;
        EXPECT_EQ(Get<UserState>().language, c.language) << c.device;
        EXPECT_EQ(Language::Instance().GetCurrent(), c.language) << c.device;
        EXPECT_EQ(log->Contains("no available -> Setting default language en"), !c.available) << c.device;
    }
}

// The mapping does not ask whether the game ships a language: Polish gives pl even though a Polish
// device starts in en. Of the three Chinese values only the simplified one gives zh.
TEST_F(LanguageTest, SystemLanguageCodes) {
    using L = SystemLanguage;
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::Dutch), "nl");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::Polish), "pl");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::Chinese), "en");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::ChineseSimplified), "zh");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::ChineseTraditional), "en");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::Hebrew), "iw");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(L::Belarusian), "by");
    // Without an argument the function takes the device language, here the override. The region is
    // dropped, so fr_CA gives fr, and a bare zh gives zh although SystemLanguage::Chinese gives en
    // above.
    DeviceLanguage::SetOverride("fr_CA");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), "fr");
    DeviceLanguage::SetOverride("zh");
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(), "zh");
}

TEST_F(LanguageTest, StoredLanguageWinsOverTheDevice) {
    UserState s;
    s.language = "ja";
    // Must be written before StartContext, which reads the saved state while it chooses the
    // language. A later write would leave the device's de in force.
    PreferenceStore::Default().SetString("KVS_user_state", s.ToJson());
    DeviceLanguage::SetOverride("de");
    StartContext();
    EXPECT_EQ(Language::Instance().GetCurrent(), "ja");
    EXPECT_FALSE(Language::Instance().GetText("level.title.w01_01").empty());
}

TEST_F(LanguageTest, GetTextWithReplacementsAndMisses) {
    Language& lang = Language::Instance();
    lang.SetCurrent("en");
    lang.InjectLanguage("en", {{"count", "You found ${count} of ${total}, ${count}!"}, {"blank", ""}});
    // Both ${count} places are filled from one entry, and ${total}, which has no entry, stays as
    // written instead of becoming blank.
    EXPECT_EQ(lang.GetText("count", {{"count", "3"}}), "You found 3 of ${total}, 3!");
    // A replacement that contains its own placeholder is inserted once and not scanned again. Code
    // that kept searching from the start would never finish here.
    EXPECT_EQ(lang.GetText("count", {{"count", "${count}"}}), "You found ${count} of ${total}, ${count}!");
    EXPECT_EQ(lang.GetText("count"), "You found ${count} of ${total}, ${count}!");
    // Cleared so that the next two checks prove an empty id is answered silently, unlike the
    // misses below.
    log->Clear();
    EXPECT_EQ(lang.GetText(""), "");
    EXPECT_TRUE(log->Lines().empty());
    // A text that exists but is blank is reported like a missing one.
    EXPECT_EQ(lang.GetText("blank"), "");
    EXPECT_TRUE(log->Contains("[Language::GetText] Failed to find text for id=blank"));
    EXPECT_EQ(lang.GetText("nothing"), "");
    EXPECT_TRUE(log->Contains("[Language::GetText] Failed to find text for id=nothing"));
    lang.SetCurrent("de");
    // The text was injected for en alone, and HasText does not look there while de is current.
    EXPECT_FALSE(lang.HasText("count"));
    // SetCurrent returns the language really in force, which for an unknown code is en.
    EXPECT_EQ(lang.SetCurrent("xx"), "en");
}

TEST_F(LanguageTest, SwitchingSwapsVoiceLibrariesAndTexts) {
    GameContext& ctx = StartContext();
    auto libraries = std::make_shared<LibraryLog>();
    ctx.injector.BindValue<IAudioLibraryService>(libraries);
    // Gives the test a known start: German is the voice library that the later switch to fr has to
    // unload.
    ctx.Dispatch(EventId::CHANGE_LANGUAGE, std::string("de"));

    Scene& s = NewScene("Menu");
    Object& button = engine->CreateObject("Button", nullptr, &s);
    auto& helper = button.AddComponent<TextIDHelper>();
    Object& child = engine->CreateObject("Text", &button.GetTransform(), &s);
    auto& label = child.AddComponent<Label>();
    helper.textID = "world.1.name";
    // The id was set after the component had been added, so the first text is asked for by hand.
    // Later ones arrive through the language switch.
    helper.UpdateText();
    EXPECT_EQ(label.text, "Dämmerwald");

    int changed = 0;
    ctx.AddListener(EventId::LANGUAGE_CHANGED, [&](const GameEvent&) { ++changed; });
    // Drops the calls made by the switch to de, so the list below holds those of one switch. Its
    // order matters too: the old library is unloaded before the new one is loaded.
    libraries->calls.clear();
    ctx.Dispatch(EventId::CHANGE_LANGUAGE, std::string("fr"));
    EXPECT_EQ(libraries->calls, (std::vector<std::string>{"unload Prefabs/Audio/German", "load Prefabs/Audio/French"}));
    EXPECT_EQ(label.text, "Forêt du Crépuscule");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Get<UserState>().language, "fr");
    EXPECT_EQ(nlohmann::json::parse(PreferenceStore::Default().GetString("KVS_user_state"))["language"], "fr");

    // A disabled helper no longer follows.
    helper.SetEnabled(false);
    ctx.Dispatch(EventId::CHANGE_LANGUAGE, std::string("nl"));
    EXPECT_EQ(label.text, "Forêt du Crépuscule");

    // An unsupported code is stored as given while texts fall back to English.
    ctx.Dispatch(EventId::CHANGE_LANGUAGE, std::string("pl"));
    // The user state and Language disagree on purpose here: the choice is kept as pl, while
    // lookups run on en.
    EXPECT_EQ(Get<UserState>().language, "pl");
    EXPECT_EQ(Language::Instance().GetCurrent(), "en");
    EXPECT_EQ(Language::Instance().GetText("world.1.name"), "Twilight Forest");
}

TEST_F(LanguageTest, EveryShippedTextExistsInAllThirteenLanguages) {
    GameContext& ctx = StartContext();
    auto json = Resources::LoadJson("locale/translations");
    ASSERT_TRUE(json);
    // Each switch makes one language current, and HasText does not fall back to English, so a row
    // that lacks a translation fails under its own code.
    for (const std::string& code : Language::supportedLanguages) {
        ctx.Dispatch(EventId::CHANGE_LANGUAGE, code);
        for (const auto& entry : *json) {
            const std::string id = entry["id"];
            // The ".speak" rows are the voice baker's spelled-out input, never shown.
            if (id.ends_with(".speak")) continue;
            EXPECT_TRUE(Language::Instance().HasText(id)) << code << " " << id;
        }
    }
}

TEST_F(LanguageTest, MissingTranslationFileLeavesTextsEmptyButStillSwitches) {
    GameContext& ctx = StartContext();
    Resources::SetRoots({LW_TEST_DATA});
    // The keys are static and outlive the change of roots. Left in place, texts loaded earlier
    // could still answer and hide the missing file.
    Language::languageKeys.clear();
    int changed = 0;
    EventHandle h = Language::OnLanguageChanged.Subscribe([&] { ++changed; });
    ctx.Dispatch(EventId::CHANGE_LANGUAGE, std::string("it"));
    // The handler holds a reference to the local counter, while the event is static and outlives
    // this test. A later switch would otherwise write to a variable that is gone.
    Language::OnLanguageChanged.Unsubscribe(h);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Language::Instance().GetCurrent(), "it");
    EXPECT_EQ(Language::Instance().GetText("world.1.name"), "");
}

TEST_F(LanguageTest, ContainerShowsTheLanguageOrItsDefault) {
    Scene& s = NewScene("Logos");
    Object& root = engine->CreateObject("Logos", nullptr, &s);
    auto& container = root.AddComponent<LocalizedContentContainer>();
    container.defaultLanguage = "en";
    std::vector<LocalizedContent*> items;
    // Two entries share de, so the container has to show every match and not stop at the first.
    for (const char* code : {"en", "de", "de", "ja"}) {
        Object& o = engine->CreateObject(code, &root.GetTransform(), &s);
        auto& item = o.AddComponent<LocalizedContent>();
        item.language = code;
        container.content.emplace_back(&item);
        items.push_back(&item);
    }
    container.SetLanguage("de");
    EXPECT_EQ(container.activeContent, (std::vector<LocalizedContent*>{items[1], items[2]}));
    EXPECT_FALSE(items[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(items[2]->GetObject().ActiveSelf());
    // No item carries ko, so the default en is shown and the two de items that were active must be
    // switched off again.
    container.SetLanguage("ko");
    EXPECT_EQ(container.activeContent, std::vector<LocalizedContent*>{items[0]});
    EXPECT_TRUE(items[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(items[1]->GetObject().ActiveSelf());
    EXPECT_FALSE(items[3]->GetObject().ActiveSelf());
}

} // namespace
} // namespace lw
