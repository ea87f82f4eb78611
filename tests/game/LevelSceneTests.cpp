// The level scene in the running game: set-up from the game model, the start sequence and the first touch,
// the funnel steps, adaptive supercharge after repeated failures, explorer mode, special wisps kept away, and
// the end of the scene.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/gameplay/AutoFlyToFinish.h"
#include "game/gameplay/LevelMediator.h"
#include "game/gameplay/RespawnSpotView.h"
#include "game/gameplay/SpecialWisp.h"
#include "game/state/Configuration.h"
#include "game/world/CameraController.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

// Each test drives the real level scene through LevelSceneFixture, which has already booted to the
// home screen, made w01_01 at index 0 the current level and begun recording bus events. The usual
// order is LoadTestLevel, StartByTouch, then moving the guide or draining the light. The pointers
// level, guide, swarm and light belong to the scene copy found last, so a reload must end in
// WaitForLevel, which finds them again.
class LevelSceneTest : public LevelSceneFixture {};

TEST_F(LevelSceneTest, StartsWithEventsAndFunnelStepAndOnlyAPressAfterHalfASecondStartsTheLevel) {
    Context().Dispatch(EventId::LOAD_LEVEL);
    // Waits for START_LEVEL itself and not, as LoadTestLevel does, for the hidden cover, because
    // the half second measured below counts from this event.
    ASSERT_TRUE(RunUntil([&] { return Count(EventId::START_LEVEL) == 1; }));
    Find();
    EXPECT_FALSE(level->IsSoloMode());
    ASSERT_GE(Count(EventId::START_LEVEL), 1);
    // START_LEVEL comes right before the cover is told to go.
    auto start = std::find(events.begin(), events.end(), EventId::START_LEVEL);
    // The fixture records only the events it listens to, so "next" means next among those.
    // UI_TRANSITION_HIDE must already be there, since no frame has run since the wait ended.
    ASSERT_NE(start + 1, events.end());
    EXPECT_EQ(*(start + 1), EventId::UI_TRANSITION_HIDE);
    EXPECT_EQ(funnel, std::vector<std::string>{"LevelLoaded01/10"});
    // A full reserve is 1.0, so draining 1 / lightDuration per second empties it in exactly
    // lightDuration.
    EXPECT_FLOAT_EQ(light->lightDeduction, 1.0f / Get<Game>().lightDuration);
    EXPECT_FLOAT_EQ(light->lightValue(), 1.0f);
    EXPECT_EQ(swarm->wisps.size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<CollectableWisp>().size(), 9u);

    // A press in the first half second after START_LEVEL is ignored.
    EXPECT_FALSE(level->WaitsForTouch());
    // At 0.02 s a frame, the first press and the pause take 21 frames (0.42 s) and the second
    // press ends at 23 (0.46 s), both too early. Three more frames reach 0.52 s and the trigger is
    // armed. Each press is released again so that the next one counts as new.
    Input::InjectPointer(true, {50, 50});
    Frames(2);
    Input::InjectPointer(false, {50, 50});
    Frames(19);
    EXPECT_FALSE(level->WaitsForTouch());
    Input::InjectPointer(true, {50, 50});
    Frames(2);
    Input::InjectPointer(false, {50, 50});
    EXPECT_FALSE(guide->Started);
    EXPECT_EQ(Count(EventId::LEVEL_STARTED), 0);
    Frames(3);
    EXPECT_TRUE(level->WaitsForTouch());

    StartByTouch();
    EXPECT_EQ(Count(EventId::LEVEL_STARTED), 1);
    EXPECT_EQ(funnel, (std::vector<std::string>{"LevelLoaded01/10", "LevelStart01/11"}));
    EXPECT_TRUE(light->started());
    EXPECT_TRUE(Get<UserState>().progress.GetLevel("w01_01").started);

    // Later presses start nothing more.
    Input::InjectPointer(true, {50, 50});
    Frames(1);
    EXPECT_EQ(Count(EventId::LEVEL_STARTED), 1);
}

TEST_F(LevelSceneTest, LeavingTheLevelSceneStopsTheLevel) {
    LoadTestLevel();
    // Loading the level raises no STOP_LEVEL, so the single one counted at the end comes from
    // leaving the scene.
    EXPECT_EQ(Count(EventId::STOP_LEVEL), 0);
    Get<UserState>().currentLevel->path = std::nullopt; // a placeholder: LOAD_LEVEL opens the world map
    Context().Dispatch(EventId::LOAD_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return LoadedNames().back() == "05_Worldmap"; })) << Joined();
    EXPECT_EQ(Count(EventId::STOP_LEVEL), 1);
}

TEST_F(LevelSceneTest, SecondFailureAtTheSameLastWispSuperchargesTheTwoLastWisps) {
    LoadTestLevel();
    StartByTouch();
    CollectByTeleport("n01");
    CollectByTeleport("n02");
    // The history keeps the order of collection; its last entry is the wisp that a later failure
    // is compared with.
    EXPECT_EQ(Get<Game>().standardWispsCollectedHistory, (std::vector<std::string>{"n01", "n02"}));
    FailAndReload();
    // First failure: nothing supercharged; the last wisp reached is remembered and the history emptied.
    EXPECT_EQ(Get<Game>().amountLevelRetries, 1);
    EXPECT_FALSE(log->Contains("Supercharging wisp"));
    EXPECT_EQ(Get<Game>().lastWispReachedId, "n02");
    EXPECT_TRUE(Get<Game>().standardWispsCollectedHistory.empty());

    StartByTouch();
    CollectByTeleport("n01");
    CollectByTeleport("n02");
    FailAndReload();
    EXPECT_EQ(Get<Game>().amountLevelRetries, 2);
    // Two retries meet the minimum of two but not the ten that guarantee help, so it is the
    // repeated last wisp n02 that triggers the supercharge.
    EXPECT_TRUE(log->Contains("hasCollectionHistory=True hasEnoughRetries=True hasEnoughRetriesForGuaranteedAD=False "
                              "failedAtSameSpot=True shouldAdaptDifficultyAfterFirstFailure=False"))
        << "flags line";
    EXPECT_TRUE(log->Contains("[LevelView::SpawnCollectables] Supercharging wisp id=n02 charge=1.1 limit=1.1"));
    EXPECT_TRUE(log->Contains("[LevelView::SpawnCollectables] Supercharging wisp id=n01 charge=1.1 limit=1.1"));
    for (const char* id : {"n01", "n02"}) {
        CollectableWisp* w = Collectable(id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->superCharge);
        EXPECT_FLOAT_EQ(w->LightRecharge, 1.1f);
        EXPECT_FLOAT_EQ(w->superChargeLimit, 1.1f);
    }
    EXPECT_FALSE(Collectable("n03")->superCharge);

    // The supercharged wisp lifts the reserve above full.
    StartByTouch();
    // The reserve is nearly full when n01 brings another 1.1, so the result must stop at the limit
    // of 1.1 and not near 2.1. The tolerance leaves room for light spent meanwhile.
    CollectByTeleport("n01");
    EXPECT_NEAR(light->lightValue(), 1.1f, 0.01f);

    // A failure with nothing collected keeps the last wisp reached.
    light->RemoveLightValue(10);
    Frames(2);
    // FailAndReload leaves no gap for this step, so its parts are written out here. The history
    // holds n01 by now and has to be emptied between the failure and the reload for n02 to stay
    // remembered.
    Get<Game>().standardWispsCollectedHistory.clear();
    // The fresh copy may well sit at the old one's address: tell them apart by their ids.
    const uint64_t old = level->GetObject().InstanceId();
    ASSERT_TRUE(RunUntil([&] {
        auto* v = engine->FindObjectOfType<LevelView>();
        return v && v->GetObject().InstanceId() != old;
    }));
    WaitForLevel();
    EXPECT_EQ(Get<Game>().lastWispReachedId, "n02");
}

TEST_F(LevelSceneTest, SuperchargeRulesFollowRetriesHistoryAndSettings) {
    LoadTestLevel();
    // The mediator is asked directly, so the cases need no reload between them. The static_cast is
    // unchecked and relies on the level view being paired with a LevelMediator.
    auto* mediator = static_cast<LevelMediator*>(Context().MediatorOf(*level));
    ASSERT_NE(mediator, nullptr);
    Game& game = Get<Game>();
    auto& ad = Get<Configuration>().adaptiveDifficulty;
    struct Case {
        const char* name;
        int retries;
        std::vector<std::string> history;
        std::optional<std::string> lastReached;
        int minimumRetries;
        // Wisp id to charge, expected as both amount and limit; empty means no supercharge. The
        // values fit 1 + 0.05 per retry, capped at 1.2: 2 retries give 1.1, 3 give 1.15, and 10
        // and 30 both give 1.2. A wisp listed twice in the history, like n06, yields one entry.
        std::map<std::string, float> expected;
    } cases[] = {
        {"first failure", 1, {"n01", "n02"}, std::nullopt, 2, {}},
        {"second failure elsewhere", 2, {"n01", "n02"}, "n01", 2, {}},
        {"second failure at the same wisp", 2, {"n01", "n02", "n03"}, "n03", 2, {{"n03", 1.1f}, {"n02", 1.1f}}},
        {"one wisp only", 3, {"n04"}, "n04", 2, {{"n04", 1.15f}}},
        {"guaranteed after ten", 10, {"n01", "n05"}, std::nullopt, 2, {{"n05", 1.2f}, {"n01", 1.2f}}},
        {"capped at the maximum", 30, {"n01", "n05"}, std::nullopt, 2, {{"n05", 1.2f}, {"n01", 1.2f}}},
        {"no history", 12, {}, "n01", 2, {}},
        {"adapts after the first failure", 1, {"n06", "n06"}, std::nullopt, 1, {{"n06", 1.05f}}},
    };
    // Game and configuration are shared by all the cases, so each one sets all four inputs and
    // nothing carries over from the case before.
    for (const Case& c : cases) {
        game.amountLevelRetries = c.retries;
        game.standardWispsCollectedHistory = c.history;
        game.lastWispReachedId = c.lastReached;
        ad.minimumAmountRetries = c.minimumRetries;
        auto map = mediator->GetSuperchargeData();
        // The loop below looks up only the expected ids; comparing sizes first is what catches a
        // wisp supercharged by mistake.
        ASSERT_EQ(map.size(), c.expected.size()) << c.name;
        for (auto& [id, charge] : c.expected) {
            // Checked before map[id], which would insert an empty entry for a missing id.
            ASSERT_TRUE(map.count(id)) << c.name << " " << id;
            EXPECT_NEAR(map[id].amount, charge, 1e-5) << c.name;
            EXPECT_NEAR(map[id].limit, charge, 1e-5) << c.name;
            EXPECT_EQ(map[id].id, id);
        }
    }
    // The last case left the minimum at 1. With 20 retries and a history, help would be
    // guaranteed, so only the switch turned off can explain the empty result.
    ad.minimumAmountRetries = 2;
    ad.useAdaptiveDifficulty = false;
    game.amountLevelRetries = 20;
    game.standardWispsCollectedHistory = {"n01"};
    EXPECT_TRUE(mediator->GetSuperchargeData().empty());
}

TEST_F(LevelSceneTest, ExplorerLightNeverRunsOutByItselfButTakenLightStillEndsTheAttempt) {
    // Set before loading, because the drain rate is already fixed when the level is up.
    Get<Game>().explorerMode = true;
    LoadTestLevel();
    // The bounds enclose 1 divided by the largest float, about 2.94e-39. That is above zero but
    // far too small to change a reserve of 1.0 when subtracted, which is why the value stays
    // exactly full.
    EXPECT_LT(light->lightDeduction, 3e-39f);
    EXPECT_GT(light->lightDeduction, 2.8e-39f);
    StartByTouch();
    PlaceGuide({0, 2, 0});
    Frames(1500); // 30 s, twice a default light
    EXPECT_FLOAT_EQ(light->lightValue(), 1.0f);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
    EXPECT_EQ(Count(EventId::LEVEL_FADE_OUT), 0);
    // The first 0.6 leaves 0.4 and the attempt goes on; the second takes more than is left and
    // ends it.
    light->RemoveLightValue(0.6f);
    Frames(5);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
    light->RemoveLightValue(0.6f);
    Frames(5);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 1);
}

TEST_F(LevelSceneTest, IntroVoiceOverOnlyForTheFirstLevelOfEachWorld) {
    struct Case {
        const char* level;
        AudioId audioId;
    } cases[] = {{"w01_01", AudioId::VoiceOverIntroWorld1},
                 {"w02_01", AudioId::VoiceOverIntroWorld2},
                 {"w03_01", AudioId::VoiceOverIntroWorld3},
                 {"w04_01", AudioId::VoiceOverIntroWorld4},
                 {"w01_02", AudioId::None},
                 {"credits", AudioId::None},
                 {"", AudioId::None}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelMediator::GetLevelIntroVoiceOverAudioId(c.level), c.audioId) << c.level;
}

TEST_F(LevelSceneTest, FunnelStepsCountTheLevelsPositionInItsWorld) {
    // The index counts from zero and must be set before loading, since the first step is sent
    // during the load. Index 6 is position 07, giving step 70 for loaded and 71 for started.
    Get<UserState>().currentLevel->index = 6;
    LoadTestLevel();
    StartByTouch();
    EXPECT_EQ(funnel, (std::vector<std::string>{"LevelLoaded07/70", "LevelStart07/71"}));
}

TEST_F(LevelSceneTest, AFailureAfterTheFlowerResumesThereWithoutTheIntroAndTheCameraOnTheGuide) {
    LoadTestLevel();
    // A fresh attempt: the camera sits ahead of the guide, which hangs 3 units above the start.
    auto* camera = engine->FindObjectOfType<CameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(level->cameraController.Get(), camera);
    StartByTouch();
    // Fly through the flower's zone (gathering the wisps on the way), then the light runs out.
    for (int i = 0; i < 2000 && guide->GetTransform().Position().x < 62; ++i) {
        // Pressing below a height of 3 and letting go above it keeps the guide near that height.
        // The loop gives up after 2000 frames (40 s), and the log check below then shows whether
        // the flower was reached.
        Input::InjectPointer(guide->GetTransform().Position().y < 3.0f, {50, 50});
        Frames(1);
    }
    Input::InjectPointer(false, {50, 50});
    ASSERT_TRUE(log->Contains("[RespawnSpotMediator] Set respawn spot to id=r01"));
    EXPECT_EQ(Get<Game>().lastRespawnSpotId, "r01");
    // Emptied so that the checks below see only lines written by the failure and the reload.
    log->Clear();
    FailAndReload();

    EXPECT_TRUE(log->Contains("[LevelView::SetGuideToStartPosition] Setting guide start position to id=r01"));
    RespawnSpotView* flower = nullptr;
    for (auto* spot : engine->FindObjectsOfType<RespawnSpotView>())
        if (spot->id == "r01") flower = spot;
    ASSERT_NE(flower, nullptr);
    const Vec3 at = flower->GetTransform().Position();
    const Vec3 g = guide->GetTransform().Position();
    EXPECT_NEAR(g.x, at.x, 1e-4);
    EXPECT_GT(g.y, at.y + 0.5f); // gliding down from 3 above the flower
    EXPECT_LE(g.y, at.y + 3.0f);
    EXPECT_FALSE(log->Contains("Prevented spawning")); // nothing special was collected
    // The wisps gathered on the way are not carried over: the swarm is back to its single starting
    // wisp.
    ASSERT_EQ(swarm->wisps.size(), 1u);
    // The camera starts on the guide's new place, ahead of it.
    camera = engine->FindObjectOfType<CameraController>();
    EXPECT_NEAR(camera->GetTransform().Position().x, g.x + 5, 0.5f);
}

TEST_F(LevelSceneTest, TheLevelEndFliesTheGuideIntoTheGoalAndFinishesTheLevel) {
    int reached = 0, finished = 0;
    // The fixture does not record these two events, so the test counts them itself.
    Context().AddListener(EventId::LEVEL_END_REACHED, [&](const GameEvent&) { ++reached; });
    Context().AddListener(EventId::LEVEL_FINISHED, [&](const GameEvent&) { ++finished; });
    LoadTestLevel();
    StartByTouch();
    PlaceGuide({96, 2, 0});
    // PlaceGuide leaves the guide paused and off the simulation; both must be undone for it to fly
    // on to the level end.
    guide->Pause = false;
    guide->Body()->SetSimulated(true);
    for (int i = 0; i < 200 && reached == 0; ++i) {
        Input::InjectPointer(guide->GetTransform().Position().y < 2.0f, {50, 50});
        Frames(1);
    }
    ASSERT_EQ(reached, 1);
    Frames(2);
    // Reaching the end hands the guide to the automatic flight, and the cast gives null for any
    // other strategy. The drain is off by then, so the light cannot run out before the goal.
    EXPECT_NE(dynamic_cast<AutoFlyToFinish*>(guide->GuideMovementStrategy.get()), nullptr);
    EXPECT_FALSE(light->deductLight);
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }, 400));
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
}

} // namespace
} // namespace lw::test
