// Collection and the swarm in the running game: a resting wisp gathered in the first step the guide is within
// its radius, the swarm growing and following, the light watch (flicker, low-light warning, light out with the
// grace for a wisp being pulled in), and special wisps saved at once and kept away afterwards.

#include <gtest/gtest.h>

#include "engine/core/Allocations.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/EllipseMovementModifier.h"
#include "game/gameplay/FollowGuideModifier.h"
#include "game/gameplay/ShapeTestModifier.h"
#include "game/gameplay/SpecialWisp.h"
#include "game/gameplay/SwarmMediator.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/gameplay/WaitForGuide.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

class SwarmCollectionTest : public LevelSceneFixture {
protected:
    void StartLevel() {
        LoadTestLevel();
        StartByTouch();
    }
    SwarmMediator& Mediator() { return *static_cast<SwarmMediator*>(Context().MediatorOf(*swarm)); }
    /// Steps until pred holds; the number of steps taken, or -1.
    int StepsUntil(const std::function<bool()>& pred, int max) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return i;
            Frames(1);
        }
        return pred() ? max : -1;
    }
};

TEST_F(SwarmCollectionTest, RestingWispIsGatheredInTheFirstStepTheGuideIsWithinFourAndRefillsTheLight) {
    StartLevel();
    light->RemoveLightValue(0.6f);
    std::vector<float> recharges;
    light->onLightRecharge.Subscribe([&](float v) { recharges.push_back(v); });
    CollectableWisp* wisp = Collectable("n01");
    ASSERT_NE(wisp, nullptr);
    Object& o = wisp->GetObject();
    const Vec3 at = o.GetTransform().Position();

    // The guide creeps towards the wisp; each step's steering sees the positions left by the step before.
    float x = at.x - 6.5f;
    float distanceBefore = 99;
    bool collectedEarly = false;
    for (int step = 0; step < 300 && Collectable("n01"); ++step) {
        PlaceGuide({x, at.y, at.z});
        distanceBefore = Vec3::Distance(guide->GetTransform().Position(), at);
        const bool wasInside = distanceBefore < 4.0f;
        Frames(1);
        if (Collectable("n01") && wasInside) collectedEarly = true; // it waited a step too long
        if (!Collectable("n01")) {
            EXPECT_LT(distanceBefore, 4.0f);
            EXPECT_GT(distanceBefore, 4.0f - 0.021f); // the first step inside
        }
        x += 0.02f;
    }
    EXPECT_FALSE(collectedEarly);
    ASSERT_EQ(Collectable("n01"), nullptr);
    EXPECT_TRUE(
        log->Contains("[CollectableWisp::DoDistanceActivationCheck] Guide is in range, activating wisp with id=n01"));
    EXPECT_TRUE(log->Contains("[SwarmMediator::OnCollectWisp] Collected type=Standard id=n01"));
    EXPECT_FALSE(log->Contains("Prepare to collect wisp")); // at rest: no approach, gathered at once
    EXPECT_EQ(recharges, std::vector<float>{1.0f});
    EXPECT_NEAR(light->lightValue(), 1.0f, 0.02f / 14);
    EXPECT_EQ(Count(EventId::LEVEL_FADE_OUT_CANCEL), 1);

    // It joined the swarm: a swarm wisp under the swarm, following the started guide with the wobble.
    ASSERT_EQ(swarm->wisps.size(), 2u);
    EXPECT_EQ(swarm->wisps[1].Get(), &o);
    EXPECT_EQ(o.GetTransform().Parent(), &swarm->GetTransform());
    EXPECT_NE(o.GetComponent<SwarmWisp>(), nullptr);
    Frames(2);
    auto& modifiers = o.GetComponent<WispStearingBehaviour>()->Modifiers();
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_NE(dynamic_cast<FollowGuideModifier*>(modifiers[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<EllipseMovementModifier*>(modifiers[1].get()), nullptr);
    // The first wisp joined before the start and keeps the ring.
    auto& first = swarm->wisps[0]->GetComponent<WispStearingBehaviour>()->Modifiers();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(dynamic_cast<ShapeTestModifier*>(first[1].get()), nullptr);
    EXPECT_EQ(Get<Game>().standardWispsCollectedHistory, std::vector<std::string>{"n01"});
    EXPECT_EQ(Get<Game>().lastWispTypeCollected, CollectedWispType::Standard);

    // As a swarm wisp its own light is off and, 0.2 s later, its centre sprite too; the glow stays.
    auto* joined = o.GetComponent<SwarmWisp>();
    EXPECT_FALSE(joined->LightRenderer->Enabled());
    auto* center = o.GetTransform().Find("Center")->GetObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(center, nullptr);
    EXPECT_TRUE(center->Enabled());
    Frames(10);
    EXPECT_FALSE(center->Enabled());
    EXPECT_TRUE(o.GetTransform().Find("Glow")->GetObject().GetComponent<SpriteRenderer>()->Enabled());
}

TEST_F(SwarmCollectionTest, WaitingWispsShowTheirLightAtEightTenths) {
    StartLevel();
    for (CollectableWisp* w : engine->FindObjectsOfType<CollectableWisp>()) {
        EXPECT_FLOAT_EQ(w->LightStrength(), CollectableWisp::VISUAL_LIGHT_STRENGTH) << w->id;
        ASSERT_NE(w->LightRenderer.Get(), nullptr) << w->id;
        EXPECT_FLOAT_EQ(w->LightRenderer->GetMaterial()->GetFloat("_LightStrength"), 0.8f) << w->id;
        EXPECT_TRUE(w->LightRenderer->Enabled());
    }
}

TEST_F(SwarmCollectionTest, FlyingTheLevelGathersEveryWispOnTheLineAndTheSwarmKeepsUp) {
    StartLevel();
    // A simple pilot: hold below the line, let go above it.
    int steps = 0;
    while (guide->GetTransform().Position().x < 90 && steps < 2500) {
        Input::InjectPointer(guide->GetTransform().Position().y < 3.0f, {50, 50});
        Frames(1);

        ++steps;
    }
    EXPECT_LT(steps, 2500);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
    for (const char* id : {"n01", "n02", "n03", "n04", "n05", "n06"})
        EXPECT_EQ(Collectable(id), nullptr) << id;
    EXPECT_EQ(swarm->wisps.size(), 7u);
    EXPECT_EQ(Get<Game>().standardWispsCollectedHistory.size(), 6u);
    // The special wisps lie off the line.
    EXPECT_EQ(engine->FindObjectsOfType<SpecialWisp>().size(), 3u);
    const Vec3 g = guide->GetTransform().Position();
    for (auto& w : swarm->wisps)
        EXPECT_LT(Vec3::Distance(w->GetTransform().Position(), g), 3.0f) << w->Name();
}

TEST_F(SwarmCollectionTest, WakingAndGatheringWispsAllocatesNothingAfterLoad) {
    ASSERT_TRUE(Allocations::Counted());
    if (!BlockPool::RECYCLES) GTEST_SKIP() << "the sanitizer build sends every small allocation to the heap";
    StartLevel();
    // Only the game's own frames are counted; the log capture (which keeps every line) is off meanwhile, and the
    // fixture's event record has room.
    Log::RemoveSink(log);
    events.reserve(events.size() + 256);
    funnel.reserve(funnel.size() + 16);
    uint64_t allocations = 0;
    int allocatingFrames = 0;
    int steps = 0;
    while (guide->GetTransform().Position().x < 90 && steps < 2500) {
        Input::InjectPointer(guide->GetTransform().Position().y < 3.0f, {50, 50});
        const uint64_t before = Allocations::Count();
        engine->Frame(STEP);
        const uint64_t made = Allocations::Count() - before;
        allocations += made;
        allocatingFrames += made > 0;
        ++steps;
    }
    Log::AddSink(log);
    // Every wisp on the line woke, was pulled in and joined the swarm on the way.
    ASSERT_EQ(swarm->wisps.size(), 7u);
    EXPECT_EQ(allocations, 0u) << allocatingFrames << " of " << steps << " steps allocated";
}

TEST_F(SwarmCollectionTest, LowLightFlickersWarnsOnceWithTheSecondsLeftAndAGatheredWispRearms) {
    StartLevel();
    PlaceGuide({0, 2, 0});
    ASSERT_GT(StepsUntil([&] { return light->lightValue() < 0.26f; }, 1000), 0);
    EXPECT_FALSE(guide->shouldFlicker);
    Frames(10);
    EXPECT_TRUE(guide->shouldFlicker);
    EXPECT_EQ(Count(EventId::LEVEL_FADE_OUT), 0);
    ASSERT_GT(StepsUntil([&] { return Count(EventId::LEVEL_FADE_OUT) == 1; }, 1000), 0);
    ASSERT_EQ(fadeOutSeconds.size(), 1u);
    EXPECT_LE(fadeOutSeconds[0], 2.1f);
    EXPECT_GT(fadeOutSeconds[0], 2.0f);
    Frames(20);
    EXPECT_EQ(Count(EventId::LEVEL_FADE_OUT), 1);
    // The swarm's wisps dim with the light.
    auto* first = swarm->wisps[0]->GetComponent<SwarmWisp>();
    const Color dim = first->CenterColor();
    EXPECT_LT(dim.r, 0.3f);
    EXPECT_GT(dim.r, 0.1f);

    CollectByTeleport("n01");
    EXPECT_EQ(Count(EventId::LEVEL_FADE_OUT_CANCEL), 1);
    EXPECT_TRUE(swarm->ShouldNotifyLow());
    Frames(1);
    EXPECT_FALSE(guide->shouldFlicker);
    EXPECT_NEAR(first->CenterColor().r, 1.0f, 0.01f);
    ASSERT_GT(StepsUntil([&] { return Count(EventId::LEVEL_FADE_OUT) == 2; }, 1000), 0);
}

TEST_F(SwarmCollectionTest, LightOutFailsTheLevelOnceInThatFrame) {
    StartLevel();
    PlaceGuide({0, 2, 0});
    light->RemoveLightValue(light->lightValue() - 0.001f);
    const int steps = StepsUntil([&] { return Count(EventId::LEVEL_FAILED) > 0; }, 100);
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, 2); // 0.001 of a 14 s light
    EXPECT_FALSE(light->deductLight);
    EXPECT_TRUE(swarm->IsStopped());
    Frames(120); // the reload behind the cover
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 1);
    EXPECT_EQ(Get<Game>().amountLevelRetries, 1);
}

TEST_F(SwarmCollectionTest, AWispBeingPulledInGetsEightTenthsOfASecond) {
    StartLevel();
    PlaceGuide({0, 2, 0});
    CollectableWisp* wisp = Collectable("n01");
    swarm->PrepareCollectWisp(*wisp);
    EXPECT_TRUE(
        log->Contains("[SwarmMediator::HandlePrepareToCollectWisp] Prepare to collect wisp _delayEndGameCounter=0"));
    EXPECT_EQ(Mediator().DelayEndGameCounter(), 1);
    Frames(5);
    light->RemoveLightValue(10);
    const int steps = StepsUntil([&] { return Count(EventId::LEVEL_FAILED) > 0; }, 100);
    // The counter falls back to zero 0.8 s after the approach; the next light-out report ends the attempt.
    EXPECT_GE(steps, 33);
    EXPECT_LE(steps, 37);
    Frames(120);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 1);
}

TEST_F(SwarmCollectionTest, APulledInWispThatArrivesInTimeSavesTheAttempt) {
    StartLevel();
    CollectableWisp* wisp = Collectable("n01");
    const Vec3 at = wisp->GetTransform().Position();
    PlaceGuide(at + Vec3{-5, 0, 0}); // wakes it, outside its radius
    auto waiting = [&] {
        auto* steering = wisp->GetComponent<WispStearingBehaviour>();
        return steering && !steering->Modifiers().empty();
    };
    ASSERT_GT(StepsUntil(waiting, 100), 0);
    int ranOut = 0;
    light->onLightRanOut.Subscribe([&] { ++ranOut; });
    light->RemoveLightValue(light->lightValue() - 0.002f); // out within two steps
    // Drifting away fast, it is pulled back in rather than gathered at once.
    wisp->GetComponent<Rigidbody2D>()->SetVelocity({1.5f, 0.6f});
    PlaceGuide(at + Vec3{-3.5f, 0, 0});
    const int steps = StepsUntil([&] { return Collectable("n01") == nullptr; }, 40);
    ASSERT_GT(steps, 0);
    EXPECT_GT(ranOut, 0); // the light was out before it arrived
    EXPECT_EQ(log->Count("Prepare to collect wisp"), 1u);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
    Frames(100);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
    EXPECT_NEAR(light->lightValue(), 1.0f - 2.0f / 14, 0.01f); // refilled, then two seconds of drain
    EXPECT_TRUE(Mediator().CancelEndGame());
}

TEST_F(SwarmCollectionTest, SpecialWispIsSavedAtOnceAndNeverSpawnedAgain) {
    StartLevel();
    const int savesBefore = Count(EventId::SAVE_USER_STATE); // the level start saves too
    CollectByTeleport("s01");
    // Saved in the step it was gathered, before anything else could happen.
    EXPECT_EQ(Count(EventId::SAVE_USER_STATE), savesBefore + 1);
    EXPECT_EQ(Count(EventId::LEVEL_PROGRESS_UPDATED), 1);
    EXPECT_TRUE(log->Contains("[SwarmMediator::OnCollectWisp] Collected type=Special id=s01"));
    EXPECT_EQ(Get<UserState>().progress.GetLevel("w01_01").specialWispsCollected, std::vector<std::string>{"s01"});
    EXPECT_NE(PreferenceStore::Default().GetString("KVS_user_state").find("s01"), std::string::npos);
    EXPECT_TRUE(Get<Game>().standardWispsCollectedHistory.empty());
    EXPECT_EQ(achievements->unlocked, std::vector<std::string>{SwarmMediator::COLLECTION_ACHIEVEMENT_IDS[0]});

    FailAndReload();
    EXPECT_TRUE(log->Contains("[LevelView::SpawnCollectables] Prevented spawning for spot id=s01"));
    EXPECT_EQ(Collectable("s01"), nullptr);
    EXPECT_EQ(engine->FindObjectsOfType<SpecialWisp>().size(), 2u);
    EXPECT_EQ(engine->FindObjectsOfType<CollectableWisp>().size(), 8u);

    // A duplicate report changes nothing; an empty id is ignored.
    log->Clear();
    const int savesAfterReload = Count(EventId::SAVE_USER_STATE);
    swarm->onCollectWisp.Raise(CollectedWispType::Special, "s01");
    EXPECT_TRUE(
        log->Contains(LogLevel::Warning, "[SwarmMediator::OnCollectWisp] Duplicated collected type=Special id=s01"));
    swarm->onCollectWisp.Raise(CollectedWispType::Standard, "");
    EXPECT_TRUE(log->Contains("[SwarmMediator::OnCollectWisp] Collected type=Standard with empty id"));
    EXPECT_TRUE(Get<Game>().standardWispsCollectedHistory.empty());
    EXPECT_EQ(achievements->unlocked.size(), 1u);
    EXPECT_EQ(Count(EventId::SAVE_USER_STATE), savesAfterReload);

    // Without a current level there is nowhere to keep a special wisp: nothing is stored under an empty id.
    Get<UserState>().currentLevel.reset();
    swarm->onCollectWisp.Raise(CollectedWispType::Special, "s03");
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[SwarmMediator::OnCollectWisp] No current level to record"));
    EXPECT_EQ(Get<UserState>().progress.FindLevel(""), nullptr);
    EXPECT_EQ(Count(EventId::SAVE_USER_STATE), savesAfterReload);
}

TEST_F(SwarmCollectionTest, EachRecordedSpecialWispRequestsTheHighestTierReached) {
    struct Case {
        int total;
        int tier; // -1: none
    } cases[] = {{0, -1}, {1, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {99, 2}, {100, 3}, {250, 3}};
    for (const Case& c : cases) {
        const char* id = SwarmMediator::CollectionAchievementFor(c.total);
        if (c.tier < 0)
            EXPECT_EQ(id, nullptr) << c.total;
        else
            EXPECT_STREQ(id, SwarmMediator::COLLECTION_ACHIEVEMENT_IDS[c.tier]) << c.total;
    }
    // The total counts the special wisps of every level.
    auto& progress = Get<UserState>().progress;
    progress.GetLevel("w01_02").specialWispsCollected = {"s01", "s02", "s03"};
    progress.GetLevel("w01_03").specialWispsCollected = {"s01"};
    StartLevel();
    CollectByTeleport("s02");
    EXPECT_EQ(achievements->unlocked, std::vector<std::string>{SwarmMediator::COLLECTION_ACHIEVEMENT_IDS[1]});
}

} // namespace
} // namespace lw::test
