// The level end in the running game: the guide flying in is announced, flown into the goal over three seconds
// with the camera and the light held (taps do nothing), and the level is announced finished with the guide
// exactly on the target. Anything else entering the zone only moves the swarm wisps' centres.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/LevelEndMediator.h"
#include "game/gameplay/LevelEndView.h"
#include "game/gameplay/RespawnSpotMediator.h"
#include "game/gameplay/RespawnSpotView.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/gameplay/WispParticles.h"
#include "game/world/CameraController.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

class LevelEndSceneTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        Get<UserState>().currentLevel->path = "FlowerLevel";
        for (EventId id : {EventId::LEVEL_END_REACHED, EventId::LEVEL_FINISHED})
            Context().AddListener(id, [this, id](const GameEvent&) {
                Seen s{id, Time::GameTime(), guide->GetTransform().Position(), light->lightValue()};
                seen.push_back(s);
            });
        LoadFlowerLevel();
        StartByTouch();
        end = engine->FindObjectOfType<LevelEndView>();
        camera = engine->FindObjectOfType<CameraController>();
        ASSERT_TRUE(end && camera && end->target);
        for (auto& line : log->Lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    void LoadFlowerLevel() { LoadTestLevel("FlowerLevel"); }
    void WaitForFlowerLevel() { WaitForLevel("FlowerLevel"); }
    /// Puts the swarm wisps' centres on another layer first, so the move back to the default one shows.
    void CentresOnLayer(int layer) {
        for (auto& w : swarm->wisps)
            if (auto* sw = w ? w->GetComponent<SwarmWisp>() : nullptr) sw->SetCenterLayer(layer);
    }
    int WispsOnLayer(int layer) {
        int n = 0;
        for (auto& w : swarm->wisps) {
            auto* particles = w ? w->GetComponentInChildren<WispParticles>(true) : nullptr;
            if (particles && particles->CenterParticleSystem && particles->CenterParticleSystem->Layer() == layer) ++n;
        }
        return n;
    }

    struct Seen {
        EventId id;
        double at;
        Vec3 guideAt;
        float light;
    };
    std::vector<Seen> seen;
    LevelEndView* end = nullptr;
    CameraController* camera = nullptr;
};

TEST_F(LevelEndSceneTest, GuideIsFlownOntoTheTargetAndTheLevelFinishesThreeSecondsLater) {
    CollectByTeleport("n01");
    ASSERT_GE(swarm->wisps.size(), 1u);
    const int swarmSize = static_cast<int>(swarm->wisps.size());
    CentresOnLayer(9);
    ASSERT_EQ(WispsOnLayer(9), swarmSize);

    // Back in the player's hands a little before the zone, entering at speed (3, 1).
    guide->Pause = false;
    guide->Body()->SetSimulated(true);
    guide->GetTransform().SetPosition({97.5f, 1, 0});
    guide->Body()->SetVelocity({3, 1});
    int steps = 0;
    while (seen.empty() && steps++ < 120)
        Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, EventId::LEVEL_END_REACHED);
    EXPECT_LT(seen[0].guideAt.x, 99.5f);
    EXPECT_EQ(end->guide(), guide);
    EXPECT_TRUE(guide->Body()->IsKinematic());
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FALSE(light->deductLight);
    EXPECT_EQ(WispsOnLayer(0), swarmSize);

    // Tapping during the flight changes nothing; the entry speed fades while the guide is blended in.
    const Vec3 cameraAt = camera->GetTransform().Position();
    const Vec3 entry = guide->GetTransform().Position();
    Input::InjectPointer(true, {50, 50});
    Frames(10);
    EXPECT_GT(guide->GetTransform().Position().x, entry.x);
    while (seen.size() < 2 && steps++ < 400)
        Frames(1);
    Input::InjectPointer(false, {50, 50});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].id, EventId::LEVEL_FINISHED);
    EXPECT_NEAR(seen[1].at - seen[0].at, 3.0, STEP + 1e-6);
    EXPECT_EQ(seen[1].guideAt, end->target->GetTransform().Position());
    EXPECT_EQ(seen[1].light, seen[0].light);
    EXPECT_EQ(camera->GetTransform().Position(), cameraAt);
    EXPECT_EQ(Count(EventId::LEVEL_FAILED), 0);
}

TEST_F(LevelEndSceneTest, SomethingElseInTheZoneOnlyMovesTheWispCentres) {
    CollectByTeleport("n01");
    CentresOnLayer(9);
    ASSERT_GE(WispsOnLayer(9), 1);
    Object& rock = engine->CreateObject("Rock", nullptr, level->GetObject().GetScene());
    rock.GetTransform().SetPosition({100, 4, 0});
    rock.AddComponent<Rigidbody2D>();
    rock.AddComponent<CircleCollider2D>().SetRadius(0.4f);
    Frames(30);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(end->guide(), nullptr);
    EXPECT_EQ(WispsOnLayer(9), 0);
    EXPECT_GE(WispsOnLayer(0), 1);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_TRUE(light->deductLight);
}

TEST_F(LevelEndSceneTest, CameraStartsAheadOfTheGuideAndKeepsItOnScreen) {
    EXPECT_EQ(camera->cameraCharacterOffset, CameraController::defaultCameraOffset);
    EXPECT_NEAR(camera->GetTransform().Position().x, guide->GetTransform().Position().x + 5, 0.1);
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().z, -10);

    // A held climb into the ceiling and a drop to the floor: after every frame the guide is inside the central
    // area (a frame that took it into the margin moved the camera with it at once).
    Camera& view = *camera->mainCamera;
    int inMargin = 0, longest = 0;
    float lowest = 1;
    for (int i = 0; i < 400; ++i) {
        Input::InjectPointer(i < 200, {50, 50});
        Frames(1);
        const Vec3 p = view.WorldToViewportPoint(guide->GetTransform().Position());
        const bool margin = p.x < 0.2f || p.x > 0.8f || p.y < 0.2f || p.y > 0.8f;
        inMargin = margin ? inMargin + 1 : 0;
        lowest = std::min(lowest, p.y);
        longest = std::max(longest, inMargin);
    }
    EXPECT_LT(lowest, 0.22f); // the drop does reach the edge of the central area
    EXPECT_EQ(longest, 0);
    EXPECT_GT(guide->GetTransform().Position().x, 10);
}

} // namespace
} // namespace lw::test
