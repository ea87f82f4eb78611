// 2D physics: movement under forces and clamps, joints, triggers, collisions, code moves, queries, determinism.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

namespace lw::test {
namespace {

constexpr double STEP = 0.02; // one frame = exactly one fixed step

// The forward movement kind of the guide: push while held, clamp the velocity every step.
class ClampedFlyer final : public Component {
    LW_COMPONENT(ClampedFlyer)
public:
    bool held = false;
    Vec2 lastSet{};
    // The order matters: the force is only applied when the world steps, after this method, so the
    // clamp limits the velocity left by the previous step. Between two clamps the body can
    // therefore exceed a limit by what one step adds.
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody2D>();
        if (held) rb->AddForce({3, 2.5f});
        Vec2 v = rb->Velocity();
        v.x = Clamp(v.x, -0.5f, 3.0f);
        v.y = Clamp(v.y, -8.0f, 6.0f);
        rb->SetVelocity(v);
        // Remembers the clamped value, because the velocity read from the body after a frame
        // already includes the next step's acceleration.
        lastSet = v;
    }
};

// Records its object's contacts as "kind:name of the other object", so tests can compare order and
// number of the events in one go.
class ContactLog final : public Component {
    LW_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    std::vector<Collision2D> collisions;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("enter:" + other.GetObject().Name()); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit:" + other.GetObject().Name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("hit:" + c.GetObject().Name());
        // Stored by value, because the reported collision is only a reference for the length of
        // the callback.
        collisions.push_back(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { events.push_back("part:" + c.GetObject().Name()); }
};

// Pulls along x with the same force in each fixed step, which puts a steady load on a joint.
class Puller final : public Component {
    LW_COMPONENT(Puller)
public:
    float force = 0;
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->AddForce({force, 0}); }
};

class PhysicsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
    }
    // Counts in fixed steps: a frame of this length runs exactly one.
    void Steps(int n) { Frames(n, STEP); }

    // Creates a body without a collider; tests add the shape they need. The position is set before
    // the body is added, so the body begins there.
    Object& Body(const char* name, Vec2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        Object& o = engine->CreateObject(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<Rigidbody2D>().SetBodyType(type);
        return o;
    }
    // Has no rigid body, which makes the box a static obstacle or, with the flag set, a static
    // trigger.
    Object& Box(const char* name, Vec2 at, Vec2 size, bool trigger = false) {
        Object& o = engine->CreateObject(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }
};

TEST_F(PhysicsTest, HeldFlyerReachesItsVelocityLimitsAndFallsAtMostEightWhenReleased) {
    Object& guide = Body("Guide", {0, 0});
    auto& rb = *guide.GetComponent<Rigidbody2D>();
    // With this mass the push of (3, 2.5) accelerates by 30 and 25 units per second squared. In
    // one step that adds 0.6 along x and, less gravity, about 0.3 along y, so both limits are
    // reached well within 100 steps.
    rb.SetMass(0.1f);
    guide.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& flyer = guide.AddComponent<ClampedFlyer>();

    flyer.held = true;
    Steps(100);
    EXPECT_FLOAT_EQ(flyer.lastSet.x, 3);
    EXPECT_FLOAT_EQ(flyer.lastSet.y, 6);
    const Vec3 top = guide.GetTransform().Position();
    EXPECT_GT(top.x, 4);
    EXPECT_GT(top.y, 8);

    flyer.held = false;
    // Gravity takes about 0.196 units per second from the velocity in a step, so going from 6 down
    // to -8 needs about 72 steps. The rest of the 150 are spent at the limit.
    Steps(150);
    EXPECT_FLOAT_EQ(flyer.lastSet.x, 3); // still drifting right
    EXPECT_FLOAT_EQ(flyer.lastSet.y, -8);
    // Between clamps only gravity acts: one step of it past the limit, never more.
    EXPECT_NEAR(rb.Velocity().y, -8 - 9.81 * STEP, 1e-4);
    EXPECT_LT(guide.GetTransform().Position().y, top.y);
}

TEST_F(PhysicsTest, NothingMovesAtTimeScaleZero) {
    Object& ball = Body("Ball", {0, 5});
    ball.AddComponent<CircleCollider2D>();
    // The ball is already falling when time stops, so an unchanged position cannot come from a
    // body that had not started to move.
    Steps(5);
    const Vec3 p = ball.GetTransform().Position();
    const uint64_t steps = PhysicsWorld::Get().StepCount();
    Time::SetTimeScale(0);
    Steps(30);
    EXPECT_EQ(ball.GetTransform().Position(), p);
    EXPECT_EQ(PhysicsWorld::Get().StepCount(), steps);
    // The same ball must move again at once, with the stop leaving nothing behind.
    Time::SetTimeScale(1);
    Steps(1);
    EXPECT_LT(ball.GetTransform().Position().y, p.y);
}

TEST_F(PhysicsTest, FixedJointBreaksOnlyWhenPulledHarderThanItsBreakForce) {
    struct Case {
        float pull;
        bool breaks;
    };
    // One pull lies just below the break force of 5 and one just above it, so the limit itself is
    // tested and not merely a large difference.
    for (Case c : {Case{4.5f, false}, Case{5.5f, true}}) {
        SCOPED_TRACE(c.pull);
        Object& slime = Box("Slime", {0, 0}, {1, 1});
        Object& guide = Body("Guide", {0.5f, 0});
        guide.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        auto& rb = *guide.GetComponent<Rigidbody2D>();
        // Without gravity the pull is the only load on the joint, and the force can be compared
        // directly with the limit.
        rb.SetGravityScale(0);
        auto& joint = slime.AddComponent<FixedJoint2D>();
        joint.connectedBody = &rb;
        joint.breakForce = 5;
        joint.breakTorque = 0;
        joint.autoConfigureConnectedAnchor = false;
        joint.connectedAnchor = {-0.5f, 0}; // the slime's centre, seen from the guide
        int broke = 0;
        // Counts the calls, because a joint that breaks must report it once and not in every later
        // step.
        joint.onJointBreak.Subscribe([&](float) { ++broke; });

        guide.AddComponent<Puller>().force = c.pull;
        Steps(200);
        if (c.breaks) {
            EXPECT_EQ(broke, 1);
            EXPECT_EQ(slime.GetComponent<FixedJoint2D>(), nullptr);
            // A joint that still held would have kept the guide near 0.5.
            EXPECT_GT(guide.GetTransform().Position().x, 5); // flies free once the joint is gone
        } else {
            EXPECT_EQ(broke, 0);
            ASSERT_NE(slime.GetComponent<FixedJoint2D>(), nullptr);
            // The joint component may only be read in this branch, since it has been removed in
            // the other. At rest its force balances the pull, so a pull of 4.5 gives -4.5.
            EXPECT_NEAR(joint.ReactionForce().x, -c.pull, 0.05);
            EXPECT_NEAR(guide.GetTransform().Position().x, 0.5, 0.01);
        }
        // Removed at once and not at the end of a frame, so that the next case starts without
        // these objects at the same place.
        engine->DestroyImmediate(slime);
        engine->DestroyImmediate(guide);
    }
}

TEST_F(PhysicsTest, JointConnectedWhileAutoConfiguredHoldsTheBodyWhereItWas) {
    Object& slime = Box("Slime", {0, 0}, {1, 1});
    Object& guide = Body("Guide", {0.8f, 0.3f});
    guide.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    auto& joint = slime.AddComponent<FixedJoint2D>();
    // Connecting while the automatic setting is on works out the anchor from where the two objects
    // are now: the slime's centre seen from the guide is (0, 0) - (0.8, 0.3).
    joint.SetConnectedBody(guide.GetComponent<Rigidbody2D>());
    // Switched off after connecting, and the anchor found by then has to stay as it is.
    joint.autoConfigureConnectedAnchor = false;
    EXPECT_NEAR(joint.connectedAnchor.x, -0.8f, 1e-6);
    EXPECT_NEAR(joint.connectedAnchor.y, -0.3f, 1e-6);
    // One second of free fall would be almost five units, so a joint that did not hold would show
    // clearly.
    Steps(50);
    EXPECT_TRUE(joint.IsBuilt());
    EXPECT_NEAR(guide.GetTransform().Position().x, 0.8f, 0.01); // held against gravity where it touched
    EXPECT_NEAR(guide.GetTransform().Position().y, 0.3f, 0.01);
}

// At 5 units per second the flyer moves 0.1 in a step, and it overlaps the zone from about x =
// -0.7 to 0.7, so the touch lasts some 14 steps. Both sides must still report it only when it
// begins and when it ends.
TEST_F(PhysicsTest, ObjectFlyingThroughTriggerGetsOneEnterAndOneLeaveOnBothSides) {
    Object& zone = Box("Zone", {0, 0}, {1, 1}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Object& flyer = Body("Flyer", {-3, 0});
    flyer.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    auto& flyerLog = flyer.AddComponent<ContactLog>();
    auto& rb = *flyer.GetComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    rb.SetVelocity({5, 0});
    Steps(120);
    EXPECT_GT(flyer.GetTransform().Position().x, 3);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Flyer", "exit:Flyer"}));
    EXPECT_EQ(flyerLog.events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
}

TEST_F(PhysicsTest, LayerMatrixKeepsPairsApartByTheirCollisionLayers) {
    // Two overlapping trigger circles on layer 20 and a solid one on the object's own layer 0 (floating
    // bodies, so nothing moves away). The matrix
    // keeps 20 from 20; a collision layer set on the collider counts, not the object's layer.
    PhysicsWorld::Get().SetLayerCollision(20, 20, false);
    // Returns the log and not the object, because the tests below look only at the events.
    auto circle = [&](const char* name, Vec2 at, int collisionLayer, bool trigger) -> ContactLog& {
        Object& o = Body(name, at);
        o.GetComponent<Rigidbody2D>()->SetGravityScale(0);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(0.5f);
        c.SetIsTrigger(trigger);
        // A value of -1 leaves the choice to the layer of the object itself, as for circle C.
        c.SetCollisionLayer(collisionLayer);
        return o.AddComponent<ContactLog>();
    };
    ContactLog& a = circle("A", {0, 0}, 20, true);
    ContactLog& b = circle("B", {0.2f, 0}, 20, true);
    ContactLog& c = circle("C", {-0.2f, 0}, -1, false);
    // The centres are at most 0.4 apart and the radii add up to 1, so all three overlap from the
    // start and only the layers decide who meets.
    Steps(3);
    EXPECT_EQ(a.events, (std::vector<std::string>{"enter:C"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"enter:C"}));
    // C meets both A and B. Only the number is checked, so the order of these two events is left
    // open.
    EXPECT_EQ(c.events.size(), 2u);

    // Allowing the pair again makes the touch at once; forbidding it again ends it.
    PhysicsWorld::Get().SetLayerCollision(20, 20, true);
    // The circles have not moved, so the new event can only come from the changed matrix.
    Steps(2);
    EXPECT_EQ(a.events, (std::vector<std::string>{"enter:C", "enter:B"}));
    PhysicsWorld::Get().SetLayerCollision(20, 20, false);
    Steps(2);
    EXPECT_EQ(a.events, (std::vector<std::string>{"enter:C", "enter:B", "exit:B"}));
    EXPECT_FALSE(PhysicsWorld::Get().LayersCollide(20, 20));
    // Forbidding 20 with 20 must not touch other pairs of the same layer.
    EXPECT_TRUE(PhysicsWorld::Get().LayersCollide(20, 0));
}

TEST_F(PhysicsTest, CollidersOfManyPiecesTouchOncePerPair) {
    // A ball rolling along terrain made of many segments hits it once.
    Object& terrain = engine->CreateObject("Terrain");
    std::vector<Vec2> curve;
    for (int i = 0; i <= 40; ++i)
        curve.push_back({-10.0f + 0.5f * static_cast<float>(i), 0});
    terrain.AddComponent<EdgeCollider2D>().SetPoints(curve);
    // The radius is 0.5, so the ball starts 0.1 above the line and first has to land on it.
    Object& ball = Body("Ball", {-9, 0.6f});
    ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    ball.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    // A concave trigger (cut into triangles) on the way: one enter, one leave.
    Object& zone = engine->CreateObject("Zone");
    auto& poly = zone.AddComponent<PolygonCollider2D>();
    // The notch reaches down to (0, 1), between the two peaks at a height of 3. The ball passes
    // beneath it through more than one piece of the cut-up shape.
    poly.SetPoints({{-1, 0}, {1, 0}, {1, 3}, {0, 1}, {-1, 3}});
    poly.SetIsTrigger(true);
    Steps(250); // rolling, it keeps about two thirds of its speed
    EXPECT_GT(ball.GetTransform().Position().x, 2);
    // A contact counted per segment or per triangle would add further entries for the same pair.
    EXPECT_EQ(ballLog.events, (std::vector<std::string>{"hit:Terrain", "enter:Zone", "exit:Zone"}));
}

TEST_F(PhysicsTest, BallsSlideOverTheSeamsOfAnEdgeLineOnEitherSide) {
    // A slightly wavy line of one-unit segments: one ball slides along it from above (gravity), one from below
    // (pulled up against it). Neither hops at the joints nor passes through: the line meets bodies from both
    // sides and smoothly (two-sided single edges would kick a sliding ball up at every joint).
    Object& terrain = engine->CreateObject("Terrain");
    std::vector<Vec2> curve;
    for (int i = 0; i <= 40; ++i)
        curve.push_back({-10.0f + static_cast<float>(i), 0.002f * std::sin(1.7f * static_cast<float>(i))});
    terrain.AddComponent<EdgeCollider2D>().SetPoints(curve);
    // One ball with its side of the line. The last field keeps the highest speed away from the
    // line seen during the run.
    struct Slider {
        const char* side;
        float y, gravityScale;
        Rigidbody2D* body = nullptr;
        float fastestOff = 0;
    };
    // The negative gravity scale presses the lower ball up against the line, as ordinary gravity
    // presses the upper one down.
    Slider sliders[] = {{"above", 0.3f, 0.45f}, {"below", -0.3f, -0.45f}};
    for (Slider& s : sliders) {
        Object& ball = Body(s.side, {-9, s.y});
        ball.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        // Without friction, and with rotation frozen below, the ball slides and keeps its speed,
        // so a hop can only come from the line itself.
        ball.GetComponent<CircleCollider2D>()->SetFriction(0);
        s.body = ball.GetComponent<Rigidbody2D>();
        s.body->SetGravityScale(s.gravityScale);
        s.body->SetFreezeRotation(true);
        s.body->SetVelocity({6, 0});
    }
    for (int i = 0; i < 150; ++i) {
        // One step at a time, because a kick at a joint lasts only briefly and could be over by
        // the end of the run.
        Steps(1);
        for (Slider& s : sliders)
            s.fastestOff = std::max(s.fastestOff, s.body->Velocity().y * (s.y > 0 ? 1.0f : -1.0f));
    }
    // The product of the current height and the starting height stays positive as long as the ball
    // is on the side where it began.
    for (const Slider& s : sliders) {
        EXPECT_GT(s.body->Position().x, 5) << s.side;
        EXPECT_LT(s.fastestOff, 0.2f) << s.side << ": kicked off the line at a joint";
        EXPECT_GT(s.body->Position().y * s.y, 0) << s.side << ": went through the line";
    }
}

TEST_F(PhysicsTest, RebuiltShapeInsideATriggerStaysInside) {
    Object& zone = Box("Zone", {0, 0}, {4, 4}, true);
    auto& log = zone.AddComponent<ContactLog>();
    Object& puff = Body("Puff", {0, 0});
    puff.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto& circle = puff.AddComponent<CircleCollider2D>();
    // Lets the first touch be reported before the shape begins to change.
    Steps(2);
    for (int i = 0; i < 10; ++i) {
        // Scale and offset both change the shape, which has to be made anew in each round. If the
        // old shape's touch were ended and the new one's begun, the log would fill with pairs of
        // exit and enter.
        puff.GetTransform().SetLocalScale(Vec3{1, 1, 1} * (1 + 0.1f * static_cast<float>(i)));
        circle.SetOffset({0.01f * static_cast<float>(i), 0});
        Steps(1);
    }
    Steps(3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Puff"}));
    EXPECT_NE(PhysicsWorld::Get().OverlapPoint({1.8f, 0}), nullptr); // the grown circle (radius 0.95 + zone)
    // No step follows before the check, so the exit has to be delivered within this very call.
    circle.SetEnabled(false);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Puff", "exit:Puff"}));
}

TEST_F(PhysicsTest, SwitchingOffOrDestroyingAColliderInsideATriggerLeavesIt) {
    // Four ways in which a collider can vanish without moving out of the trigger. Each must end in
    // the same single exit.
    enum class Removal { DisableCollider, DeactivateObject, DestroyObject, StopSimulating };
    for (Removal how :
         {Removal::DisableCollider, Removal::DeactivateObject, Removal::DestroyObject, Removal::StopSimulating}) {
        SCOPED_TRACE(static_cast<int>(how));
        Object& zone = Box("Zone", {0, 0}, {2, 2}, true);
        auto& log = zone.AddComponent<ContactLog>();
        Object& visitor = Body("Visitor", {0, 0});
        visitor.GetComponent<Rigidbody2D>()->SetGravityScale(0);
        auto& col = visitor.AddComponent<CircleCollider2D>();
        Steps(2);
        // Without a touch to begin with, the exit checked later would mean nothing, so the test
        // stops here.
        ASSERT_EQ(log.events, (std::vector<std::string>{"enter:Visitor"}));
        switch (how) {
        case Removal::DisableCollider:
            col.SetEnabled(false);
            break;
        case Removal::DeactivateObject:
            visitor.SetActive(false);
            break;
        case Removal::DestroyObject:
            // Takes effect at the end of a frame, which the steps after the switch provide.
            engine->Destroy(visitor);
            break;
        case Removal::StopSimulating:
            visitor.GetComponent<Rigidbody2D>()->SetSimulated(false);
            break;
        }
        Steps(3);
        EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Visitor", "exit:Visitor"}));
        engine->DestroyImmediate(zone);
        // In the destroy case the visitor is already gone by now, and its reference must not be
        // used again.
        if (how != Removal::DestroyObject) engine->DestroyImmediate(visitor);
    }
}

// The ground's top is at 0.5 and the stone's radius is 0.5, so it lands with its centre at 1 after
// falling from 3. That takes about 0.64 seconds or 32 steps, and the remaining steps show it at
// rest.
TEST_F(PhysicsTest, CollisionReportsRelativeVelocityAndContactPointToBothSides) {
    Object& ground = Box("Ground", {0, 0}, {10, 1});
    auto& groundLog = ground.AddComponent<ContactLog>();
    Object& stone = Body("Stone", {0, 3});
    stone.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& stoneLog = stone.AddComponent<ContactLog>();
    Steps(60);
    // Checks that the landing is reported once, and also guards the indexing below.
    ASSERT_EQ(stoneLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision2D& s = stoneLog.collisions[0];
    // Fallen 2 units from rest: about sqrt(2 g h) = 6.3 units per second.
    EXPECT_NEAR(s.relativeVelocity.Length(), 6.3, 0.4);
    // The velocity is seen from the receiver's side: downwards for the stone and, with the
    // opposite sign, upwards for the ground.
    EXPECT_LT(s.relativeVelocity.y, 0);
    EXPECT_NEAR(groundLog.collisions[0].relativeVelocity.y, -s.relativeVelocity.y, 1e-5);
    ASSERT_GE(s.contactCount, 1);
    EXPECT_NEAR(s.contacts[0].point.y, 0.5, 0.1);
    EXPECT_NEAR(s.contacts[0].normal.y, 1, 1e-3); // the ground pushes the stone up
    // In a report the plain field is the body of the other party and the "other" field is the
    // receiver's own. The ground has no body, so the stone sees null here.
    EXPECT_EQ(s.rigidbody, nullptr);
    EXPECT_EQ(s.otherRigidbody, stone.GetComponent<Rigidbody2D>());
    EXPECT_EQ(groundLog.collisions[0].rigidbody, stone.GetComponent<Rigidbody2D>());
    // Resting on the ground, it stays there.
    EXPECT_NEAR(stone.GetTransform().Position().y, 1.0, 0.02);
}

TEST_F(PhysicsTest, ContainerMovedByCodeCarriesItsCollidersAndPushesWhatIsInTheWay) {
    Object& container = engine->CreateObject("Container");
    Object& block = engine->CreateObject("Block", &container.GetTransform());
    block.GetTransform().SetLocalPosition({0, 0, 0});
    // Neither the block nor its container has a rigid body, so the collider has only the
    // transforms to follow.
    block.AddComponent<BoxCollider2D>().SetSize({1, 1});
    Object& crate = Body("Crate", {1.2f, 0});
    crate.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    crate.AddComponent<BoxCollider2D>().SetSize({1, 1});
    for (int i = 1; i <= 60; ++i) {
        // The container advances 0.05 at a time and reaches 3 after 60 rounds. Small moves let the
        // block meet the crate and push it, where one large jump would pass over it.
        container.GetTransform().SetLocalPosition({0.05f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    const float blockX = block.GetTransform().Position().x;
    EXPECT_FLOAT_EQ(blockX, 3.0f);
    auto* hits = &PhysicsWorld::Get();
    std::vector<Collider2D*> at;
    // Asks at the block's new place. A collider left behind at the start would not be found here,
    // and a crate that was overlapped would add a second hit.
    hits->OverlapPointAll({blockX, 0}, at);
    ASSERT_EQ(at.size(), 1u); // the block's collider went along with it
    EXPECT_EQ(&at[0]->GetObject(), &block);
    // Pushed ahead, not overlapped.
    EXPECT_GT(crate.GetTransform().Position().x, blockX + 0.95f);
}

TEST_F(PhysicsTest, KinematicRotateTurnsOneDegreePerStepAtFiftyDegreesPerSecond) {
    Object& cog = Body("Cog", {0, 0}, RigidbodyType2D::Kinematic);
    cog.AddComponent<BoxCollider2D>().SetSize({2, 0.5f});
    auto& rb = *cog.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 30; ++i) {
        // The target is an absolute angle, so one step's turn is added to the current one: 50 *
        // 0.02 is 1 degree. After 30 rounds the body and its transform both stand at 30.
        rb.MoveRotation(rb.Rotation() + 50 * Time::FIXED_DELTA_TIME);
        Steps(1);
    }
    EXPECT_NEAR(rb.Rotation(), 30, 1e-3);
    EXPECT_NEAR(cog.GetTransform().RotationZ(), 30, 1e-3);
    EXPECT_EQ(rb.AngularVelocity(), 0); // the move leaves no spin behind
}

TEST_F(PhysicsTest, ChangingBodyTypeKeepsATouchThatStillCountsWithoutASecondEnter) {
    struct Case {
        bool zoneHasBody;
        std::vector<std::string> expected;
    };
    // A kinematic body and a plain (static) trigger do not meet at all, so that touch really ends and starts
    // again; against a trigger on a dynamic body the touch goes on.
    for (const Case& c : {Case{true, {"enter:Rock"}}, Case{false, {"enter:Rock", "exit:Rock", "enter:Rock"}}}) {
        SCOPED_TRACE(c.zoneHasBody);
        Object& zone = Box("Zone", {0, 0}, {3, 3}, true);
        // Adding a body turns the static trigger into a dynamic one. With gravity off for both
        // objects, they stay on top of each other throughout the test.
        if (c.zoneHasBody) zone.AddComponent<Rigidbody2D>().SetGravityScale(0);
        auto& log = zone.AddComponent<ContactLog>();
        Object& rock = Body("Rock", {0, 0}, RigidbodyType2D::Dynamic);
        rock.AddComponent<CircleCollider2D>();
        auto& rb = *rock.GetComponent<Rigidbody2D>();
        rb.SetGravityScale(0);
        Steps(2);
        // Steps follow each change of type, so that an event caused by either change has been
        // delivered before the next one.
        rb.SetBodyType(RigidbodyType2D::Kinematic);
        Steps(2);
        rb.SetBodyType(RigidbodyType2D::Dynamic);
        Steps(2);
        EXPECT_EQ(log.events, c.expected);
        engine->DestroyImmediate(zone);
        engine->DestroyImmediate(rock);
    }
}

TEST_F(PhysicsTest, PointQueriesFindEveryColliderAndTheTopmostByDrawingOrder) {
    auto& world = PhysicsWorld::Get();
    Object& back = Box("Back", {0, 0}, {4, 4});
    // A larger z is farther from the camera. The three areas overlap around the origin at the
    // depths 5, -1 and 0, so depth alone gives a clear order.
    back.GetTransform().SetPosition({0, 0, 5});
    Object& front = Box("Front", {0, 0}, {2, 2}, true);
    front.GetTransform().SetPosition({0, 0, -1});
    Object& middle = engine->CreateObject("Middle");
    middle.AddComponent<CircleCollider2D>().SetRadius(1);
    Object& line = engine->CreateObject("Line");
    line.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0}, {5, 0}});
    Steps(1);

    std::vector<Collider2D*> hits;
    world.OverlapPointAll({0.1f, 0.1f}, hits);
    EXPECT_EQ(hits.size(), 3u); // an edge has no inside
    // The vector is used again without being emptied, so a query has to replace its contents and
    // not append to them. The point (1.5, 1.5) lies outside the circle and the front box and
    // inside the back one, which reaches to 2.
    world.OverlapPointAll({1.5f, 1.5f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->GetObject(), &back);
    world.OverlapPointAll({9, 9}, hits);
    EXPECT_TRUE(hits.empty());

    // Checked once here, because the result is dereferenced directly on the next line.
    ASSERT_NE(world.OverlapPoint({0.1f, 0.1f}), nullptr);
    EXPECT_EQ(&world.OverlapPoint({0.1f, 0.1f})->GetObject(), &front); // nearest the camera
    EXPECT_EQ(&world.OverlapPoint({1.5f, 0.5f})->GetObject(), &back);  // outside the circle and the front box
    EXPECT_EQ(world.OverlapPoint({9, 9}), nullptr);

    // Two at the same depth: the later one is drawn on top; a renderer's order overrides depth.
    front.GetTransform().SetPosition({0, 0, 0});
    Steps(1);
    // Front and middle now share depth 0, and middle was created later.
    EXPECT_EQ(&world.OverlapPoint({0.1f, 0.1f})->GetObject(), &middle);
    // The hook gives the back box 10 and the others 0, so it wins in spite of being the farthest
    // away.
    world.SetRenderOrderHook([&](const Object& o) { return &o == &back ? 10.0 : 0.0; });
    EXPECT_EQ(&world.OverlapPoint({0.1f, 0.1f})->GetObject(), &back);

    // Without a hook, renderers decide before depth: a higher order in the layer is drawn on top.
    world.SetRenderOrderHook(nullptr);
    back.AddComponent<SpriteRenderer>().sortingOrder = 5;
    EXPECT_EQ(&world.OverlapPoint({0.1f, 0.1f})->GetObject(), &back);
    // A negative order puts the back box below the other two, which have no renderer. Between
    // those the later one wins again.
    back.GetComponent<SpriteRenderer>()->sortingOrder = -5;
    EXPECT_EQ(&world.OverlapPoint({0.1f, 0.1f})->GetObject(), &middle);

    // Layer masks leave colliders out.
    back.SetLayer(3);
    EXPECT_NE(&world.OverlapPoint({0.1f, 0.1f}, ~(1u << 3))->GetObject(), &back);
}

// The trigger covers x from 1.5 to 2.5 and the wall from 4.5 to 5.5. The default ray passes
// through the trigger and hits the wall at 4.5, with a normal pointing back at the start. With the
// last argument true the trigger counts and is hit first. No step runs before the rays, so new
// colliders must be found at once.
TEST_F(PhysicsTest, RaycastHitsTheNearestSolidCollider) {
    Box("Trigger", {2, 0}, {1, 1}, true);
    Box("Wall", {5, 0}, {1, 4});
    auto hit = PhysicsWorld::Get().Raycast({0, 0}, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetObject().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_FALSE(PhysicsWorld::Get().Raycast({0, 0}, {-1, 0}, 20));
    EXPECT_EQ(
        PhysicsWorld::Get().Raycast({0, 0}, {1, 0}, 20, PhysicsWorld::ALL_LAYERS, true).collider->GetObject().Name(),
        "Trigger");
}

// The first two points lie in the two arms of the shape. The point (2, 2) lies within its bounding
// box but in the corner cut out between 1 and 3.
TEST_F(PhysicsTest, ConcavePolygonIsSolidEverywhereInsideAndNowhereOutside) {
    Object& l = engine->CreateObject("L");
    l.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    auto& world = PhysicsWorld::Get();
    EXPECT_NE(world.OverlapPoint({2.5f, 0.5f}), nullptr);
    EXPECT_NE(world.OverlapPoint({0.5f, 2.5f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({2, 2}), nullptr); // the notch
}

TEST_F(PhysicsTest, ChildColliderScaledWithItsParentAttachesToTheParentsBody) {
    Object& parent = Body("Parent", {0, 10});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    Object& child = engine->CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.AddComponent<BoxCollider2D>().SetSize({1, 1});
    auto& rb = *parent.GetComponent<Rigidbody2D>();
    // The child has no body of its own, so its collider belongs to the nearest one above it, and
    // both sides must know of the link.
    EXPECT_EQ(rb.AttachedColliderCount(), 1);
    EXPECT_EQ(child.GetComponent<BoxCollider2D>()->AttachedRigidbody(), &rb);
    // World box: centre (2, 10), size 2.
    EXPECT_NE(PhysicsWorld::Get().OverlapPoint({2.9f, 10.9f}), nullptr);
    // The parent's scale applies to the child's offset as well as to its size, so the box begins
    // at x = 1. Without scaling the offset, this point would be inside.
    EXPECT_EQ(PhysicsWorld::Get().OverlapPoint({0.5f, 10}), nullptr);
    Steps(10);
    EXPECT_LT(child.GetTransform().Position().y, 10); // falls with its body
}

// Three numbers for a body in the order of creation: x, y and rotation. The final check of the
// heights relies on this layout.
struct Snapshot {
    std::vector<float> values;
};

// Runs a whole simulation in an engine of its own, with no fixture, so that two runs share nothing
// but the process-wide state the caller resets between them.
Snapshot RunPit(uint64_t seed) {
    Engine engine({true, false, seed});
    engine.CreateScene("Pit");
    Object& floor = engine.CreateObject("Floor");
    // A single line forms the left wall, the floor and the right wall. The bodies start between -8
    // and 8, inside the walls, and may fall from above their height of 10.
    floor.AddComponent<EdgeCollider2D>().SetPoints({{-10, 10}, {-10, 0}, {10, 0}, {10, 10}});
    std::vector<Object*> bodies;
    for (int i = 0; i < 60; ++i) {
        Object& o = engine.CreateObject("b");
        // The random calls must come in the same order in each run. Braces guarantee evaluation
        // from left to right, which plain function arguments do not.
        o.GetTransform().SetPosition({Random::Range(-8.0f, 8.0f), Random::Range(1.0f, 30.0f), 0});
        o.GetTransform().SetRotation({0, 0, Random::Range(0.0f, 360.0f)});
        o.AddComponent<Rigidbody2D>().SetMass(Random::Range(0.5f, 2.0f));
        // Odd numbers become boxes and even ones circles, so the pile has 30 of each and all kinds
        // of contact between them.
        if (i % 2)
            o.AddComponent<BoxCollider2D>().SetSize({Random::Range(0.3f, 1.0f), 0.6f});
        else
            o.AddComponent<CircleCollider2D>().SetRadius(Random::Range(0.2f, 0.5f));
        bodies.push_back(&o);
    }
    for (int i = 0; i < 1000; ++i)
        engine.Frame(STEP);
    Snapshot s;
    for (Object* o : bodies) {
        Vec3 p = o->GetTransform().Position();
        s.values.push_back(p.x);
        s.values.push_back(p.y);
        s.values.push_back(o->GetTransform().RotationZ());
    }
    // A new engine must count its steps from zero, and 1000 frames must have run exactly 1000
    // steps, or the runs could not be compared.
    EXPECT_EQ(PhysicsWorld::Get().StepCount(), 1000u);
    return s;
}

TEST(PhysicsDeterminism, SameSeedGivesBitIdenticalPositionsAfterAThousandSteps) {
    Log::SetStderrEnabled(false);
    Snapshot a = RunPit(42);
    // Time is kept outside the engine, so what the first run left there would change the second.
    Time::Reset();
    Snapshot b = RunPit(42);
    Time::Reset();
    Snapshot c = RunPit(43);
    Time::Reset();
    Log::SetStderrEnabled(true);
    // Fatal, because the comparison below reads as many bytes from the second array as the first
    // one holds.
    ASSERT_EQ(a.values.size(), b.values.size());
    // Compares bits and not values: 0.0 and -0.0 are equal as floats but would already mean that
    // the runs had gone different ways.
    EXPECT_EQ(std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(float)), 0);
    // A different seed has to change the result, which shows that the seed is really used and that
    // the equality above is no accident.
    EXPECT_NE(std::memcmp(a.values.data(), c.values.data(), a.values.size() * sizeof(float)), 0);
    // Starts at 1 and goes on by 3, which picks the y value out of each group of three. The small
    // margin allows for a body pressed slightly into the floor.
    for (size_t i = 1; i < a.values.size(); i += 3)
        EXPECT_GT(a.values[i], -0.01f); // all stayed in the pit
}

} // namespace
} // namespace lw::test

namespace lw::test {
namespace {

TEST_F(PhysicsTest, BodiesAndCollidersLoadTheirFieldsFromSceneData) {
    const nlohmann::json entry = nlohmann::json::parse(R"({
        "name": "Rock", "id": 1, "position": [2, 3, 0],
        "components": [
            { "type": "Rigidbody2D", "id": 2, "fields": { "bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5,
              "drag": 2, "angularDrag": 0.25, "simulated": true } },
            { "type": "PolygonCollider2D", "id": 3, "fields": { "isTrigger": true, "offset": [1, 0],
              "points": [[0, 0], [1, 0], [0, 1]] } },
            { "type": "FixedJoint2D", "id": 4, "fields": { "connectedBody": 2, "breakForce": 7,
              "autoConfigureConnectedAnchor": false } }
        ] })");
    Scene* scene = engine->Scenes().ActiveScene();
    SceneLoader loader(*scene, "inline");
    Object* rock = loader.Build(entry, nullptr);
    // The joint names its body by id, so references can only be filled in once the objects and
    // components with those ids have been built.
    loader.ResolveReferences();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(loader.ErrorCount(), 0);
    Object& copy = *engine->Instantiate(*rock); // a live copy goes through the same fields
    // Loaded object and copy go through the same checks. The numbers in the data are exact in
    // binary, so they can be compared without a tolerance.
    for (Object* o : {rock, &copy}) {
        auto* rb = o->GetComponent<Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
        EXPECT_EQ(rb->Mass(), 3);
        EXPECT_EQ(rb->GravityScale(), 0.5f);
        EXPECT_EQ(rb->Drag(), 2);
        EXPECT_EQ(rb->AngularDrag(), 0.25f);
        auto* poly = o->GetComponent<PolygonCollider2D>();
        ASSERT_NE(poly, nullptr);
        EXPECT_TRUE(poly->IsTrigger());
        EXPECT_EQ(poly->Offset(), (Vec2{1, 0}));
        EXPECT_EQ(poly->Points().size(), 3u);
        auto* joint = o->GetComponent<FixedJoint2D>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->breakForce, 7);
        EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
        EXPECT_EQ(joint->connectedBody.Get(), rb); // the copy's reference points into the copy
    }
    Steps(1);
    EXPECT_NE(PhysicsWorld::Get().OverlapPoint({3.2f, 3.2f}), nullptr); // (2,3) + offset (1,0) + the triangle
    // This point would lie inside the triangle if the offset had been lost: seen from the object
    // it is (0.2, 0.2), and with the offset it is (-0.8, 0.2).
    EXPECT_EQ(PhysicsWorld::Get().OverlapPoint({2.2f, 3.2f}), nullptr);
}

} // namespace
} // namespace lw::test
