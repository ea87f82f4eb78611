// The developer tools in the game: the hidden debug menu's tap counter (which counts nothing outside developer
// runs) and the level debug panel's labels.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/devtools/DeveloperMode.h"
#include "game/gameplay/LevelDebugView.h"
#include "game/ui/DebugButtonView.h"
#include "engine/core/Time.h"
#include "game/state/StorageService.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/DebugView.h"
#include "tests/game/AppFixture.h"
#include "tests/game/LevelSceneTests.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

using namespace std::chrono_literals;

// Exercises the debug menu at two levels, then the level debug panel. The first fixture builds a
// bare tap counter and panel and feeds it made-up times through OnClickAt, so pauses are tested
// without waiting. The parameterized home-screen fixture boots the game with developer mode off or
// on, taps the moon and, in the developer run, uses the opened panel's actions.
// DeveloperMode::enabled is global and has to be set before the counter or the home screen is
// created; both fixtures switch it off again afterwards.
class DebugMenuTest : public test::EngineFixture {
protected:
    void TearDown() override {
        DeveloperMode::enabled = false;
        test::EngineFixture::TearDown();
    }
    // A counter on its element with a hidden panel, as the home screen has them.
    DebugButtonView& Counter(bool developer) {
        // Set before the counter is added below, because the tests expect the button to be there
        // or missing as soon as this returns.
        DeveloperMode::enabled = developer;
        // The scene is made once per test, while each call creates a new panel and counter, so the
        // cases of one test do not share a tap count.
        if (!scene) scene = &NewScene();
        panel = &engine->CreateObject("DebugPanel", nullptr, scene);
        // Starts hidden, so an active panel later can only mean that the counter opened it.
        panel->SetActive(false);
        Object& moon = engine->CreateObject("Moon", nullptr, scene);
        auto& counter = moon.AddComponent<DebugButtonView>();
        counter.content = panel;
        return counter;
    }
    Scene* scene = nullptr;
    Object* panel = nullptr;
};

TEST_F(DebugMenuTest, TenQuickTapsOpenNothingWithoutDeveloperMode) {
    DebugButtonView& counter = Counter(false);
    // Without the flag the element takes no presses at all...
    EXPECT_EQ(counter.GetComponent<Button>(), nullptr);
    // ...and even taps delivered to it count nothing.
    auto t = DebugButtonView::Clock::now();
    // Twelve taps 100 ms apart would be more than enough in developer mode, where ten open the
    // panel.
    for (int i = 0; i < 12; ++i) counter.OnClickAt(t += 100ms);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(counter.AmountClicks(), 0);
}

TEST_F(DebugMenuTest, TapSeriesInDeveloperMode) {
    struct Case {
        const char* name;
        // The time that passes before each tap, so the number of entries is also the number of
        // taps.
        std::vector<std::chrono::milliseconds> gaps;
        bool opens;
        int count;
    };
    const std::vector<std::chrono::milliseconds> tenQuick(10, 900ms);
    std::vector<std::chrono::milliseconds> pauseThenTap(9, 200ms);
    // A gap of 900 ms continues a series and one of 1100 ms does not, so this tenth tap counts as
    // the first of a new series and the count ends at 1.
    pauseThenTap.push_back(1100ms);
    std::vector<std::chrono::milliseconds> nineQuick(9, 500ms);
    const Case cases[] = {
        {"ten taps 0.9 s apart open it", tenQuick, true, 10},
        {"nine quick taps, a pause, a tap: the series starts again", pauseThenTap, false, 1},
        {"nine quick taps are not enough", nineQuick, false, 9},
    };
    for (const Case& c : cases) {
        DebugButtonView& counter = Counter(true);
        EXPECT_NE(counter.GetComponent<Button>(), nullptr) << c.name;
        // The first tap comes long after the counter was made, so it starts a series of one.
        auto t = DebugButtonView::Clock::now() + 5s;
        for (auto gap : c.gaps) counter.OnClickAt(t += gap);
        EXPECT_EQ(panel->ActiveSelf(), c.opens) << c.name;
        EXPECT_EQ(counter.AmountClicks(), c.count) << c.name;
    }
}


class DebugMenuHomeTest : public test::AppFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The developer run leaves the game at triple speed, and the time scale is global, so it is
    // put back along with the flag.
    void TearDown() override {
        DeveloperMode::enabled = false;
        Time::SetTimeScale(1);
        test::AppFixture::TearDown();
    }
};

TEST_P(DebugMenuHomeTest, OnTheHomeScreenTheMoonOpensTheMenuOnlyInDeveloperRuns) {
    {
        const bool developer = GetParam();
        // Must precede BootToHome, since whether the moon gets its button depends on the flag
        // while the home screen is built.
        DeveloperMode::enabled = developer;
        BootToHome();
        Object* moon = engine->FindByName("Moon");
        ASSERT_NE(moon, nullptr);
        auto* counter = moon->GetComponent<DebugButtonView>();
        ASSERT_NE(counter, nullptr);
        // The counter itself is present in both runs; only the button that would deliver presses
        // to it depends on the mode.
        EXPECT_EQ(moon->GetComponent<Button>() != nullptr, developer);
        for (int i = 0; i < 10; ++i) counter->OnClick();
        // In a player run the panel is still inactive and must be found nevertheless, hence the
        // second argument.
        Object* panel = engine->FindByName("DebugPanel", true);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ActiveSelf(), developer);
        if (!developer) return;

        // The panel's actions reach the game: every level unlocked, finished and saved; three times faster.
        auto* view = panel->GetComponent<DebugView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->IsMediated());
        view->OnUnlockAll();
        const auto& levels = Get<WorldConfigService>().GetWorldMap();
        ASSERT_FALSE(levels.empty());
        // Reads the saved state back from storage instead of asking the running game, which proves
        // that unlocking also saved.
        auto text = StorageService().Load(UserState::STORAGE_ID);
        ASSERT_TRUE(text.has_value());
        UserState stored = UserState::FromJson(*text);
        for (const LevelConfig& l : levels) {
            const UserState::Progress::Level* p = stored.progress.FindLevel(l.id);
            ASSERT_NE(p, nullptr) << l.id;
            EXPECT_TRUE(p->unlocked && p->unlockedAnimationPlayed && p->started && p->finished) << l.id;
        }
        view->OnSpeed();
        EXPECT_FLOAT_EQ(Time::TimeScale(), 3);
    }
}

// Bool() supplies false and true, which the function below turns into the test names "player" and
// "developer".
INSTANTIATE_TEST_SUITE_P(Runs, DebugMenuHomeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "developer" : "player"; });

class LevelDebugPanelTest : public test::LevelSceneFixture {};

TEST_F(LevelDebugPanelTest, TracksTheRunningLevelAndFinishesItAtOnce) {
    LoadTestLevel();
    auto* panel = engine->FindObjectOfType<LevelDebugView>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->levelContent.Get(), nullptr);
    EXPECT_TRUE(panel->levelContent->ActiveSelf());
    Frames(10, STEP);
    // rfind with position 0 compares only the start of the label, so the test need not predict the
    // exact time, light or position.
    EXPECT_EQ(panel->timeLabel.rfind("Time: 0", 0), 0u) << panel->timeLabel;
    EXPECT_EQ(panel->lightTimeLabel.rfind("Light: ", 0), 0u) << panel->lightTimeLabel;
    EXPECT_EQ(panel->posLabel.rfind("Pos: ", 0), 0u) << panel->posLabel;

    std::vector<EventId> seen;
    // seen is captured by reference to collect across both listeners, but id by value, because the
    // loop variable is gone when the events arrive. LEVEL_END_REACHED is watched only to prove
    // that it is not sent.
    for (EventId id : {EventId::LEVEL_END_REACHED, EventId::LEVEL_FINISHED})
        Context().AddListener(id, [&seen, id](const GameEvent&) { seen.push_back(id); });
    panel->OnFinishLevel();
    // Straight to the level's completion: no flight into the goal first.
    EXPECT_EQ(seen, std::vector<EventId>{EventId::LEVEL_FINISHED});
}

TEST(LevelDebugLabels, SecondsAndCameraPosition) {
    // Padded with zeros to three digits before the point and one after it, so 7.2 becomes "007.2".
    EXPECT_EQ(LevelDebugView::FormatSeconds(7.2), "007.2");
    EXPECT_EQ(LevelDebugView::FormatSeconds(123.4), "123.4");
    EXPECT_EQ(LevelDebugView::FormatSeconds(5), "005.0");
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while -3.5 gives -4. In the
    // next check -0.4 rounds to zero and must be shown as "0", without a minus sign.
    EXPECT_EQ(LevelDebugView::FormatPosition({2.5f, -3.5f}), "Pos: 2, -4");
    EXPECT_EQ(LevelDebugView::FormatPosition({3.5f, -0.4f}), "Pos: 4, 0");
}

} // namespace
} // namespace lw
