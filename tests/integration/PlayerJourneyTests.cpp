// A child's first session, driven only by input: boot with no level asked for, the studio intro, home, start
// (Enter on the focused start button), w01_01 through its cutscene, pause with the back key, resume with Enter,
// the flight to the end (the autopilot pressing the space bar), the world map with w01_02 unlocked and its
// unlock flight, the keyboard focus on the newly unlocked level, and home again with the back key. The input of that session is recorded; the game binary then
// replays the recording on a fresh store and must walk the same path, line for line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/autopilot/Autoplay.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "engine/ui/UISystem.h"
#include "game/ui/PauseMenuView.h"
#include "game/ui/WorldmapButtonView.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

constexpr uint64_t SEED = 4242;

// The log lines that mark the path, in the order a player meets them.
const std::vector<std::string> JOURNEY = {
    "[TrackFunnelStep] Tracking funnel step=[AppStart, 0]",
    "[AudioServiceComponent] Requested to play StartAnimation",
    "[LoadLevel] scene=Cutscene01",
    "[LoadLevel] scene=w01_01",
    "[BackButtonServiceComponent] Back button pressed",
    "[UIScreenMediator::OnUIScreensShow] Showing screen with id=Pause",
    "[HandleLevelStarted]",
    "[HandleLevelFinished] Unlocking levelId=w01_02",
    "load worldmap",
    "unloadLevel: w01_01",
    "SHOWUNLOCK",
    "[WorldmapMediator::OnRegister] _highestLevelId=w01_02",
    "[WorlmapView::AnimateUnlock]",
    "[BackButtonPressed] Invoking back button action",
    "[BackgroundMusicServiceComponent] Playing clip with id=home",
};

class PlayerJourney : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The real back key: the engine's input, not a test source.
        BackButtonServiceComponent::SetKeySource(nullptr);
        Random::SetSeed(SEED);
    }
    bool Loaded(const char* content) {
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", content} &&
               !Get<UIState>().continueAction;
    }
    /// Runs frames (feeding the autopilot when one flies) until done; false after maxFrames.
    bool Play(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done() && !engine->Scenes().Busy()) return true;
            if (autopilot) autopilot->BeforeFrame();
            engine->Frame(1.0 / 60.0);
        }
        return false;
    }
    void Press(NavKey key) {
        Input::InjectNav(key);
        Frames(1);
    }
    void Back() {
        Input::InjectBack();
        Frames(1);
    }
    /// Every journey line appears, in order, in text.
    static std::string MissingInOrder(const std::string& text) {
        size_t at = 0;
        for (const std::string& line : JOURNEY) {
            size_t found = text.find(line, at);
            if (found == std::string::npos) return line;
            at = found + line.size();
        }
        return {};
    }

    std::unique_ptr<Autoplay> autopilot;
};

TEST_F(PlayerJourney, FromBootToTheMapAndHomeByInputAloneAndTheRecordingReplays) {
    const std::string recording = (dir / "journey.input").string();
    ASSERT_TRUE(Input::StartRecording(recording));
    engine->Scenes().LoadScene("01_Init");
    ASSERT_TRUE(Play([&] { return Loaded("04_Home"); }, 600)) << Joined();
    // A moment to look at the screen, then Enter on the start button, which has the focus.
    Frames(30);
    Press(NavKey::Submit);
    // The first level's film: Enter on its focused skip button goes on to the level.
    ASSERT_TRUE(Play([&] { return Loaded("Cutscene01"); }, 600)) << Joined();
    Frames(60);
    Press(NavKey::Submit);
    ASSERT_TRUE(Play([&] { return Loaded("w01_01"); }, 900)) << Joined();
    auto* pauseMenu = engine->FindObjectOfType<PauseMenuView>();
    ASSERT_NE(pauseMenu, nullptr);

    // The level waits for its first touch; the back key pauses it and Enter on the focused resume goes on.
    ASSERT_TRUE(Play([&] { return Get<UIState>().BackButtonActionCount() > 0; }, 300));
    Frames(40);
    Back();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Frames(40);
    Press(NavKey::Submit);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log->Contains("[AudioServiceComponent] Requested to play UIButtonClickedStandard"));

    autopilot = std::make_unique<Autoplay>(AutoplayOptions{"w01_01", "default", true, 300, 6});
    ASSERT_TRUE(Play([&] { return Loaded("05_Worldmap"); }, 60 * 240)) << Joined();
    autopilot.reset();
    auto& user = Get<UserState>();
    EXPECT_TRUE(user.progress.GetLevel("w01_01").finished);
    EXPECT_TRUE(user.progress.GetLevel("w01_02").unlocked);
    // The unlock flight plays along the path to w01_02, whose button then has the keyboard focus.
    ASSERT_TRUE(Play([&] { return log->Contains("SHOWUNLOCK"); }, 600));
    Frames(60);
    Selectable* focused = engine->System<UISystem>().Focused();
    ASSERT_NE(focused, nullptr);
    std::string focusedLevel = "not a level: " + focused->GetObject().Name();
    for (WorldmapButtonView* b : engine->FindObjectsOfType<WorldmapButtonView>())
        if (b->button.Get() == focused) focusedLevel = b->levelId.value_or("");
    EXPECT_EQ(focusedLevel, "w01_02");
    // The back key goes home.
    Back();
    ASSERT_TRUE(Play([&] { return Loaded("04_Home"); }, 600)) << Joined();
    Frames(60);
    Input::StopRecording();

    std::string text;
    for (const auto& line : log->Lines()) text += line.text + "\n";
    EXPECT_EQ(MissingInOrder(text), "");

    // The game binary, booted the plain way, replays the session on a fresh store, for as many frames as were
    // recorded (the map would otherwise wait for the next tap for ever).
    std::ifstream rec(recording);
    std::string line, last;
    while (std::getline(rec, line))
        if (!line.empty()) last = line;
    ASSERT_EQ(last.rfind("E ", 0), 0u) << last;
    const std::string frames = last.substr(2);
    const std::string out = (dir / "replay.log").string();
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \"") +
        LW_GAME_EXE + "\" --headless --no-render --frames " + frames + " --lang en --seed " + std::to_string(SEED) + " --prefs \"" +
        (dir / "replay.db").string() + "\" --replay \"" + recording + "\" > \"" + out + "\" 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    std::ifstream in(out);
    const std::string replayed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(MissingInOrder(replayed), "") << replayed.substr(replayed.size() > 4000 ? replayed.size() - 4000 : 0);
}

} // namespace
} // namespace lw
