// The settings and language screens on the real application context: the difficulty choice and its saves,
// the reset that waits for the parental gate, the language change that re-translates the open screen, the
// sound switch and the play aids.

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/AssistOptions.h"
#include "game/state/Game.h"
#include "game/state/TextIDHelper.h"
#include "game/services/QMGateView.h"
#include "game/state/UserState.h"
#include "game/ui/DifficultyView.h"
#include "game/ui/LanguageView.h"
#include "game/ui/SettingsMediator.h"
#include "game/ui/SettingsView.h"
#include "tests/game/AnsweredGate.h"
#include "tests/game/AppFixture.h"

namespace lw::test {
namespace {

// Works the settings and language screens through their toggles, buttons and events, then checks
// the effect in Game, UserState and the preference store. The fixture boots the application to the
// home scene, listens for the save, reset and language events, and opens a scene of its own. Each
// screen is put together by hand: its objects are made inactive, their fields are wired, and only
// then are they switched on, since the views take up their fields on waking. The finished screen
// is opened with the same show event the rest of the game uses, and frames are run until its slide
// has ended.
LW_REGISTER_COMPONENT(AnsweredGate);

class SettingsScreenTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        BootToHome();
        // The listeners are added after the boot, so events dispatched while booting are not
        // counted.
        Context().AddListener(EventId::SAVE_USER_STATE, [this](const GameEvent&) { ++saves; });
        Context().AddListener(EventId::RESET_USER, [this](const GameEvent&) { ++resets; });
        Context().AddListener(EventId::CHANGE_LANGUAGE, [this](const GameEvent& e) {
            // A payload that is not a string is left out, and the missing entry then fails the
            // comparison in the test.
            if (auto* l = e.Data<std::string>()) languages.push_back(*l);
        });
        scene = &engine->CreateScene("SettingsTest");
        canvas = &Make("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        canvas->SetActive(true);
    }
    void TearDown() override {
        // The play aids are static and outlive the fixture, so they are switched off here to keep
        // one test's choice from reaching the next.
        AssistOptions::SetTapToToggle(false);
        AssistOptions::SetCalmLight(false);
        AppFixture::TearDown();
    }
    /// A new inactive object under parent (the fields of its views are set before it wakes).
    Object& Make(const char* name, Object* parent) {
        // Without a parent the object becomes a root of the test scene.
        Object& o = engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr, scene);
        o.AddComponent<RectTransform>();
        o.SetActive(false);
        return o;
    }
    Toggle& MakeToggle(const char* name, Object& parent, ToggleGroup* group) {
        Object& o = Make(name, &parent);
        auto& t = o.AddComponent<Toggle>();
        // The group is set while the object is still inactive, so the toggle already knows its
        // group when it wakes. The play aids pass null, because each is switched on its own.
        if (group) t.SetGroup(group);
        o.SetActive(true);
        return t;
    }
    /// The settings screen with its difficulty choice, as the home scene holds it.
    SettingsView& BuildSettings() {
        Object& content = Make("MainContent", canvas);
        content.SetActive(true);
        Object& panel = Make("Settings", &content);
        panel.SetActive(true);
        // The sound pair and the difficulty choices use separate groups; in a shared one, choosing
        // a difficulty would switch the sound toggle off.
        auto& soundGroup = panel.AddComponent<ToggleGroup>();
        soundOn = &MakeToggle("SoundOn", panel, &soundGroup);
        soundOff = &MakeToggle("SoundOff", panel, &soundGroup);
        Object& difficulty = Make("Difficulty", &panel);
        auto& group = difficulty.AddComponent<ToggleGroup>();
        difficulty.SetActive(true);
        easy = &MakeToggle("Easy", difficulty, &group);
        normal = &MakeToggle("Default", difficulty, &group);
        explorer = &MakeToggle("Explorer", difficulty, &group);
        hard = &MakeToggle("Hard", difficulty, &group);
        Object& label = Make("Label", &difficulty);
        label.AddComponent<Text>();
        label.SetActive(true);
        tapToggle = &MakeToggle("TapToToggle", panel, nullptr);
        calmToggle = &MakeToggle("CalmLight", panel, nullptr);
        Object& gateObject = Make("Gate", &panel);
        // Stands in for the parental gate. The test decides the outcome with Pass or Fail, and the
        // shown count tells how often the gate was asked.
        gate = &gateObject.AddComponent<AnsweredGate>();
        gateObject.SetActive(true);
        Object& reset = Make("Reset", &panel);
        resetButton = &reset.AddComponent<Button>();
        reset.SetActive(true);

        Object& screen = Make("SettingsScreen", canvas);
        auto& view = screen.AddComponent<SettingsView>();
        view.settings = &panel;
        view.mainContent = &content;
        view.soundOnToggle = soundOn;
        view.soundOffToggle = soundOff;
        view.gateView = gate;
        view.resetButton = resetButton;
        view.tapToToggleToggle = tapToggle;
        view.calmLightToggle = calmToggle;
        // The object was active while its toggles were built, so it is switched off again before
        // the view is added. Otherwise DifficultyView would wake with its toggle fields still
        // empty.
        difficulty.SetActive(false);
        auto& dv = difficulty.AddComponent<DifficultyView>();
        dv.easyToggle = easy;
        dv.defaultToggle = normal;
        dv.explorerToggle = explorer;
        dv.hardToggle = hard;
        dv.text = label.GetComponent<Text>();
        difficultyView = &dv;
        difficulty.SetActive(true);
        screen.SetActive(true);
        // The panel waits hidden until the menu asks for the screen; it slides in over 1.5 s.
        EXPECT_FALSE(panel.ActiveSelf());
        // The request can be sent only now that the screen object is active and its view has a
        // mediator to receive it.
        Context().Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Settings});
        Frames(100);
        EXPECT_TRUE(panel.ActiveSelf());
        auto* mediator = static_cast<SettingsMediator*>(Context().MediatorOf(view));
        EXPECT_EQ(mediator->state(), UIScreenMediator::State::Shown);
        // Opening the screen slides the main content sideways by roughly the width of the canvas;
        // a deviation of up to 300 units is accepted.
        EXPECT_NEAR(content.GetComponent<RectTransform>()->anchoredPosition.x,
                    canvas->GetComponent<Canvas>()->CanvasSize(1920, 1080).x, 300.0f);
        return view;
    }

    Scene* scene = nullptr;
    Object* canvas = nullptr;
    // These pointers stay null until BuildSettings has run, so a test has to call it before it
    // touches a control.
    Toggle *tapToggle = nullptr, *calmToggle = nullptr;
    Toggle *soundOn = nullptr, *soundOff = nullptr, *easy = nullptr, *normal = nullptr, *explorer = nullptr,
           *hard = nullptr;
    DifficultyView* difficultyView = nullptr;
    AnsweredGate* gate = nullptr;
    Button* resetButton = nullptr;
    // Both counters run from the end of the boot. Building a screen may save as well, so a test
    // sets saves to zero just before the step it measures.
    int saves = 0, resets = 0;
    std::vector<std::string> languages;
};

TEST_F(SettingsScreenTest, DifficultyChoicesGiveTheirStateAndSave) {
    BuildSettings();
    Game& game = Get<Game>();
    UserState& user = Get<UserState>();
    // Only the new toggle is switched on; the group turns the previous one off, and that change is
    // reported and saved too.
    auto choose = [](Toggle* t) { t->SetIsOn(true); };

    saves = 0;
    choose(easy);
    EXPECT_EQ(user.difficulty, Difficulty::Easy);
    EXPECT_FALSE(game.explorerMode);
    EXPECT_FLOAT_EQ(game.lightDuration, 18.0f);
    // From Default to Easy: the old one reports going off first, then the new one; each saves.
    EXPECT_EQ(saves, 2);

    saves = 0;
    choose(explorer);
    EXPECT_EQ(user.difficulty, Difficulty::Explorer);
    EXPECT_TRUE(game.explorerMode);
    EXPECT_EQ(saves, 2);

    // Going back from Explorer must clear explorerMode and bring back the light of 18, so nothing
    // of the earlier choice may linger in Game.
    saves = 0;
    choose(easy);
    EXPECT_EQ(user.difficulty, Difficulty::Easy);
    EXPECT_FALSE(game.explorerMode);
    EXPECT_FLOAT_EQ(game.lightDuration, 18.0f);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(difficultyView->text->text, "Easy");

    choose(hard);
    EXPECT_EQ(user.difficulty, Difficulty::Hard);
    EXPECT_FLOAT_EQ(game.lightDuration, 10.0f);
    // The saved state holds the choice.
    EXPECT_NE(PreferenceStore::Default().GetString("KVS_user_state").find("\"difficulty\":2"), std::string::npos);
}

TEST_F(SettingsScreenTest, AStoredHardShowsItsOwnToggle) {
    // The difficulty is changed before the screen is built, because the view picks its toggle from
    // the user state when it wakes.
    Get<UserState>().difficulty = Difficulty::Hard;
    BuildSettings();
    EXPECT_TRUE(hard->IsOn());
    EXPECT_FALSE(easy->IsOn() || normal->IsOn() || explorer->IsOn());
    EXPECT_EQ(difficultyView->text->text, "Hard");
}

TEST_F(SettingsScreenTest, ResetWipesProgressOnlyAfterTheGateIsPassed) {
    SettingsView& view = BuildSettings();
    Get<UserState>().progress.GetLevel("w01_03").finished = true;
    // Saved explicitly so that the key is sure to exist; its absence at the end then proves that
    // the reset removed it.
    Context().Dispatch(EventId::SAVE_USER_STATE);
    ASSERT_TRUE(PreferenceStore::Default().HasKey("KVS_user_state"));

    resetButton->onClick.Raise();
    EXPECT_EQ(gate->shown, 1);
    EXPECT_EQ(resets, 0);
    // A failed gate must leave both the stored state and the event count alone, and must not stop
    // the gate from being asked again.
    gate->Fail();
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(PreferenceStore::Default().HasKey("KVS_user_state"));

    // The second request calls the view directly instead of going through the button, and has to
    // pass the same gate.
    view.OnReset();
    EXPECT_EQ(gate->shown, 2);
    gate->Pass();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(PreferenceStore::Default().HasKey("KVS_user_state"));
}

TEST_F(SettingsScreenTest, PrivacyPolicyOpensOnlyAfterTheGateAndOnlyAsAWebAddress) {
    SettingsView& view = BuildSettings();
    // The link asks the parental gate over every screen, not the settings screen's own.
    QMGateView* realGate = QMGateView::Find();
    ASSERT_NE(realGate, nullptr);
    view.OnPrivacyPolicy();
    EXPECT_TRUE(realGate->IsOpen());
    EXPECT_TRUE(openedLinks.empty());
    const std::string right = realGate->CorrectResult();
    // Builds an answer that is sure to be wrong: 4 becomes 5, while 9 becomes 1 because 10 would
    // need a second digit.
    realGate->OnNumberClick(right == "9" ? "1" : std::to_string(std::stoi(right) + 1));
    Frames(40);
    EXPECT_TRUE(openedLinks.empty());
    view.OnPrivacyPolicy();
    // The result is read again after the second request instead of reusing the earlier one, since
    // each opening may pose a new question.
    realGate->OnNumberClick(realGate->CorrectResult());
    Frames(40);
    ASSERT_EQ(openedLinks.size(), 1u);
    // With a start position of 0, rfind can match only at the very beginning, so this tests the
    // prefix.
    EXPECT_EQ(openedLinks[0].rfind("https://", 0), 0u);
    EXPECT_NE(openedLinks[0].find(SettingsMediator::PRIVACY_PATH), std::string::npos);
}

TEST_F(SettingsScreenTest, SoundSwitchSavesBothFlagsAndPlayAidsApplyAtOnce) {
    BuildSettings();
    // Switching the off toggle on makes the group release the other one. A single switch then sets
    // the effects flag, the music flag and the running audio service together.
    soundOff->SetIsOn(true);
    EXPECT_FALSE(Get<UserState>().sfxActive);
    EXPECT_FALSE(Get<UserState>().musicActive);
    EXPECT_FALSE(Get<IAudioService>().musicActive());
    EXPECT_TRUE(log->Contains("[SettingsMediator::SetSound] active=False"));
    soundOn->SetIsOn(true);
    EXPECT_TRUE(Get<UserState>().sfxActive && Get<UserState>().musicActive);

    EXPECT_FALSE(tapToggle->IsOn());
    tapToggle->SetIsOn(true);
    EXPECT_TRUE(AssistOptions::TapToToggle());
    calmToggle->SetIsOn(true);
    EXPECT_TRUE(AssistOptions::CalmLight());
    // The aid is stored as text under its own key, apart from the user state.
    EXPECT_EQ(PreferenceStore::Default().GetString(AssistOptions::CALM_LIGHT_KEY), "true");
    calmToggle->SetIsOn(false);
    EXPECT_FALSE(AssistOptions::CalmLight());
}

// Reuses the boot, the listeners and the object helpers, but builds its own screen and never calls
// BuildSettings.
class LanguageScreenTest : public SettingsScreenTest {};

TEST_F(LanguageScreenTest, ChoosingALanguageRetranslatesTheOpenScreen) {
    Object& content = Make("MainContent", canvas);
    content.SetActive(true);
    Object& panel = Make("Languages", &content);
    panel.SetActive(true);
    Object& title = Make("Title", &panel);
    title.AddComponent<Text>();
    // The helper looks the text up by this id, which lets the label change while the screen stays
    // open.
    title.AddComponent<TextIDHelper>().textID = "ui.menu.language";
    title.SetActive(true);
    std::vector<LanguageButton*> buttons;
    for (const char* code : {"en", "de", "ja"}) {
        Object& b = Make(code, &panel);
        Object& on = Make("On", &b);
        Object& off = Make("Off", &b);
        // The button sits on the off side, so a language is chosen by pressing the side shown
        // while it is not in use.
        off.AddComponent<Button>();
        on.SetActive(true);
        off.SetActive(true);
        auto& lb = b.AddComponent<LanguageButton>();
        lb.locale = code;
        lb.on = &on;
        lb.off = &off;
        b.SetActive(true);
        buttons.push_back(&lb);
    }
    Object& screen = Make("LanguageScreen", canvas);
    auto& view = screen.AddComponent<LanguageView>();
    view.languageSettings = &panel;
    view.mainContent = &content;
    for (auto* b : buttons) view.languageButtons.push_back(b);
    screen.SetActive(true);
    Context().Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Languages});
    Frames(100);
    // Opening the screen announces the language already in use, and marks its button.
    ASSERT_EQ(languages, std::vector<std::string>{"en"});
    EXPECT_TRUE(buttons[0]->IsActive());

    Text* label = title.GetComponent<Text>();
    EXPECT_EQ(label->text, "Language");
    // One click has to reach everything: the event, the label's text and language, and both
    // buttons, of which only the chosen one may stay active.
    buttons[1]->off->GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(languages.back(), "de");
    EXPECT_EQ(label->text, "Sprache");
    EXPECT_EQ(label->language, "de");
    EXPECT_FALSE(buttons[0]->IsActive());
    EXPECT_TRUE(buttons[1]->IsActive());
    buttons[2]->SwitchOn();
    EXPECT_EQ(label->text, "ことば");
    // With value_or a missing language fails the comparison instead of reading an empty optional.
    EXPECT_EQ(Get<UserState>().language.value_or(""), "ja");
}

} // namespace
} // namespace lw::test
