// The guide's movement kinds: pushes, clamps and damping per kind, and the predicted flight they produce.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "game/gameplay/BackwardMovement.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/GuideMotionModel.h"
#include "game/gameplay/StrongWaterfallMovement.h"
#include "game/gameplay/WaterMovement.h"
#include "game/gameplay/WaterfallMovement.h"

namespace lw::test {
namespace {

constexpr float DT = 0.02f;

// A guide light enough for its push to beat gravity: held, it climbs at about 5 units/s^2.
const GuideBodyModel GUIDE{0.25f, 0.5f, 0.0f, {0, -9.81f}};

std::unique_ptr<ClampedGuideMovement> Make(const char* kind) {
    const std::string k = kind;
    if (k == "Forward") return std::make_unique<ForwardMovement>();
    if (k == "Backward") return std::make_unique<BackwardMovement>();
    if (k == "WaterForward") return std::make_unique<WaterMovement>(WaterMovement::Direction::Forward);
    if (k == "WaterBackward") return std::make_unique<WaterMovement>(WaterMovement::Direction::Backward);
    if (k == "Waterfall") return std::make_unique<WaterfallMovement>();
    return std::make_unique<StrongWaterfallMovement>();
}

TEST(GuideMovementTest, EachKindPushesClampsAndDampsAsItsTableSays) {
    struct Case {
        const char* kind;
        Vec2 velocity;
        bool held;
        std::optional<Vec2> force;
        Vec2 result;
    };
    const Case cases[] = {
        {"Forward", {10, 10}, true, Vec2{3, 2.5f}, {3, 6}},
        {"Forward", {-5, -20}, false, std::nullopt, {-0.5f, -8}},
        {"Forward", {1, -2}, false, std::nullopt, {1, -2}},
        {"Backward", {5, 0}, true, Vec2{-3, 2.5f}, {0.5f, 0}},
        {"Backward", {-10, 7}, false, std::nullopt, {-3, 6}},
        {"WaterForward", {5, 10}, true, Vec2{3, 2.5f}, {3 * 0.99f, 4.2f * 0.93f}},
        {"WaterForward", {-1, -10}, false, std::nullopt, {0, -8 * 0.93f}},
        {"WaterBackward", {1, 1}, true, Vec2{-3, 2.5f}, {0, 0.93f}},
        {"WaterBackward", {-5, 0}, false, std::nullopt, {-3 * 0.99f, 0}},
        {"Waterfall", {5, 10}, true, Vec2{3, 2.5f}, {2.85f, 5.7f}},
        {"Waterfall", {-2, -9}, false, std::nullopt, {0, -7.6f}},
        {"StrongWaterfall", {2, 0}, false, Vec2{0, -5}, {1.8f, 0}},
        {"StrongWaterfall", {4, 8}, true, Vec2{3, 2.5f}, {2.7f, 5.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.kind << " v=(" << c.velocity.x << "," << c.velocity.y << ") held=" << c.held);
        const GuideVelocityStep step = Make(c.kind)->Apply(c.velocity, c.held);
        ASSERT_EQ(step.force.has_value(), c.force.has_value());
        if (c.force) {
            EXPECT_EQ(*step.force, *c.force);
        }
        EXPECT_FLOAT_EQ(step.velocity.x, c.result.x);
        EXPECT_FLOAT_EQ(step.velocity.y, c.result.y);
    }
}

TEST(GuideMovementTest, WaterKeepsTheDirectionItWasBuiltWith) {
    EXPECT_EQ(WaterMovement(WaterMovement::Direction::Forward).GetDirection(), WaterMovement::Direction::Forward);
    EXPECT_EQ(WaterMovement(WaterMovement::Direction::Backward).GetDirection(), WaterMovement::Direction::Backward);
    EXPECT_EQ(static_cast<int>(WaterMovement::Direction::Backward), 1);
}

// Holding in forward flight: the guide speeds up right and up until the clamp holds it at (3, 6); within a step
// the push can carry it past the clamp only by that step's acceleration.
TEST(GuideMovementTest, HoldingInForwardFlightSettlesAtTheTopSpeeds) {
    const GuideMotionModel model(ForwardMovement::MakeRule(), GUIDE);
    const float upAccel = 2.5f / GUIDE.mass + GUIDE.gravityScale * GUIDE.gravity.y;
    const float sideAccel = 3 / GUIDE.mass;
    GuideMotionState s{{0, 0}, {0, 0}};
    float lastY = s.position.y;
    for (int i = 0; i < 250; ++i) {
        const Vec2 set = model.Rule().Apply(s.velocity, true).velocity;
        EXPECT_LE(set.x, 3);
        EXPECT_LE(set.y, 6);
        s = model.Step(s, true, DT);
        EXPECT_LE(s.velocity.x, 3 + sideAccel * DT + 1e-5f);
        EXPECT_LE(s.velocity.y, 6 + upAccel * DT + 1e-5f);
        EXPECT_GT(s.position.y, lastY); // climbing all the way
        lastY = s.position.y;
    }
    const Vec2 settled = model.Rule().Apply(s.velocity, true).velocity;
    EXPECT_EQ(settled, (Vec2{3, 6}));
    // The body moves with the velocity after the push, so it cruises at the clamp plus one step's acceleration.
    // Five seconds: that speed all along, less what the run-up at constant acceleration lost.
    const float cruiseX = 3 + sideAccel * DT, cruiseY = 6 + upAccel * DT;
    EXPECT_NEAR(s.position.x, cruiseX * 5 - cruiseX * cruiseX / (2 * sideAccel), 0.1f);
    EXPECT_NEAR(s.position.y, cruiseY * 5 - cruiseY * cruiseY / (2 * upAccel), 0.1f);
}

TEST(GuideMovementTest, ReleasingFallsAtMostAtEightWhileForwardDriftStaysAboveMinusHalf) {
    const GuideMotionModel model(ForwardMovement::MakeRule(), GUIDE);
    struct Case {
        Vec2 start;
        float settledX;
    };
    // Released there is no sideways force, so forward drift is kept and backward drift is cut to -0.5.
    const Case cases[] = {{{3, 6}, 3}, {{-2, 0}, -0.5f}, {{0.2f, -12}, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start (" << c.start.x << "," << c.start.y << ")");
        GuideMotionState s{{0, 0}, c.start};
        for (int i = 0; i < 400; ++i) {
            const Vec2 set = model.Rule().Apply(s.velocity, false).velocity;
            EXPECT_GE(set.y, -8);
            EXPECT_GE(set.x, -0.5f);
            s = model.Step(s, false, DT);
        }
        const Vec2 settled = model.Rule().Apply(s.velocity, false).velocity;
        EXPECT_FLOAT_EQ(settled.y, -8);
        EXPECT_FLOAT_EQ(settled.x, c.settledX);
    }
}

TEST(GuideMovementTest, BackwardFlightMirrorsForwardFlight) {
    const GuideMotionModel forward(ForwardMovement::MakeRule(), GUIDE);
    const GuideMotionModel backward(BackwardMovement::MakeRule(), GUIDE);
    GuideMotionState f{{0, 0}, {0, 0}}, b{{0, 0}, {0, 0}};
    for (int i = 0; i < 300; ++i) {
        const bool held = (i / 40) % 2 == 0;
        f = forward.Step(f, held, DT);
        b = backward.Step(b, held, DT);
        ASSERT_FLOAT_EQ(b.position.x, -f.position.x);
        ASSERT_FLOAT_EQ(b.position.y, f.position.y);
    }
}

TEST(GuideMovementTest, StrongWaterfallPushesDownWhenReleasedAndCutsForwardSpeedByATenthPerStep) {
    const GuideMotionModel strong(StrongWaterfallMovement::MakeRule(), GUIDE);
    const GuideMotionModel plain(WaterfallMovement::MakeRule(), GUIDE);
    GuideMotionState s{{0, 0}, {3, 0}};
    GuideMotionState p = s;
    for (int i = 1; i <= 10; ++i) {
        s = strong.Step(s, false, DT);
        p = plain.Step(p, false, DT);
        EXPECT_NEAR(s.velocity.x, 3 * std::pow(0.9f, static_cast<float>(i)), 1e-5f);
    }
    // The extra downward push of 5 on top of gravity: the strong fall is faster step by step.
    EXPECT_LT(s.velocity.y, p.velocity.y);
    GuideMotionState one = strong.Step({{0, 0}, {0, 0}}, false, DT);
    EXPECT_NEAR(one.velocity.y, DT * (GUIDE.gravityScale * GUIDE.gravity.y - 5 / GUIDE.mass), 1e-6f);
    // A touch replaces the downward push by the usual up-forward push.
    GuideMotionState held = strong.Step({{0, 0}, {0, 0}}, true, DT);
    EXPECT_NEAR(held.velocity.x, DT * 3 / GUIDE.mass, 1e-6f);
    EXPECT_NEAR(held.velocity.y, DT * (GUIDE.gravityScale * GUIDE.gravity.y + 2.5f / GUIDE.mass), 1e-6f);
}

TEST(GuideMovementTest, InWaterTheClimbIsCappedAndBothSpeedsAreDampedEveryStep) {
    const GuideMotionModel water(WaterMovement::MakeRule(WaterMovement::Direction::Forward), GUIDE);
    GuideMotionState s{{0, 0}, {0, 0}};
    for (int i = 0; i < 500; ++i) {
        const Vec2 set = water.Rule().Apply(s.velocity, true).velocity;
        EXPECT_LE(set.y, 4.2f * 0.93f + 1e-6f);
        EXPECT_LE(set.x, 3 * 0.99f + 1e-6f);
        s = water.Step(s, true, DT);
    }
    // Damping every step holds the climb well below the cap: y settles where the push balances the damping.
    const float upAccel = 2.5f / GUIDE.mass + GUIDE.gravityScale * GUIDE.gravity.y;
    const float balanceY = upAccel * DT * 0.93f / (1 - 0.93f);
    EXPECT_NEAR(s.velocity.y, balanceY / 0.93f, 1e-3f);
}

TEST(GuideMovementTest, DampingAndGravityScaleEnterAsThePhysicsIntegrationAppliesThem) {
    const GuideBodyModel heavy{2.0f, 1.0f, 0.5f, {0, -10}};
    const GuideMotionModel model(ForwardMovement::MakeRule(), heavy);
    const GuideMotionState s = model.Step({{1, 1}, {1, 1}}, true, DT);
    const float damp = 1 / (1 + DT * 0.5f);
    EXPECT_FLOAT_EQ(s.velocity.x, (1 + DT * 3 / 2) * damp);
    EXPECT_FLOAT_EQ(s.velocity.y, (1 + DT * (-10 + 2.5f / 2)) * damp);
    EXPECT_FLOAT_EQ(s.position.x, 1 + DT * s.velocity.x);
    EXPECT_FLOAT_EQ(s.position.y, 1 + DT * s.velocity.y);

    // Run is Step repeated.
    const std::vector<bool> presses = {true, true, false, true, false, false};
    GuideMotionState stepped{{0, 0}, {0, 0}};
    for (bool p : presses)
        stepped = model.Step(stepped, p, DT);
    const GuideMotionState run = model.Run(GuideMotionState{{0, 0}, {0, 0}}, presses, DT);
    EXPECT_EQ(run.position, stepped.position);
    EXPECT_EQ(run.velocity, stepped.velocity);
}

} // namespace
} // namespace lw::test
