// The autopilot's planner flying a real physics body through a winding tunnel it only knows by ray casts.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/autopilot/AutopilotPlanner.h"
#include "game/autopilot/PhysicsAutopilotWorld.h"
#include "game/gameplay/ForwardMovement.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Builds a tunnel of two edge colliders with a rock on its floor, and lets the planner steer a
// rigid body through it. In each physics step PlannedFlight hands the body's position and velocity
// to the planner, and feeds the press it decides on into the movement. The planner gets no tunnel
// geometry directly, only the world object it is passed. The tests advance the engine frame by
// frame and judge the flight by its position, its collisions and its count of presses. The guide
// has a layer of its own so that the world's queries can leave it out.
constexpr int GUIDE_LAYER = 8;

class PlannedFlight final : public Component {
    LW_COMPONENT(PlannedFlight)
public:
    ForwardMovement movement;
    AutopilotPlanner planner;
    PhysicsAutopilotWorld* world = nullptr;
    std::optional<Vec2> target;
    int collisions = 0;
    int presses = 0, steps = 0;
    // The motion model is rebuilt from the body in each step, and the decision is applied in the
    // same step, so the planner predicts with the rule and gravity that then move the guide. The
    // world pointer must be set before the first step, as it is dereferenced unchecked.
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        GuideMotionModel model(movement.Rule(), GuideBodyModel::FromBody(*rb, PhysicsWorld::Get().Gravity()));
        AutopilotGoal goal;
        goal.target = target;
        // Without a target the weight is zero, which leaves the goal with no pull towards any
        // point.
        goal.targetWeight = target ? 0.6f : 0.0f;
        bool press = planner.Decide(model, {rb->Position(), rb->Velocity()}, Time::FixedDeltaTime(), goal, *world);
        presses += press;
        ++steps;
        movement.DoPhysicsStep(*rb, press);
    }
    void OnCollisionEnter2D(const Collision2D&) override { ++collisions; }
};

// The floor waves between -5 and -1, with one full wave about every 37.7 units.
float FloorAt(float x) { return -3.0f + 2.0f * std::sin(x / 6.0f); }

class AutopilotPlannerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        std::vector<Vec2> floor, ceiling;
        for (float x = -10; x <= 110; x += 1) {
            floor.push_back({x, FloorAt(x)});
            // The tunnel narrows to 4.5 units in the middle stretch.
            float height = (x > 40 && x < 70) ? 4.5f : 6.5f;
            // The strict bounds lower the points from 41 to 69, so the ceiling slopes between 40
            // and 41 and again between 69 and 70.
            ceiling.push_back({x, FloorAt(x) + height});
        }
        engine->CreateObject("Floor").AddComponent<EdgeCollider2D>().SetPoints(floor);
        engine->CreateObject("Ceiling").AddComponent<EdgeCollider2D>().SetPoints(ceiling);
        // A rock on the floor to fly over.
        Object& rock = engine->CreateObject("Rock");
        // The centre sits 0.8 up, half the box's height of 1.6, so the rock's base is level with
        // the floor at x = 25.
        rock.GetTransform().SetPosition({25, FloorAt(25) + 0.8f, 0});
        rock.AddComponent<BoxCollider2D>().SetSize({2, 1.6f});
        guide = &engine->CreateObject("Guide");
        guide->SetTag("Guide");
        guide->SetLayer(GUIDE_LAYER);
        guide->GetTransform().SetPosition({0, FloorAt(0) + 3, 0});
        guide->AddComponent<CircleCollider2D>().SetRadius(0.35f);
        auto& rb = guide->AddComponent<Rigidbody2D>();
        rb.SetMass(0.25f);
        rb.SetGravityScale(0.5f);
        rb.SetDrag(0.3f);
        rb.SetFreezeRotation(true);
        // The radius matches the guide's collider, and the mask has every bit set but the guide's
        // layer, so the guide's own circle does not count as an obstacle.
        world = std::make_unique<PhysicsAutopilotWorld>(0.35f, ~(1u << GUIDE_LAYER));
        flight = &guide->AddComponent<PlannedFlight>();
        flight->world = world.get();
    }
    Object* guide = nullptr;
    PlannedFlight* flight = nullptr;
    std::unique_ptr<PhysicsAutopilotWorld> world;
};

TEST_F(AutopilotPlannerTest, FliesTheTunnelWithoutTouchingIt) {
    int frames = 0;
    // The cap of 5400 frames ends the loop if the guide gets stuck; the position check after it
    // then fails.
    while (guide->GetTransform().Position().x < 100 && frames < 60 * 90) {
        engine->Frame(Time::FIXED_DELTA_TIME);
        ++frames;
    }
    EXPECT_GE(guide->GetTransform().Position().x, 100) << "after " << frames << " steps";
    EXPECT_EQ(flight->collisions, 0);
    EXPECT_GT(flight->presses, 0);
    EXPECT_LT(flight->presses, flight->steps) << "flying is pressing and releasing";
}

TEST_F(AutopilotPlannerTest, SteersForItsTarget) {
    // About (18, -1.82), well below the starting height of 0, so the guide has to descend to come
    // near.
    Vec2 wisp{18, FloorAt(18) + 0.9f};
    flight->target = wisp;
    float closest = 1e9f;
    for (int i = 0; i < 60 * 10; ++i) {
        engine->Frame(Time::FIXED_DELTA_TIME);
        closest = std::min(closest, Vec2::Distance(guide->GetTransform().Position().XY(), wisp));
        // Stops 4 units past the wisp and short of the rock, whose near side is at x = 24.
        if (guide->GetTransform().Position().x > 22) break;
    }
    EXPECT_LT(closest, 1.0f) << "the guide dips down to the low wisp";
    EXPECT_EQ(flight->collisions, 0);
}

} // namespace
} // namespace lw::test
