// Content-scene switches behind the cover and the level-flow commands, on the real boot and stand-in scenes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/Game.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/UITransitionMediator.h"
#include "game/ui/UITransitionView.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Drives the running app by dispatching level events, then checks which content scene ends up
// loaded and what is left in Game, UIState, UserState and the stored preferences. SetUp boots to
// the home scene first, so a test begins with a settled app. A switch runs on over later frames:
// what a command does at once is checked straight after Dispatch, and ExpectSwitchTo then runs
// frames until the rest has settled. AchievementLog stands in for the achievements service and
// keeps the reported ids in order, so that the tests can compare them.
class AchievementLog final : public IAchievementsService {
public:
    void Setup() override {}
    // Answers at once, so a caller waiting for the login result is not left hanging; unlocks are
    // recorded whatever the result was.
    void LogIn(std::function<void(bool)> done) override { done(false); }
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    std::vector<std::string> unlocked;
};

class LevelFlowTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        BootToHome();
        achievements = std::make_shared<AchievementLog>();
        // The fixture keeps its own shared pointer to the bound object, which lets a test read and
        // clear the ids the commands report.
        Context().injector.BindValue<IAchievementsService>(achievements);
    }

    // Needs the persistent UI to be loaded, since the view is looked up anew on each call and
    // dereferenced. The cast holds as long as this view is mediated by a UITransitionMediator.
    UITransitionMediator& Cover() {
        auto* view = engine->FindObjectOfType<UITransitionView>(true);
        return *static_cast<UITransitionMediator*>(Context().MediatorOf(*view));
    }
    /// Runs until the content scene is `scene` and the cover is down again.
    void ExpectSwitchTo(const std::string& scene) {
        // The whole list is compared, in order, so an old content scene that was not unloaded, or
        // a second one loaded beside the new one, keeps the wait from succeeding.
        const std::vector<std::string> expected{"01_Init", "02_PersistentUI", scene};
        EXPECT_TRUE(RunUntil([&] {
            // The names come first so that the cover is looked up only once its scene is loaded.
            // They are not enough alone: when a level restarts, the list already matches before
            // the switch has done anything, so the cover must be hidden and no continue action
            // pending as well.
            return LoadedNames() == expected && Cover().state() == UITransitionMediator::State::Hidden &&
                   !Get<UIState>().continueAction;
        })) << Joined();
    }
    // The id must be in the level list, because the lookup result is dereferenced unchecked.
    void SetCurrent(const std::string& id) {
        Get<UserState>().currentLevel = *Get<WorldConfigService>().GetLevelById(id);
    }
    // Built by hand rather than taken from the level list, so that the path leads to the test
    // scene. The index counts from zero: level 05 of the world has index 4.
    LevelConfig TestLevel(const char* cutscene) {
        LevelConfig l;
        l.id = "w01_05";
        l.path = "AppcoreTestLevel";
        l.next = "w01_06";
        l.cutscene = cutscene;
        l.world = 1;
        l.index = 4;
        return l;
    }
    // Relies on the content scene being the last one loaded, the order ExpectSwitchTo checks. The
    // pointer should not be used once a later switch has unloaded that scene.
    Scene* Content() { return engine->Scenes().LoadedScenes().back(); }

    std::shared_ptr<AchievementLog> achievements;
};

// The mark in lastPlayedCutscene decides what LOAD_LEVEL does. The first dispatch finds no mark,
// shows the cutscene and sets it; the second finds it, loads the level and clears it. The second
// visit therefore starts like the first and must show the cutscene again.
TEST_F(LevelFlowTest, LevelWithACutsceneShowsItFirstAndAgainOnTheNextVisit) {
    Get<UserState>().currentLevel = TestLevel("AppcoreTestCutscene");
    for (int visit = 0; visit < 2; ++visit) {
        Context().Dispatch(EventId::LOAD_LEVEL);
        EXPECT_TRUE(log->Contains("[LoadLevel] scene=AppcoreTestCutscene"));
        ExpectSwitchTo("AppcoreTestCutscene");
        EXPECT_EQ(Get<UIState>().lastPlayedCutscene, "AppcoreTestCutscene");
        // The cutscene's end loads the level itself and clears the mark.
        Context().Dispatch(EventId::LOAD_LEVEL);
        ExpectSwitchTo("AppcoreTestLevel");
        EXPECT_FALSE(Get<UIState>().lastPlayedCutscene);
        // Without this the second visit would find the first visit's log line and pass even if the
        // cutscene was skipped.
        log->Clear();
    }
}

TEST_F(LevelFlowTest, LevelWithoutCutsceneClearsTheMarkAndTheRespawnPoint) {
    Get<UIState>().lastPlayedCutscene = "Cutscene01";
    Get<Game>().lastRespawnSpotId = "r02";
    Get<UserState>().currentLevel = TestLevel("");
    Context().Dispatch(EventId::LOAD_LEVEL);
    // Checked before a frame has run: the respawn point is dropped by the command itself, not by
    // the scene switch.
    EXPECT_FALSE(Get<Game>().lastRespawnSpotId);
    ExpectSwitchTo("AppcoreTestLevel");
    EXPECT_FALSE(Get<UIState>().lastPlayedCutscene);
    EXPECT_TRUE(log->Contains("[UITransitionMediator::Show] Showing UI transition"));
    EXPECT_TRUE(log->Contains("[UITransitionMediator::Hide] Hiding UI transition"));
}

TEST_F(LevelFlowTest, AStandInOfTheLevelListOpensTheWorldMapNotABlankScene) {
    // An entry marked "standIn" (a level whose scene is not written yet) stays in the list; choosing it shows
    // the world map instead of loading a scene that does not exist.
    auto& worlds = Get<WorldConfigService>();
    // A copy is edited and swapped in, so the JSON the service held before stays untouched.
    // ParseWorldmap has to follow the swap, as the lookups below depend on the parsed list.
    auto list = std::make_shared<nlohmann::json>(*worlds.configMap.at("world"));
    (*list)[1]["standIn"] = true;
    const std::string standIn = (*list)[1]["id"].get<std::string>();
    worlds.configMap["world"] = list;
    worlds.ParseWorldmap();
    ASSERT_TRUE(worlds.GetLevelById(standIn));
    EXPECT_TRUE(worlds.GetLevelById(standIn)->IsPlaceholder());
    SetCurrent(standIn);
    Context().Dispatch(EventId::LOAD_LEVEL);
    EXPECT_FALSE(log->Contains("[LoadLevel] scene="));
    ExpectSwitchTo("05_Worldmap");
}

TEST_F(LevelFlowTest, PlaceholderLevelOpensTheWorldMap) {
    Get<UserState>().currentLevel = LevelConfig::Placeholder();
    Context().Dispatch(EventId::LOAD_LEVEL);
    EXPECT_TRUE(log->Contains("load worldmap"));
    ExpectSwitchTo("05_Worldmap");
    EXPECT_TRUE(log->Contains("unloadLevel: 04_Home"));
}

TEST_F(LevelFlowTest, FailedLevelCountsAndRestartsAtTheSameRespawnSpot) {
    Get<UserState>().currentLevel = TestLevel("");
    Context().Dispatch(EventId::LOAD_LEVEL);
    ExpectSwitchTo("AppcoreTestLevel");
    Scene* first = Content();
    // Kept as a number because the scene's objects are gone after the restart; a stored id can
    // still be compared then.
    const uint64_t firstObject = first->RootObjects().front()->InstanceId();
    // Set only after the level has loaded, since LOAD_LEVEL clears the respawn spot. A restart
    // after a failure must keep it.
    Get<Game>().lastRespawnSpotId = "r01";
    Get<Game>().amountLevelsPlayed = 3;
    Time::SetTimeScale(0);
    int loads = 0;
    // Counts how often the cover is taken down, which shows that one failure causes exactly one
    // switch.
    Context().AddListener(EventId::UI_TRANSITION_HIDE, [&](const GameEvent&) { ++loads; });

    Context().Dispatch(EventId::LEVEL_FAILED);
    EXPECT_TRUE(log->Contains("[HandleLevelFailed]"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Get<Game>().amountLevelRetries, 1);
    EXPECT_EQ(Get<Game>().amountLevelsPlayed, 4);
    ExpectSwitchTo("AppcoreTestLevel");
    EXPECT_EQ(loads, 1);
    EXPECT_NE(Content()->RootObjects().front()->InstanceId(), firstObject); // a fresh copy of the scene
    EXPECT_EQ(Get<Game>().lastRespawnSpotId, "r01");
}

TEST_F(LevelFlowTest, StartedLevelIsMarkedAndSaved) {
    SetCurrent("w01_02");
    Time::SetTimeScale(0);
    Context().Dispatch(EventId::LEVEL_STARTED);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(Get<UserState>().progress.GetLevel("w01_02").started);
    // Parsed from the preference store right after the dispatch, so the save must have happened
    // within the command.
    auto stored = nlohmann::json::parse(PreferenceStore::Default().GetString("KVS_user_state"));
    EXPECT_EQ(stored["progress"]["levels"]["w01_02"]["started"], true);
}

TEST_F(LevelFlowTest, FinishingLevelsUnlocksReportsAndMovesOn) {
    struct Case {
        const char* level;
        const char* unlocks; // null: nothing new unlocked
        const char* achievement;
        const char* scene;
        const char* funnel;
    };
    // The funnel step numbers levels across worlds of ten: w04_10 is 3 * 10 + 10 = 40, and the
    // credits follow as 41. The second number in these rows is ten times the step plus eight, so
    // 40 gives 408.
    const Case cases[] = {
        {"w01_03", "w01_04", nullptr, "05_Worldmap", "[LevelFinished03, 38]"},
        {"w01_10", "w02_01", "lw_world_1", "05_Worldmap", "[LevelFinished10, 108]"},
        {"w04_10", nullptr, "lw_world_4", "TheEnd", "[LevelFinished40, 408]"},
        {"credits", nullptr, "lw_credits", "04_Home", "[LevelFinished41, 418]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetCurrent(c.level);
        // The values seeded here are the opposite of those expected afterwards, so a field the
        // command fails to touch shows up as a failure.
        Get<Game>().amountLevelRetries = 4;
        Get<Game>().lastRespawnSpotId = "r02";
        Get<UIState>().showWorldmapUnlockAnimation = false;
        Get<UIState>().autoPlayWorldmap = true;
        achievements->unlocked.clear();
        log->Clear();
        Context().Dispatch(EventId::LEVEL_FINISHED);
        EXPECT_TRUE(log->Contains("[HandleLevelFinished]"));
        EXPECT_TRUE(Get<UserState>().progress.GetLevel(c.level).finished);
        EXPECT_EQ(Get<Game>().amountLevelRetries, 0);
        EXPECT_FALSE(Get<Game>().lastRespawnSpotId);
        EXPECT_TRUE(log->Contains(std::string("[TrackFunnelStep] Tracking funnel step=") + c.funnel));
        if (c.unlocks) {
            EXPECT_TRUE(Get<UserState>().progress.GetLevel(c.unlocks).unlocked);
            EXPECT_TRUE(log->Contains(std::string("[HandleLevelFinished] Unlocking levelId=") + c.unlocks));
            EXPECT_TRUE(Get<UIState>().showWorldmapUnlockAnimation);
            EXPECT_FALSE(Get<UIState>().autoPlayWorldmap);
        } else {
            EXPECT_FALSE(log->Contains("Unlocking levelId"));
        }
        EXPECT_EQ(achievements->unlocked,
                  c.achievement ? std::vector<std::string>{c.achievement} : std::vector<std::string>{});
        auto stored = nlohmann::json::parse(PreferenceStore::Default().GetString("KVS_user_state"));
        EXPECT_EQ(stored["progress"]["levels"][c.level]["finished"], true);
        // Also lets the switch settle, so that the next case does not start in the middle of this
        // one.
        ExpectSwitchTo(c.scene);
        if (std::string(c.scene) != "05_Worldmap") {
            EXPECT_TRUE(log->Contains("COMPLETED"));
        }
    }
    // Finishing the last world's last level never opens the credits level by unlocking it.
    EXPECT_FALSE(Get<UserState>().progress.GetLevel("credits").unlocked);
}

TEST_F(LevelFlowTest, FinishingTwiceTracksTheFunnelOnce) {
    SetCurrent("w01_03");
    Context().Dispatch(EventId::LEVEL_FINISHED);
    ExpectSwitchTo("05_Worldmap");
    log->Clear();
    SetCurrent("w01_03");
    Context().Dispatch(EventId::LEVEL_FINISHED);
    EXPECT_TRUE(log->Contains("[TrackFunnelStep] Ignoring step=[LevelFinished03, 38] -> already tracked"));
    EXPECT_TRUE(Get<UserState>().progress.GetLevel("w01_04").unlocked);
    ExpectSwitchTo("05_Worldmap");
}

TEST_F(LevelFlowTest, CreditsLevelBecomesTheCurrentLevel) {
    Context().Dispatch(EventId::LOAD_CREDITS_LEVEL);
    ExpectSwitchTo("Credits");
    ASSERT_TRUE(Get<UserState>().currentLevel);
    EXPECT_EQ(Get<UserState>().currentLevel->id, "credits");

    // Without a "credits" entry a placeholder stands in and the scene still loads.
    Get<WorldConfigService>().worldMap.pop_back();
    // Leaves the credits scene first; otherwise the second wait for it would be met by the copy
    // that is still loaded.
    Context().Dispatch(EventId::SHOW_WORLDMAP);
    ExpectSwitchTo("05_Worldmap");
    Context().Dispatch(EventId::LOAD_CREDITS_LEVEL);
    ExpectSwitchTo("Credits");
    EXPECT_EQ(Get<UserState>().currentLevel->id, "dummy");
}

TEST_F(LevelFlowTest, ASecondSwitchStartedMeanwhileWins) {
    Get<UserState>().currentLevel = TestLevel("");
    Context().Dispatch(EventId::LOAD_LEVEL);
    // Gives the first switch a few frames to get going before the second one is asked for.
    Frames(5);
    Context().Dispatch(EventId::SHOW_WORLDMAP);
    ExpectSwitchTo("05_Worldmap");
}

TEST_F(LevelFlowTest, OpeningALevelSceneDirectlyBootsNormally) {
    // Single mode opens the level without the boot scenes beside it. The app must still end at
    // home with the full set, and the level must not stay loaded.
    engine->Scenes().LoadScene("AppcoreTestLevel", LoadSceneMode::Single);
    EXPECT_TRUE(RunUntil([&] {
        return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", "04_Home"};
    })) << Joined();
}

} // namespace
} // namespace lw
