// The level end: the guide flying in is announced, flown into the goal over three seconds with the light
// and the camera held, and the level is announced finished with the guide exactly on the target.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameContext.h"
#include "game/gameplay/IGuideMovement.h"
#include "game/gameplay/LevelEndMediator.h"
#include "game/gameplay/LevelEndView.h"
#include "game/world/CameraController.h"
#include "game/world/LightController.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Keeps whatever velocity the body has: the guide coasting before it reaches the end.
class Coast final : public IGuideMovement {
public:
    void DoPhysicsStep(Rigidbody2D&, bool) override {}
};

// The guide as far as the level end sees it: a tagged body that applies its movement kind every physics
// step with the pointer state (held throughout, to show that taps do nothing during the flight).
class FlyingGuide final : public Component {
    LW_COMPONENT(FlyingGuide)
public:
    std::shared_ptr<IGuideMovement> movement = std::make_shared<Coast>();
    bool pressed = true;
    void FixedUpdate() override { movement->DoPhysicsStep(*GetComponent<Rigidbody2D>(), pressed); }
};
LW_REGISTER_COMPONENT(FlyingGuide);

class LevelEndTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Scene& boot = NewScene("01_Init");
        root = &engine->CreateObject("Root", nullptr, &boot).AddComponent<FlyingGuide>();
        ctx = std::make_unique<GameContext>(root, false);
        ctx->mediationBinder.Bind<LevelEndView, LevelEndMediator>();
        for (EventId id : {EventId::LEVEL_END_REACHED, EventId::LEVEL_FINISHED})
            ctx->AddListener(id, [this, id](const GameEvent&) { events.push_back({id, Time::GameTime()}); });
        LevelEndView::Links().setGuideMovement = [](Object& guide, std::shared_ptr<IGuideMovement> m) {
            guide.GetComponent<FlyingGuide>()->movement = std::move(m);
        };
        LevelEndView::Links().setSwarmWispCenterLayer = [this](int layer) { swappedLayers.push_back(layer); };

        Scene& level = NewScene("w01_01");
        light = &engine->CreateObject("Light", nullptr, &level).AddComponent<LightController>();
        light->AddLightValue(1);
        light->StartLightUpdate();
        cameraController = &engine->CreateObject("Camera", nullptr, &level).AddComponent<CameraController>();

        Object& targetObject = engine->CreateObject("Target", nullptr, &level);
        targetObject.GetTransform().SetPosition(TARGET);
        // Placed where the level puts it from its first physics step on.
        Object& endPlace = engine->CreateObject("EndPlace", nullptr, &level);
        endPlace.GetTransform().SetPosition({3, 0, 0});
        Object* end = engine->Instantiate("Prefabs/Level/LevelEnd", &endPlace.GetTransform());
        EXPECT_NE(end, nullptr);
        view = end->GetComponent<LevelEndView>();
        view->target = &targetObject;
    }
    void TearDown() override {
        LevelEndView::Links() = {};
        ctx.reset();
        AppFixture::TearDown();
    }

    Object& Flyer(const char* name, const char* tag, Vec2 velocity) {
        Object& o = engine->CreateObject(name, nullptr, engine->Scenes().LoadedScenes().back());
        o.SetTag(tag);
        auto& body = o.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0);
        o.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        o.AddComponent<FlyingGuide>();
        Frames(1);
        body.SetVelocity(velocity);
        return o;
    }
    bool RunFramesUntil(EventId id, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            for (auto& e : events)
                if (e.id == id) return true;
            Frames(1);
        }
        return false;
    }

    static constexpr Vec3 TARGET{6, 1.5f, 0};
    struct Seen {
        EventId id;
        double at;
    };
    std::vector<Seen> events;
    std::vector<int> swappedLayers;
    FlyingGuide* root = nullptr;
    std::unique_ptr<GameContext> ctx;
    LightController* light = nullptr;
    CameraController* cameraController = nullptr;
    LevelEndView* view = nullptr;
};

TEST_F(LevelEndTest, GuideIsFlownOntoTheTargetAndTheLevelFinishesThreeSecondsLater) {
    Object& guide = Flyer("Guide", "Guide", {3, 1});
    ASSERT_TRUE(RunFramesUntil(EventId::LEVEL_END_REACHED, 120));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
    EXPECT_EQ(view->guide(), &guide);
    EXPECT_EQ(swappedLayers, std::vector<int>{0});
    auto& body = *guide.GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Velocity(), Vec2(0, 0));
    EXPECT_FALSE(light->deductLight);
    EXPECT_FALSE(cameraController->Enabled());

    const float lightAtEnd = light->lightValue();
    const Vec3 entry = guide.GetTransform().Position();
    EXPECT_GT(entry.x + 0.3f, 2.0f); // reached at the zone's near edge, not before
    EXPECT_LT(entry.x, 2.0f);
    // The entry velocity carries on for a moment, fading while the guide is blended onto the target.
    Frames(15);
    const Vec3 early = guide.GetTransform().Position();
    EXPECT_GT(early.x, entry.x);
    EXPECT_GT(early.y, entry.y);

    ASSERT_TRUE(RunFramesUntil(EventId::LEVEL_FINISHED, 240));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[1].at - events[0].at, LevelEndView::FLIGHT_DURATION, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(guide.GetTransform().Position(), TARGET);
    EXPECT_EQ(light->lightValue(), lightAtEnd);

    // It stays there, still kinematic, with the light still held.
    Frames(60);
    EXPECT_EQ(guide.GetTransform().Position(), TARGET);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(light->lightValue(), lightAtEnd);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(LevelEndTest, AnythingButTheGuideOnlySwapsTheWispLayer) {
    Object& rock = Flyer("Rock", "Untagged", {4, 0});
    Frames(90);
    EXPECT_GT(rock.GetTransform().Position().x, 4.0f); // went right through the zone
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(swappedLayers, std::vector<int>{0});
    EXPECT_EQ(view->guide(), nullptr);
    EXPECT_TRUE(light->deductLight);
    EXPECT_TRUE(cameraController->Enabled());
    EXPECT_FALSE(rock.GetComponent<Rigidbody2D>()->IsKinematic());

    view->StopLevel([this] { events.push_back({EventId::LEVEL_FINISHED, 0}); });
    Frames(200);
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace lw
