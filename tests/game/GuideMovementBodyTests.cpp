// The movement kinds on a real physics body, held side by side with the arithmetic model that predicts them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/AutoFlyToFinish.h"
#include "game/gameplay/BackwardMovement.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/GuideMotionModel.h"
#include "game/gameplay/StrongWaterfallMovement.h"
#include "game/gameplay/WaterMovement.h"
#include "game/gameplay/WaterfallMovement.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr double STEP = 0.02; // one frame = exactly one fixed step

// Applies a movement kind every fixed step with a recorded pointer pattern, noting the body's state first.
class MovementDriver final : public Component {
    LW_COMPONENT(MovementDriver)
public:
    ClampedGuideMovement* movement = nullptr;
    std::vector<bool> presses;
    std::vector<GuideMotionState> seen;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        seen.push_back({rb->Position(), rb->Velocity()});
        if (seen.size() <= presses.size()) movement->DoPhysicsStep(*rb, presses[seen.size() - 1]);
    }
};

class GuideMovementBodyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
    }
    Rigidbody2D& Guide(Vec2 at, Vec2 velocity) {
        Object& o = engine->CreateObject("Guide");
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetMass(0.25f);
        rb.SetGravityScale(0.5f);
        rb.SetDrag(0.3f);
        rb.SetFreezeRotation(true);
        rb.SetVelocity(velocity);
        return rb;
    }
};

std::vector<bool> Pattern() {
    // Hold, release, then flutter: every branch of every kind (clamps top and bottom, pushes on and off).
    std::vector<bool> p;
    for (int i = 0; i < 90; ++i)
        p.push_back(true);
    for (int i = 0; i < 120; ++i)
        p.push_back(false);
    for (int i = 0; i < 90; ++i)
        p.push_back(i % 7 < 3);
    return p;
}

TEST_F(GuideMovementBodyTest, TheModelPredictsTheRealBodyStepForStepInEveryKind) {
    struct Case {
        const char* name;
        std::unique_ptr<ClampedGuideMovement> movement;
        Vec2 startVelocity;
    };
    Case cases[] = {
        {"Forward", std::make_unique<ForwardMovement>(), {-2, 3}},
        {"Backward", std::make_unique<BackwardMovement>(), {2, -3}},
        {"WaterForward", std::make_unique<WaterMovement>(WaterMovement::Direction::Forward), {1, -9}},
        {"WaterBackward", std::make_unique<WaterMovement>(WaterMovement::Direction::Backward), {1, 7}},
        {"WaterCurrent", std::make_unique<WaterMovement>(WaterMovement::Direction::Forward, 1.5f), {0, -2}},
        {"WaterCurrentBackward", std::make_unique<WaterMovement>(WaterMovement::Direction::Backward, 1.5f), {0, 1}},
        {"Waterfall", std::make_unique<WaterfallMovement>(), {5, 0}},
        {"StrongWaterfall", std::make_unique<StrongWaterfallMovement>(), {3, 0}},
    };
    const std::vector<bool> presses = Pattern();
    float x = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each guide flies far from the others so they never meet.
        x += 1000;
        Rigidbody2D& rb = Guide({x, 0}, c.startVelocity);
        auto& driver = rb.GetObject().AddComponent<MovementDriver>();
        driver.movement = c.movement.get();
        driver.presses = presses;
        Frames(1, STEP); // notes the start and applies the first press
        const GuideMotionModel model(c.movement->Rule(), GuideBodyModel::FromBody(rb, PhysicsWorld::Get().Gravity()));
        Frames(static_cast<int>(presses.size()), STEP);
        ASSERT_EQ(driver.seen.size(), presses.size() + 1);

        GuideMotionState predicted = driver.seen[0];
        for (size_t i = 0; i < presses.size(); ++i) {
            predicted = model.Step(predicted, presses[i], static_cast<float>(STEP));
            const GuideMotionState& real = driver.seen[i + 1];
            ASSERT_NEAR(real.velocity.x, predicted.velocity.x, 1e-4f) << "step " << i;
            ASSERT_NEAR(real.velocity.y, predicted.velocity.y, 1e-4f) << "step " << i;
            ASSERT_NEAR(real.position.x, predicted.position.x, 1e-3f) << "step " << i;
            ASSERT_NEAR(real.position.y, predicted.position.y, 1e-3f) << "step " << i;
        }
        rb.GetObject().SetActive(false);
    }
}

TEST_F(GuideMovementBodyTest, OnTheRealBodyHoldingTopsOutAtThreeAndSixAndReleasingFallsAtMostAtEight) {
    ForwardMovement forward;
    Rigidbody2D& rb = Guide({0, 0}, {0, 0});
    rb.SetDrag(0);
    auto& driver = rb.GetObject().AddComponent<MovementDriver>();
    driver.movement = &forward;
    for (int i = 0; i < 250; ++i)
        driver.presses.push_back(true);
    for (int i = 0; i < 250; ++i)
        driver.presses.push_back(false);
    Frames(501, STEP);
    // The velocity the movement sets each step, read back from the body before the next one.
    Vec2 top{}, bottom{};
    for (size_t i = 1; i < driver.seen.size(); ++i) {
        const Vec2 set = forward.Apply(driver.seen[i - 1].velocity, driver.presses[i - 1]).velocity;
        top = {std::max(top.x, set.x), std::max(top.y, set.y)};
        bottom = {std::min(bottom.x, set.x), std::min(bottom.y, set.y)};
    }
    EXPECT_EQ(top, (Vec2{3, 6}));
    EXPECT_EQ(bottom.y, -8);
    EXPECT_GE(bottom.x, 0); // released, it keeps drifting right
    EXPECT_NEAR(driver.seen.back().velocity.x, 3, 1e-4f);
}

// Flies the guide into the goal with the level end's movement kind, pressing at random (it must not matter).
class FinishDriver final : public Component {
    LW_COMPONENT(FinishDriver)
public:
    AutoFlyToFinish* flight = nullptr;
    std::vector<Vec3> seen;
    void FixedUpdate() override {
        seen.push_back(GetTransform().Position());
        flight->DoPhysicsStep(*GetComponent<Rigidbody2D>(), seen.size() % 3 == 0);
    }
};

TEST_F(GuideMovementBodyTest, TheFlightIntoTheGoalCoastsOnThenLandsExactlyOnTheTargetAndStays) {
    Rigidbody2D& rb = Guide({2, 1}, {0, 0});
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    const Vec3 target{12, 4, 0};
    const Vec2 entry{3, -2};
    AutoFlyToFinish flight(target, {2, 1, 0}, entry, 3);
    auto& driver = rb.GetObject().AddComponent<FinishDriver>();
    driver.flight = &flight;

    // The same flight on plain numbers, step by step.
    AutoFlyToFinish model(target, {2, 1, 0}, entry, 3);
    Frames(200, STEP);
    ASSERT_EQ(driver.seen.size(), 200u);
    for (size_t i = 1; i < driver.seen.size(); ++i) {
        const Vec3 expected = model.Advance(static_cast<float>(STEP));
        ASSERT_NEAR(driver.seen[i].x, expected.x, 1e-4f) << "step " << i;
        ASSERT_NEAR(driver.seen[i].y, expected.y, 1e-4f) << "step " << i;
    }
    // Early on it still moves along its entry velocity (less the first blend towards the target).
    const Vec3 first = driver.seen[1] - driver.seen[0];
    EXPECT_GT(first.x, 0);
    EXPECT_LT(first.y, 0);
    // After 3 seconds (150 steps) it sits on the target and stays, whatever the pointer does.
    for (size_t i = 151; i < driver.seen.size(); ++i) {
        ASSERT_NEAR(driver.seen[i].x, target.x, 1e-5f) << "step " << i;
        ASSERT_NEAR(driver.seen[i].y, target.y, 1e-5f) << "step " << i;
    }
}

TEST(AutoFlyToFinishTest, HalfwayTheGuideIsMidwayBetweenItsCoastingPointAndTheTarget) {
    AutoFlyToFinish flight({10, 0, 2}, {0, 0, 0}, {0, 0}, 3);
    const Vec3 mid = flight.Advance(1.5f);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.z, 1);
    AutoFlyToFinish instant({10, 0, 0}, {0, 0, 0}, {4, 4}, 0);
    EXPECT_EQ(instant.Advance(0.02f), (Vec3{10, 0, 0}));
}

} // namespace
} // namespace lw::test
