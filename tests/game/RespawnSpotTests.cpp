// Respawn flowers in the running game: passing one makes it the respawn point; when the light runs out the
// level is reloaded and the attempt starts at the last flower passed, which ignores the guide starting inside
// it and dissolves on the first touch; the earlier flower is closed again and takes the guide.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/gameplay/LevelEndMediator.h"
#include "game/gameplay/LevelEndView.h"
#include "game/gameplay/RespawnFlowerController.h"
#include "game/gameplay/RespawnSpotMediator.h"
#include "game/gameplay/RespawnSpotView.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

class RespawnSceneTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        Get<UserState>().currentLevel->path = "FlowerLevel";
    }
    void LoadFlowerLevel() { LoadTestLevel("FlowerLevel"); }
    void WaitForFlowerLevel() { WaitForLevel("FlowerLevel"); }
    /// Empties the reserve and runs until the level has been reloaded.
    void FailAndReloadFlowerLevel() {
        light->RemoveLightValue(10);
        Frames(2, STEP);
        ASSERT_EQ(Count(EventId::LEVEL_FAILED), 1);
        const uint64_t old = level->GetObject().InstanceId();
        ASSERT_TRUE(RunUntil([&] {
            auto* v = engine->FindObjectOfType<LevelView>();
            return v && v->GetObject().InstanceId() != old;
        }));
        WaitForFlowerLevel();
    }
    RespawnSpotView* Spot(const std::string& id) {
        for (auto* v : engine->FindObjectsOfType<RespawnSpotView>())
            if (v->id == id) return v;
        return nullptr;
    }
    std::string Clip(const std::string& id) { return Spot(id)->respawnFlower->CurrentAnimation(); }
    bool Accepts(const std::string& id) {
        return static_cast<RespawnSpotMediator*>(Context().MediatorOf(*Spot(id)))->acceptTriggerInput();
    }
    /// Puts the flying guide into the flower's zone.
    void FlyThrough(const std::string& id) {
        const Vec3 p = Spot(id)->GetTransform().Position();
        guide->GetTransform().SetPosition({p.x, p.y + 3, 0});
        Frames(2);
    }
    int SetLines() const { return static_cast<int>(log->Count("[RespawnSpotMediator] Set respawn spot to id=")); }
    const std::optional<std::string>& RespawnPoint() { return Get<Game>().lastRespawnSpotId; }
};

TEST_F(RespawnSceneTest, ReloadStartsAtTheLastFlowerWhichIgnoresTheGuideAndDissolvesOnTheFirstTouch) {
    LoadFlowerLevel();
    ASSERT_NE(Spot("r01"), nullptr);
    ASSERT_NE(Spot("r02"), nullptr);
    EXPECT_EQ(Clip("r01"), "closed");
    EXPECT_TRUE(Accepts("r01"));
    StartByTouch();

    FlyThrough("r01");
    EXPECT_TRUE(log->Contains("[RespawnSpotMediator] Set respawn spot to id=r01"));
    EXPECT_EQ(Clip("r01"), "open");
    FlyThrough("r02");
    EXPECT_TRUE(log->Contains("[RespawnSpotMediator] Set respawn spot to id=r02"));
    EXPECT_EQ(SetLines(), 2);
    EXPECT_EQ(RespawnPoint(), std::optional<std::string>("r02"));
    Frames(100);
    EXPECT_EQ(Clip("r01"), "open_idle"); // the earlier flower keeps looping its activate clip
    EXPECT_EQ(Clip("r02"), "open_idle");

    FailAndReloadFlowerLevel();
    const Vec3 flower = Spot("r02")->GetTransform().Position();
    EXPECT_FLOAT_EQ(guide->GetTransform().Position().x, flower.x);
    EXPECT_FALSE(Accepts("r02"));
    EXPECT_TRUE(Accepts("r01"));
    EXPECT_EQ(Clip("r02"), "respawn");
    EXPECT_EQ(Clip("r01"), "closed");

    // The guide hangs inside the flower's zone and starts from there: the flower does not take it again.
    StartByTouch();
    Frames(10);
    EXPECT_EQ(SetLines(), 2);
    EXPECT_EQ(Clip("r02"), "dissolve");
    EXPECT_EQ(Clip("r01"), "closed");
    EXPECT_EQ(RespawnPoint(), std::optional<std::string>("r02"));

    // The reloaded first flower is closed and takes the guide again.
    FlyThrough("r01");
    EXPECT_EQ(SetLines(), 3);
    EXPECT_EQ(RespawnPoint(), std::optional<std::string>("r01"));
    EXPECT_EQ(Clip("r01"), "open");
    EXPECT_EQ(Clip("r02"), "dissolve");
}

TEST_F(RespawnSceneTest, FirstAttemptStartsAtTheLevelStartAndTouchDissolvesNothing) {
    LoadFlowerLevel();
    EXPECT_EQ(RespawnPoint(), std::nullopt);
    EXPECT_FLOAT_EQ(guide->GetTransform().Position().x, 0);
    StartByTouch();
    Frames(5);
    EXPECT_EQ(Clip("r01"), "closed");
    EXPECT_EQ(Clip("r02"), "closed");
    EXPECT_EQ(SetLines(), 0);
}

} // namespace
} // namespace lw::test
