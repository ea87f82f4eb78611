// The screens on the player's path, in the real scenes: the home screen on its first and second visit, the
// furthest playable level, the back key on every screen, the pause menu freezing the level's time and sound,
// the application going to the background, and the parental gate in front of every link out of the game.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameContext.h"
#include "game/gameplay/GuideView.h"
#include "game/services/QMGateView.h"
#include "game/state/ConfigService.h"
#include "game/state/Game.h"
#include "game/state/ProgressMarkerId.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/HomeMediator.h"
#include "game/ui/HomeView.h"
#include "game/ui/MenuView.h"
#include "game/ui/PauseMenuView.h"
#include "tests/game/AppFixture.h"

namespace lw::test {
namespace {

class PlayerPath : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The back key as the player presses it: through the engine's input.
        BackButtonServiceComponent::SetKeySource(nullptr);
        engine->System<RenderSystem>().SetScreenSize(1280, 720);
        Input::SetScreenSize({1280, 720});
    }
    /// The content scene is up and the cover is gone, so the screen takes taps.
    bool Loaded(const char* content) {
        Object* cover = engine->FindByName("Cover", true);
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", content} &&
               !Get<UIState>().continueAction && cover && !cover->ActiveSelf();
    }
    /// A tap on the centre of a button, as a finger would make it.
    void Tap(const Button& b) {
        // Without drawing nothing lays the screen out between frames: do it before reading the button's place.
        engine->System<UISystem>().Refresh();
        const UIRect r = UISystem::ScreenRectOf(b);
        const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};

        Input::InjectTouch(7, TouchPhase::Began, at);
        Frames(1);
        Input::InjectTouch(7, TouchPhase::Ended, at);
        Frames(2);
    }
    void Back() {
        Input::InjectBack();
        Frames(1);
        // The back key is locked for half a second of real time after an accepted press.
        Frames(35);
    }
    std::string FocusedName() {
        Selectable* f = engine->System<UISystem>().Focused();
        return f ? f->GetObject().Name() : "none";
    }
    Button& ButtonNamed(const char* name) {
        Object* o = engine->FindByName(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<Button>();
    }
    /// Starts w01_01 and taps its film's skip button, as a player who has seen it would.
    void StartFirstLevelSkippingItsFilm() {
        Get<UserState>().currentLevel = *Get<WorldConfigService>().GetLevelById("w01_01");
        Context().Dispatch(EventId::LOAD_LEVEL);
        ASSERT_TRUE(RunUntil([&] { return Loaded("Cutscene01"); }, 600)) << Joined();
        Frames(30);
        Tap(ButtonNamed("Skip"));
        ASSERT_TRUE(RunUntil([&] { return Loaded("w01_01"); }, 1200)) << Joined();
    }
    /// Boots, starts w01_01 through its cutscene and waits until the level can be paused.
    void BootIntoFirstLevel() {
        BootToHome();
        StartFirstLevelSkippingItsFilm();
        ASSERT_TRUE(RunUntil([&] {
            Object* b = engine->FindByName("PauseButton");
            return b && b->ActiveSelf();
        }, 300));
    }
};

TEST_F(PlayerPath, TutorialItemsHideOnTheFirstVisitAndShowFromTheSecond) {
    BootToHome();
    auto* view = engine->FindObjectOfType<HomeView>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->tutorialLockedItems.size(), 2u);
    for (auto& item : view->tutorialLockedItems) EXPECT_FALSE(item->ActiveSelf()) << item->Name();
    EXPECT_TRUE(Get<UserState>().HasProgressMarker(ProgressMarkerId::HOME_SCREEN_VISITED));
    EXPECT_EQ(FocusedName(), "StartButton");

    SceneSwitchDef again;
    again.target = "04_Home";
    SceneSwitch::Run(Context(), again);
    ASSERT_TRUE(RunUntil([&] { return Loaded("04_Home"); })) << Joined();
    view = engine->FindObjectOfType<HomeView>();
    for (auto& item : view->tutorialLockedItems) EXPECT_TRUE(item->ActiveSelf()) << item->Name();
}

TEST_F(PlayerPath, StartPlaysTheFurthestPlayableLevel) {
    StartContext();
    auto& world = Get<WorldConfigService>();
    struct Case {
        const char* name;
        std::vector<std::string> finished;
        std::vector<std::string> unlocked;
        std::string expected;
    };
    std::vector<std::string> everything;
    for (const LevelConfig& l : world.GetWorldMap()) everything.push_back(l.id);
    std::string lastPlayable;
    for (const LevelConfig& l : world.GetWorldMap())
        if (l.id != "credits") lastPlayable = l.id;
    const Case cases[] = {
        {"nothing played starts level 1", {}, {}, "w01_01"},
        {"w01_03 finished, w01_04 unlocked", {"w01_01", "w01_02", "w01_03"}, {"w01_02", "w01_03", "w01_04"}, "w01_04"},
        {"finished without the next unlocked", {"w01_01", "w01_02"}, {"w01_02"}, "w01_02"},
        {"everything finished: the last level but the credits", everything, everything, lastPlayable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserState user;
        for (auto& id : c.finished) {
            user.progress.GetLevel(id).finished = true;
            user.progress.GetLevel(id).started = true;
        }
        for (auto& id : c.unlocked) user.progress.GetLevel(id).unlocked = true;
        EXPECT_EQ(HomeMediator::GetHighestLevelNumber(user, world), c.expected);
    }
}

TEST_F(PlayerPath, BackKeyOnEveryScreen) {
    BootToHome();
    // Second visit, so the menu button is there.
    SceneSwitchDef again;
    again.target = "04_Home";
    SceneSwitch::Run(Context(), again);
    ASSERT_TRUE(RunUntil([&] { return Loaded("04_Home"); })) << Joined();
    Frames(30);

    // Side menu: the back key closes it and the focus returns to the menu button.
    Tap(ButtonNamed("MenuButton"));
    Frames(40);
    Object* panel = engine->FindByName("MenuPanel", true);
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(FocusedName(), "SettingsEntry");
    Back();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(FocusedName(), "MenuButton");
    EXPECT_FALSE(engine->QuitRequested());

    // The parental gate: the back key cancels it and nothing leaves the game.
    Tap(ButtonNamed("MenuButton"));
    Frames(40);
    Tap(ButtonNamed("SoundtrackEntry"));
    auto* gate = QMGateView::Find();
    ASSERT_TRUE(gate && gate->IsOpen());
    EXPECT_EQ(FocusedName(), "Close");
    Back();
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_TRUE(openedLinks.empty());
    // The menu under the gate stayed open: the next back key closes it.
    EXPECT_TRUE(panel->ActiveSelf());
    Back();
    Frames(10);
    EXPECT_FALSE(panel->ActiveSelf());

    // Home itself: the back key leaves the game.
    Back();
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_TRUE(log->Contains("[HomeMediator::LeaveApplication] Quitting"));
}

TEST_F(PlayerPath, PauseFreezesTheLevelsTimeAndSoundAndResumeRestoresThem) {
    BootIntoFirstLevel();
    // A looping sound of the level, as a waterfall or a machine would play.
    Scene* level = engine->Scenes().GetSceneByName("w01_01");
    ASSERT_NE(level, nullptr);
    Object& hum = engine->CreateObject("Hum", nullptr, level);
    auto& source = hum.AddComponent<AudioSource>();
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * std::sin(static_cast<float>(i) * 0.06f);
    source.SetClip(AudioClip::FromSamples("hum", tone, 1, 44100));
    source.SetLoop(true);
    source.Play();
    Frames(2);
    ASSERT_TRUE(source.IsPlaying());

    auto* guide = engine->FindObjectOfType<GuideView>();
    ASSERT_NE(guide, nullptr);
    Input::InjectSpace(true);
    Frames(30);
    Input::InjectSpace(false);
    Frames(10);

    Tap(ButtonNamed("PauseButton"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_EQ(FocusedName(), "Resume");
    EXPECT_FALSE(engine->FindByName("InSceneCanvas", true)->ActiveSelf());
    const Vec3 frozenAt = guide->GetTransform().Position();
    const double gameTime = Time::GameTime();
    Frames(60);
    EXPECT_EQ(guide->GetTransform().Position(), frozenAt);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_EQ(Get<UIState>().BackButtonActionCount(), 1u);

    // Enter on the focused resume button: time, sound and the level's controls come back.
    Input::InjectNav(NavKey::Submit);
    Frames(2);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(engine->FindByName("InSceneCanvas", true)->ActiveSelf());
    EXPECT_TRUE(engine->FindByName("PauseButton", true)->ActiveSelf());
    Frames(30);
    EXPECT_NE(guide->GetTransform().Position(), frozenAt);

    // The back key opens the menu and closes it again, without the click.
    Back();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const auto clicks = [&] {
        int n = 0;
        for (auto& l : log->Lines()) n += l.text.find("Requested to play UIButtonClickedStandard") != std::string::npos;
        return n;
    };
    const int before = clicks();
    Back();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(clicks(), before);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(PlayerPath, TappingPauseIsNotTheLevelsFirstTouch) {
    BootIntoFirstLevel();
    Frames(40);
    Tap(ButtonNamed("PauseButton"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Tap(ButtonNamed("Resume"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Frames(30);
    EXPECT_FALSE(log->Contains("[HandleLevelStarted]"));
    EXPECT_FALSE(engine->FindObjectOfType<GuideView>()->Started);
    // A touch on the level itself starts it.
    Input::InjectTouch(8, TouchPhase::Began, {400, 300});
    Frames(2);
    Input::InjectTouch(8, TouchPhase::Ended, {400, 300});
    Frames(2);
    EXPECT_TRUE(log->Contains("[HandleLevelStarted]"));
}

TEST_F(PlayerPath, GoingToTheBackgroundPausesOnce) {
    BootIntoFirstLevel();
    Input::InjectPause(true);
    Frames(2);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(engine->FindByName("PauseMenu")->GetComponent<PauseMenuView>()->content->ActiveSelf());
    // Back in front and away again while the menu is open: nothing more happens.
    Input::InjectPause(false);
    Frames(2);
    Input::InjectPause(true);
    Frames(2);
    EXPECT_EQ(Get<UIState>().BackButtonActionCount(), 1u);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Restart from the menu brings the level back from its beginning, running.
    Tap(ButtonNamed("Restart"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return Loaded("w01_01"); }, 600)) << Joined();
    EXPECT_EQ(Get<Game>().amountLevelRetries, 0);
    EXPECT_FALSE(Get<Game>().lastRespawnSpotId.has_value());
}

TEST_F(PlayerPath, TheGateOpensOnlyForTheRightAnswerAndOnlyWebAddresses) {
    BootToHome();
    SceneSwitchDef again;
    again.target = "04_Home";
    SceneSwitch::Run(Context(), again);
    ASSERT_TRUE(RunUntil([&] { return Loaded("04_Home"); })) << Joined();
    auto* gate = QMGateView::Find();
    ASSERT_NE(gate, nullptr);
    auto openSoundtrack = [&] {
        if (!engine->FindByName("MenuPanel", true)->ActiveSelf()) {
            Tap(ButtonNamed("MenuButton"));
            Frames(40);
        }
        Tap(ButtonNamed("SoundtrackEntry"));
        ASSERT_TRUE(gate->IsOpen());
    };
    auto answer = [&](const std::string& digit) {
        Tap(ButtonNamed(("Number" + digit).c_str()));
        EXPECT_TRUE(gate->IsOpen()); // judged after half a second
        Frames(40);
        EXPECT_FALSE(gate->IsOpen());
    };

    openSoundtrack();
    const std::string right = gate->CorrectResult();
    answer(right == "9" ? "1" : std::to_string(std::stoi(right) + 1));
    EXPECT_TRUE(openedLinks.empty());

    openSoundtrack();
    // Two answers within half a second: only the first is judged.
    const std::string correct = gate->CorrectResult();
    Tap(ButtonNamed(("Number" + correct).c_str()));
    Tap(ButtonNamed(correct == "1" ? "Number2" : "Number1"));
    Frames(40);
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], Get<ConfigService>().GetGlobalString("url.soundtrack", "?"));

    // Only http and https addresses ever leave the game, whatever the setting says.
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {{"https://example.org/a", true}, {"HTTP://example.org", true},
                          {"file:///etc/passwd", false},  {"javascript:alert(1)", false},
                          {"https://", false},            {"https:///path", false},
                          {"http://a b", false},          {"market://details?id=x", false},
                          {"", false},                    {"https://x.org/\n--flag", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(LinkOpener::IsWebAddress(c.url), c.opens);
        openedLinks.clear();
        LinkOpener::Open(c.url);
        EXPECT_EQ(openedLinks.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(PlayerPath, EveryButtonStaysOnScreenAndBigEnoughAtEveryAspect) {
    // The widest and the narrowest screens a phone or a monitor gives: a button of 88 pixels at 720 rows is about
    // 9 mm on a phone (whose screen is about as tall whatever its pixels), the least a child's finger hits
    // reliably; so every button is at least 88 pixels of every 720 rows. A small 4:3 window,
    // a square one, a wide monitor, and a high-density drawable (twice the pixels of its window, as a
    // fullscreen switch on such a screen gives).
    struct Size {
        const char* name;
        int w, h;
    };
    const Size sizes[] = {{"4:3", 960, 720},   {"4:3 small", 800, 600}, {"16:9", 1280, 720},
                          {"19.5:9", 1560, 720}, {"21:9", 1680, 720}, {"21:9 wide", 2560, 1080},
                          {"1:1", 720, 720},   {"16:9 double density", 2560, 1440}};
    // Every button is big enough for a finger and on screen; the world map scrolls sideways, so only its height
    // must fit.
    enum Rule { Whole, Height };
    auto check = [&](const char* screen, int buttons, Rule rule = Whole) {
        for (const Size& size : sizes) {
            engine->System<RenderSystem>().SetScreenSize(size.w, size.h);
            Frames(1); // what follows the screen each frame (cameras, elements over the world) follows it
            engine->System<UISystem>().Refresh();
            const float finger = 88.0f / 720.0f * static_cast<float>(size.h) - 0.01f;
            int checked = 0;
            for (Button* b : engine->FindObjectsOfType<Button>()) {
                const UIRect r = UISystem::ScreenRectOf(*b);
                const std::string where = std::string(screen) + " " + size.name + " " + b->GetObject().Name();
                EXPECT_GE(std::min(r.width, r.height), finger) << where;
                if (rule == Whole) {
                    EXPECT_GE(r.x, 0.0f) << where;
                    EXPECT_LE(r.x + r.width, static_cast<float>(size.w)) << where;
                }
                EXPECT_GE(r.y, 0.0f) << where;
                EXPECT_LE(r.y + r.height, static_cast<float>(size.h)) << where;
                ++checked;
            }
            if (buttons >= 0) {
                EXPECT_EQ(checked, buttons) << screen;
            } else {
                EXPECT_GT(checked, 0) << screen;
            }
        }
        engine->System<RenderSystem>().SetScreenSize(1280, 720);
    };
    BootToHome();
    SceneSwitchDef again;
    again.target = "04_Home";
    SceneSwitch::Run(Context(), again);
    ASSERT_TRUE(RunUntil([&] { return Loaded("04_Home"); })) << Joined();
    // Open every panel so all of its buttons are laid out: the side menu and the parental gate.
    Tap(ButtonNamed("MenuButton"));
    Frames(40);
    Tap(ButtonNamed("SoundtrackEntry"));
    // Home: start, settings, map, menu; the menu's six entries and the medals; the gate's nine digits and its
    // close button.
    check("home, side menu and gate", 4 + 7 + 10);
    Back();
    Back();
    Tap(ButtonNamed("SettingsButton"));
    Frames(120);
    check("settings", 5);
    Back();
    Frames(40);
    Tap(ButtonNamed("MenuButton"));
    Frames(40);
    Tap(ButtonNamed("LanguageEntry"));
    Frames(120);
    // The thirteen languages and the close button, over the home screen's buttons still around it.
    check("language", 17);
    Back();
    Frames(40);
    if (engine->FindByName("MenuPanel", true)->ActiveSelf()) {
        Tap(ButtonNamed("MenuButton"));
        Frames(40);
    }
    Tap(ButtonNamed("WorldmapButton"));
    ASSERT_TRUE(RunUntil([&] { return Loaded("05_Worldmap"); }, 600)) << Joined();
    Frames(60);
    check("world map", -1, Height);
    SceneSwitchDef home;
    home.target = "04_Home";
    SceneSwitch::Run(Context(), home);
    ASSERT_TRUE(RunUntil([&] { return Loaded("04_Home"); })) << Joined();

    // The film before the first level: its skip button.
    Get<UserState>().currentLevel = *Get<WorldConfigService>().GetLevelById("w01_01");
    Context().Dispatch(EventId::LOAD_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return Loaded("Cutscene01"); }, 600)) << Joined();
    Frames(30);
    check("film", 1);
    Tap(ButtonNamed("Skip"));
    ASSERT_TRUE(RunUntil([&] { return Loaded("w01_01"); }, 1200)) << Joined();
    ASSERT_TRUE(RunUntil([&] { return engine->FindByName("PauseButton")->ActiveSelf(); }, 300));
    check("level", 1);
    Tap(ButtonNamed("PauseButton"));
    check("pause menu", 4);
}

TEST_F(PlayerPath, TheHomeScreenComesBackWhenTheSettingsScreenCloses) {
    BootToHome();
    auto* home = engine->FindObjectOfType<HomeView>();
    Object* content = &home->content->GetObject();
    // As the settings screen will: home hides itself, settings opens and later closes.
    Context().Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Home});
    Frames(40);
    EXPECT_FALSE(content->ActiveSelf());
    Context().Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Settings});
    Frames(40);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_EQ(home->content->Alpha(), 1.0f);
    EXPECT_EQ(FocusedName(), "StartButton");
}

} // namespace
} // namespace lw::test
