// Respawn flowers: passing one makes it the respawn point; the attempt after a reload starts at the last one,
// which ignores the guide starting inside it and dissolves when the attempt starts.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameContext.h"
#include "game/gameplay/RespawnFlowerController.h"
#include "game/gameplay/RespawnSpotMediator.h"
#include "game/gameplay/RespawnSpotView.h"
#include "game/state/Game.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

class RespawnTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Scene& boot = NewScene("01_Init");
        Object& root = engine->CreateObject("Root", nullptr, &boot);
        ctx = std::make_unique<GameContext>(&root.AddComponent<RespawnSpotView>(), false);
        ctx->injector.BindSingleton<Game>();
        game = &ctx->injector.Get<Game>();
        ctx->mediationBinder.Bind<RespawnSpotView, RespawnSpotMediator>();
    }
    void TearDown() override {
        ctx.reset();
        AppFixture::TearDown();
    }

    Scene& LoadLevel() {
        Scene* s = engine->Scenes().LoadScene("RespawnRun", LoadSceneMode::Additive);
        EXPECT_NE(s, nullptr);
        level = s;
        return *s;
    }
    void ReloadLevel() {
        engine->Scenes().UnloadSceneAsync(*level);
        Frames(2);
        LoadLevel();
    }
    RespawnSpotView* Spot(const std::string& id) {
        for (auto* v : engine->FindObjectsOfType<RespawnSpotView>())
            if (v->id == id) return v;
        return nullptr;
    }
    static std::string Clip(RespawnSpotView* spot) { return spot->respawnFlower->CurrentAnimation(); }
    RespawnSpotMediator* MediatorOf(RespawnSpotView* spot) {
        return static_cast<RespawnSpotMediator*>(ctx->MediatorOf(*spot));
    }
    Object& Guide(Vec3 at, Vec2 velocity) {
        Object& o = engine->CreateObject("Guide", nullptr, level);
        o.SetTag("Guide");
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0);
        o.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        Frames(1);
        body.SetVelocity(velocity);
        return o;
    }
    int SetLines() const { return static_cast<int>(log->Count("[RespawnSpotMediator] Set respawn spot to id=")); }

    std::unique_ptr<GameContext> ctx;
    Game* game = nullptr;
    Scene* level = nullptr;
};

TEST_F(RespawnTest, ReloadStartsAtTheLastFlowerWhichIgnoresTheGuideAndDissolvesOnTheFirstTouch) {
    LoadLevel();
    ASSERT_NE(Spot("flowerA"), nullptr);
    ASSERT_NE(Spot("flowerB"), nullptr);
    EXPECT_EQ(Clip(Spot("flowerA")), "closed");
    EXPECT_TRUE(MediatorOf(Spot("flowerA"))->acceptTriggerInput());

    // Fly through A, then B.
    Object& guide = Guide({0, 0, 0}, {6, 0});
    Frames(180);
    EXPECT_TRUE(log->Contains("[RespawnSpotMediator] Set respawn spot to id=flowerA"));
    EXPECT_TRUE(log->Contains("[RespawnSpotMediator] Set respawn spot to id=flowerB"));
    EXPECT_EQ(SetLines(), 2);
    EXPECT_EQ(game->lastRespawnSpotId, std::optional<std::string>("flowerB"));
    // Both keep looping their activate sequence's last clip.
    EXPECT_EQ(Clip(Spot("flowerA")), "open_idle");
    EXPECT_EQ(Clip(Spot("flowerB")), "open_idle");

    // The light ran out: the level is reloaded and the attempt resumes at B, with the guide inside its trigger.
    engine->Destroy(guide);
    ReloadLevel();
    RespawnSpotView* b = Spot("flowerB");
    RespawnSpotView* a = Spot("flowerA");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(MediatorOf(b)->acceptTriggerInput());
    EXPECT_TRUE(MediatorOf(a)->acceptTriggerInput());
    b->PlayRespawnAnimation();
    Guide(b->GetTransform().Position(), {0, 0});
    Frames(30);
    EXPECT_EQ(SetLines(), 2);
    EXPECT_EQ(Clip(b), "respawn");
    EXPECT_EQ(Clip(a), "closed");

    ctx->Dispatch(EventId::LEVEL_STARTED);
    EXPECT_EQ(Clip(b), "dissolve");
    EXPECT_EQ(Clip(a), "closed");
    EXPECT_EQ(game->lastRespawnSpotId, std::optional<std::string>("flowerB"));

    // A was reloaded closed and takes the guide again.
    Guide(a->GetTransform().Position(), {0, 0});
    Frames(2);
    EXPECT_EQ(SetLines(), 3);
    EXPECT_EQ(game->lastRespawnSpotId, std::optional<std::string>("flowerA"));
    EXPECT_EQ(Clip(a), "open");
    EXPECT_EQ(Clip(b), "dissolve");
}

TEST_F(RespawnTest, LevelStartedWithoutAResumedSpotLeavesFlowersAlone) {
    game->lastRespawnSpotId.reset();
    LoadLevel();
    ctx->Dispatch(EventId::LEVEL_STARTED);
    EXPECT_EQ(Clip(Spot("flowerA")), "closed");
    EXPECT_EQ(Clip(Spot("flowerB")), "closed");
}

} // namespace
} // namespace lw
