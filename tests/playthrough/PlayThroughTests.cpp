// The whole game, as a child would play it from a fresh install to the credits: a new user state, home, the
// start button, then every level of the level list in order through the real screens (the world map's level
// buttons, each film skipped with a tap on its skip button, the outro's closing text closed), each level flown
// by the autopilot at Default, and home again after the credits level. At the end every level is finished,
// every world's achievement and the credits' one were reported, the world map shows every level lit, and the
// start button goes to the last level. It prints a closing table: the game's flight time at Default, the
// failures, the special wisps gathered and the peak memory of the whole run.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/autopilot/Autoplay.h"
#include "game/state/ConfigService.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/HomeMediator.h"
#include "game/ui/OutroView.h"
#include "game/ui/WorldmapButtonView.h"
#include "tests/game/AppFixture.h"

namespace lw::test {
namespace {

struct Flown {
    std::string level;
    AutoplayResult result;
};

class PlayThrough : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        BackButtonServiceComponent::SetKeySource(nullptr);
        engine->System<RenderSystem>().SetScreenSize(1280, 720);
        Input::SetScreenSize({1280, 720});
    }
    void TearDown() override {
        // The table is printed however far the game got.
        if (!flown.empty()) PrintTable();
        AppFixture::TearDown();
    }
    /// The content scene is up and the cover is gone, so the screen takes taps.
    bool Loaded(const std::string& content) {
        Object* cover = engine->FindByName("Cover", true);
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", content} &&
               !Get<UIState>().continueAction && cover && !cover->ActiveSelf();
    }
    /// Runs frames, feeding the autopilot while one flies, until done; false after maxFrames.
    bool Play(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done() && !engine->Scenes().Busy()) return true;
            if (autopilot) autopilot->BeforeFrame();
            engine->Frame(1.0 / 60.0);
        }
        return false;
    }
    /// A finger's tap on the centre of a button; false when the button is not on the screen.
    bool Tap(const Button& b) {
        engine->System<UISystem>().Refresh();
        const UIRect r = UISystem::ScreenRectOf(b);
        const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        if (at.x < 0 || at.y < 0 || at.x > 1280 || at.y > 720) return false;
        Input::InjectTouch(7, TouchPhase::Began, at);
        Frames(1);
        Input::InjectTouch(7, TouchPhase::Ended, at);
        Frames(2);
        return true;
    }
    Button* ButtonNamed(const char* name) {
        Object* o = engine->FindByName(name, true);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    WorldmapButtonView* MapButton(const std::string& level) {
        for (WorldmapButtonView* b : engine->FindObjectsOfType<WorldmapButtonView>())
            if (b->levelId && *b->levelId == level) return b;
        return nullptr;
    }
    /// Keeps the achievements handed to the achievements service so far and forgets the rest of the log, so a whole game's chatter does
    /// not pile up in memory.
    void KeepAchievementsAndClearLog() {
        // Reported to the game service, or queued for it while the player is not signed in (as here).
        for (const auto& line : log->Lines())
            for (const char* what : {"[AchievementService] Reporting achievement id=",
                                     "[AchievementService] Adding to reporting queue id="})
                if (size_t at = line.text.find(what); at != std::string::npos && line.text.find(" -> ") == std::string::npos)
                    reported.push_back(line.text.substr(at + std::string(what).size()));
        log->Clear();
    }
    /// Flies the level now loaded with the autopilot at Default until the scene after it is up.
    void Fly(const std::string& id, const std::string& after) {
        autopilot = std::make_unique<Autoplay>(AutoplayOptions{id, "default", true, 400, 12});
        const bool reached = Play([&] { return Loaded(after); }, 60 * 600);
        flown.push_back({id, autopilot->Result()});
        autopilot.reset();
        KeepAchievementsAndClearLog();
        ASSERT_TRUE(reached) << id << " was not finished into " << after << ": " << Joined();
    }
    static long PeakRssKiB() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss;
    }
    void PrintTable() const {
        float total = 0;
        int failures = 0, specials = 0, specialsInLevels = 0, wisps = 0;
        std::printf("\n%-8s %9s %8s %8s %7s\n", "level", "flight s", "failures", "specials", "wisps");
        for (const Flown& f : flown) {
            const AutoplayResult& r = f.result;
            std::printf("%-8s %9.1f %8d %5d/%d %4d/%d\n", f.level.c_str(), r.flightTime, r.failures, r.specials,
                        r.specialsInLevel, r.wisps, r.wispsInLevel);
            total += r.flightTime;
            failures += r.failures;
            specials += r.specials;
            specialsInLevels += r.specialsInLevel;
            wisps += r.wisps;
        }
        std::printf("[PlayThrough] levels=%zu flight=%.1f s (%.1f min) failures=%d specials=%d/%d wisps=%d "
                    "peak-rss=%.1f MiB\n",
                    flown.size(), total, total / 60, failures, specials, specialsInLevels, wisps,
                    static_cast<double>(PeakRssKiB()) / 1024.0);
        std::fflush(stdout);
    }

    std::unique_ptr<Autoplay> autopilot;
    std::vector<Flown> flown;
    std::vector<std::string> reported;
};

TEST_F(PlayThrough, EveryLevelInOrderFromAFreshStartToTheCreditsAndHome) {
    BootToHome();
    ASSERT_TRUE(Play([&] { return Loaded("04_Home"); }, 600)) << Joined();
    Frames(30);
    ASSERT_NE(ButtonNamed("StartButton"), nullptr);
    ASSERT_TRUE(Tap(*ButtonNamed("StartButton")));

    const std::vector<LevelConfig>& levels = Get<WorldConfigService>().GetWorldMap();
    ASSERT_EQ(levels.size(), 41u);
    ASSERT_EQ(levels.back().id, "credits");
    std::string standIns;
    for (const LevelConfig& level : levels)
        if (level.IsPlaceholder()) standIns += " " + level.id;
    if (!standIns.empty()) GTEST_SKIP() << "the level list still has stand-ins, so the game ends early:" << standIns;
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        const LevelConfig& level = levels[i];
        if (level.HasCutscene()) {
            ASSERT_TRUE(Play([&] { return Loaded(*level.cutscene); }, 900)) << level.id << ": " << Joined();
            Frames(20);
            Button* skip = ButtonNamed("Skip");
            ASSERT_TRUE(skip && Tap(*skip)) << *level.cutscene;
        }
        ASSERT_TRUE(Play([&] { return Loaded(*level.path); }, 900)) << level.id << ": " << Joined();
        const bool last = i + 2 == levels.size();
        Fly(level.id, last ? "TheEnd" : "05_Worldmap");
        if (HasFatalFailure()) return;
        EXPECT_TRUE(Get<UserState>().progress.GetLevel(level.id).finished) << level.id;
        if (last) break;
        // The map plays the unlock flight to the next level; then the player taps that level's button.
        const std::string& next = levels[i + 1].id;
        WorldmapButtonView* button = nullptr;
        ASSERT_TRUE(Play([&] {
            button = MapButton(next);
            return button && button->IsButtonActive() && !button->Flight().IsActive();
        }, 900)) << "the button of " << next << " never lit";
        Frames(10);
        ASSERT_TRUE(button->button && Tap(*button->button)) << "the button of " << next << " is off the screen";
    }
    if (HasFatalFailure()) return;

    // The outro: its film skipped with a tap, then its closing text closed, which opens the credits level.
    auto* outro = engine->FindObjectOfType<OutroView>();
    ASSERT_NE(outro, nullptr);
    Frames(20);
    Button* skip = outro->SkipButton ? outro->SkipButton->GetComponent<Button>() : nullptr;
    ASSERT_TRUE(skip && Tap(*skip)) << "the outro's skip button";
    ASSERT_TRUE(Play([&] { return outro->textContent && outro->textContent->ActiveInHierarchy(); }, 600));
    Frames(30);
    Button* close = outro->textContent->GetComponentInChildren<Button>();
    ASSERT_TRUE(close && Tap(*close)) << "the closing text's close button";
    ASSERT_TRUE(Play([&] { return Loaded("Credits"); }, 900)) << Joined();
    EXPECT_EQ(Get<UserState>().currentLevel->id, "credits");
    Fly("credits", "04_Home");

    auto& user = Get<UserState>();
    int finished = 0;
    for (const LevelConfig& level : levels) finished += user.progress.GetLevel(level.id).finished ? 1 : 0;
    EXPECT_EQ(finished, 41);
    auto& config = Get<ConfigService>();
    for (const auto& [key, fallback] : std::vector<std::pair<const char*, const char*>>{
             {"achievement.world1", "lw_world_1"}, {"achievement.world2", "lw_world_2"},
             {"achievement.world3", "lw_world_3"}, {"achievement.world4", "lw_world_4"},
             {"achievement.credits", "lw_credits"}}) {
        const std::string id = config.GetGlobalString(key, fallback);
        EXPECT_NE(std::find(reported.begin(), reported.end(), id), reported.end()) << id << " was not reported";
    }
    for (const Flown& f : flown) EXPECT_TRUE(f.result.finished) << f.level;

    // With everything finished, the world map shows every level lit and start goes to the last level.
    EXPECT_EQ(HomeMediator::GetHighestLevelNumber(user, Get<WorldConfigService>()), "w04_10");
    ASSERT_TRUE(ButtonNamed("WorldmapButton") && Tap(*ButtonNamed("WorldmapButton")));
    ASSERT_TRUE(Play([&] { return Loaded("05_Worldmap"); }, 900)) << Joined();
    Frames(30);
    int lit = 0;
    for (WorldmapButtonView* b : engine->FindObjectsOfType<WorldmapButtonView>()) lit += b->IsButtonActive() ? 1 : 0;
    EXPECT_EQ(lit, 40) << "every level's button on the map is lit";
    // The back key goes home, where start plays the last level again, its film first.
    Input::InjectBack();
    ASSERT_TRUE(Play([&] { return Loaded("04_Home"); }, 900)) << Joined();
    Frames(30);
    ASSERT_TRUE(ButtonNamed("StartButton") && Tap(*ButtonNamed("StartButton")));
    ASSERT_TRUE(Play([&] { return Loaded("Cutscene05"); }, 900)) << Joined();
    EXPECT_EQ(Get<UserState>().currentLevel->id, "w04_10");
}

} // namespace
} // namespace lw::test
