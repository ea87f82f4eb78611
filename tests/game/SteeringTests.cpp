// Wisp steering: the steering step, the waiting wisp's approach and collection, and the swarm's modifiers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/EllipseMovementModifier.h"
#include "game/gameplay/FollowGuideModifier.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/ShapeTestModifier.h"
#include "game/gameplay/WaitForGuide.h"
#include "game/gameplay/WispStearingBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr double STEP = 0.02;

// A modifier with a fixed push and flags set from outside.
class Scripted final : public IPhysicModifier {
public:
    explicit Scripted(Vec2 push, std::string name, std::vector<std::string>* journal)
        : _push(push), _name(std::move(name)), _journal(journal) {}
    Vec3 Execute() override { return {_push, 7}; }
    bool ClearFlag() override {
        _journal->push_back(_name + ".clear?");
        return clear;
    }
    bool NotifyFlag() override {
        _journal->push_back(_name + ".notify?");
        return notify;
    }
    bool clear = false, notify = false;

private:
    Vec2 _push;
    std::string _name;
    std::vector<std::string>* _journal;
};

class SteeringTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        guide = &engine->CreateObject("Guide");
        Object& w = engine->CreateObject("Wisp");
        w.AddComponent<CircleCollider2D>().SetRadius(0.1f);
        body = &w.AddComponent<Rigidbody2D>();
        body->SetGravityScale(0); // a wisp hangs where it is until steered
        steering = &w.AddComponent<WispStearingBehaviour>();
        steering->onModifierNotify.Subscribe([this](IPhysicModifier&) { journal.push_back("notified"); });
        steering->onModifierCleared.Subscribe([this](IPhysicModifier&) { journal.push_back("cleared"); });
    }
    void Steps(int n) { Frames(n, STEP); }
    void PlaceGuide(Vec2 p) { guide->GetTransform().SetPosition({p.x, p.y, 0}); }
    std::shared_ptr<WaitForGuide> Wait() {
        auto wait = std::make_shared<WaitForGuide>(*guide, *steering);
        steering->SetModifiers({wait});
        return wait;
    }
    size_t Count(const char* what) const {
        return static_cast<size_t>(std::count(journal.begin(), journal.end(), what));
    }

    Object* guide = nullptr;
    Rigidbody2D* body = nullptr;
    WispStearingBehaviour* steering = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SteeringTest, AStepAddsTheSumOfThePushesThenAsksNotifyBeforeClearAndDropsTheFinished) {
    auto a = std::make_shared<Scripted>(Vec2{1, 0}, "a", &journal);
    auto b = std::make_shared<Scripted>(Vec2{0.5f, -2}, "b", &journal);
    b->notify = true;
    b->clear = true;
    steering->SetModifiers({a, b});
    body->SetVelocity({1, 1});
    Steps(1);
    EXPECT_EQ(body->Velocity(), (Vec2{2.5f, -1}));
    // Per modifier in order: notify asked first (it may consume its flag), then clear; the removal that
    // follows may ask clear again.
    ASSERT_GE(journal.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 6),
              (std::vector<std::string>{"a.notify?", "a.clear?", "b.notify?", "notified", "b.clear?", "cleared"}));
    ASSERT_EQ(steering->Modifiers().size(), 1u);
    EXPECT_EQ(steering->Modifiers()[0], a);

    // Without modifiers nothing steers: the body keeps its velocity.
    steering->SetModifiers({});
    Steps(3);
    EXPECT_EQ(body->Velocity(), (Vec2{2.5f, -1}));
}

TEST_F(SteeringTest, ANewListSetByTheClearedHandlerIsKept) {
    // A collected wisp is given its swarm steering from inside the cleared event.
    auto done = std::make_shared<Scripted>(Vec2{}, "done", &journal);
    done->clear = true;
    auto next = std::make_shared<Scripted>(Vec2{}, "next", &journal);
    steering->onModifierCleared.Subscribe([&](IPhysicModifier&) { steering->SetModifiers({next}); });
    steering->SetModifiers({done});
    Steps(1);
    ASSERT_EQ(steering->Modifiers().size(), 1u);
    EXPECT_EQ(steering->Modifiers()[0], next);
}

TEST_F(SteeringTest, RemoveModifierTakesOutEveryModifierOfExactlyThatType) {
    auto wait = std::make_shared<WaitForGuide>(*guide, *steering);
    auto follow1 = std::make_shared<FollowGuideModifier>(*guide, *steering);
    auto follow2 = std::make_shared<FollowGuideModifier>(*guide, *steering);
    steering->SetModifiers({follow1, wait, follow2});
    steering->RemoveModifier<FollowGuideModifier>();
    ASSERT_EQ(steering->Modifiers().size(), 1u);
    EXPECT_EQ(steering->Modifiers()[0], wait);
}

TEST_F(SteeringTest, AttractionAggressivityIsKeptWithinATenthAndOneFromTheFirstFrame) {
    struct Case {
        float set, kept;
    };
    for (Case c : {Case{0, 0.1f}, Case{5, 1}, Case{0.5f, 0.5f}}) {
        Object& o = engine->CreateObject("W");
        auto& s = o.AddComponent<WispStearingBehaviour>();
        s.attractionAggressivity = c.set;
        Steps(1);
        EXPECT_FLOAT_EQ(s.attractionAggressivity, c.kept);
    }
}

TEST_F(SteeringTest, AWispAtRestIsCollectedInTheFirstStepTheGuideIsInsideTheRadius) {
    Wait();
    PlaceGuide({4.05f, 0});
    Steps(5);
    EXPECT_TRUE(journal.empty());
    PlaceGuide({3.95f, 0});
    Steps(1);
    // Resting, it cannot be pulled: it clears at once without notifying.
    EXPECT_EQ(journal, (std::vector<std::string>{"cleared"}));
    EXPECT_TRUE(steering->Modifiers().empty());
    EXPECT_EQ(body->Velocity(), (Vec2{0, 0}));
}

TEST_F(SteeringTest, AMovingWispInsideTheRadiusIsPulledAndNotifiesOnceUntilItReachesTheGuide) {
    auto wait = Wait();
    PlaceGuide({3, 0});
    body->SetVelocity({0, 1});
    Steps(1);
    // Pulled by the offset to the guide.
    EXPECT_NEAR(body->Velocity().x, 3, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, 1, 1e-5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"notified"}));
    const Vec2 at = steering->GetTransform().Position().XY();
    PlaceGuide(at + Vec2{2, 0});
    Steps(1);
    EXPECT_EQ(Count("notified"), 1u);
    EXPECT_FALSE(wait->clearFlag);
    // Within 0.2 of the guide it is caught.
    PlaceGuide(steering->GetTransform().Position().XY() + Vec2{0.1f, 0});
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"notified", "cleared"}));
    EXPECT_TRUE(steering->Modifiers().empty());
}

TEST_F(SteeringTest, AWispThatSlowsDownInsideTheRadiusIsCollected) {
    Wait();
    PlaceGuide({0, 2});
    body->SetVelocity({0.6f, 0});
    Steps(1);
    EXPECT_EQ(Count("notified"), 1u);
    body->SetVelocity({0.3f, 0.3f});
    Steps(1);
    EXPECT_EQ(Count("cleared"), 1u);
}

TEST_F(SteeringTest, LeavingTheRadiusAndComingBackNotifiesAgain) {
    auto wait = Wait();
    struct Visit {
        float guideX;
        size_t notified;
    };
    // The wisp is kept moving sideways so every step inside the radius is an approach, not a catch.
    const Visit visits[] = {{3, 1}, {2.5f, 1}, {6, 1}, {3.5f, 2}, {3, 2}, {10, 2}, {2, 3}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.guideX);
        body->SetVelocity({0, 1});
        PlaceGuide(steering->GetTransform().Position().XY() + Vec2{v.guideX, 0});
        Steps(1);
        EXPECT_EQ(Count("notified"), v.notified);
    }
    EXPECT_EQ(Count("cleared"), 0u);
    EXPECT_FALSE(wait->NotifyFlag()); // consumed by the step that raised it
}

TEST_F(SteeringTest, NotifyFlagAnswersTrueOncePerArming) {
    Steps(1); // the steering finds its body on its first frame
    WaitForGuide wait(*guide, *steering);
    PlaceGuide({1, 0});
    body->SetVelocity({0, 2});
    wait.Execute();
    wait.Execute();
    EXPECT_TRUE(wait.NotifyFlag());
    EXPECT_FALSE(wait.NotifyFlag());
    wait.Execute();
    EXPECT_FALSE(wait.NotifyFlag());
    PlaceGuide({9, 0});
    wait.Execute();
    PlaceGuide({1, 0});
    wait.Execute();
    EXPECT_TRUE(wait.NotifyFlag());
}

TEST_F(SteeringTest, FollowingIsASpringToTheGuideWithALittleDampingAndStopsWhenTheGuideIsGone) {
    FollowGuideModifier follow(*guide, *steering);
    steering->GetTransform().SetPosition({1, 1, 0});
    PlaceGuide({4, -1});
    guide->GetTransform().SetPosition({4, -1, 5}); // depth plays no part
    body->SetVelocity({2, 4});
    Steps(1); // the body picks up the code move and the velocity
    const Vec2 wisp = steering->GetTransform().Position().XY();
    const Vec2 v = body->Velocity();
    const Vec3 pull = follow.Execute();
    EXPECT_NEAR(pull.x, (4 - wisp.x) - 0.05f * v.x, 1e-5f);
    EXPECT_NEAR(pull.y, (-1 - wisp.y) - 0.05f * v.y, 1e-5f);
    EXPECT_EQ(pull.z, 0);
    EXPECT_FALSE(follow.ClearFlag());
    EXPECT_FALSE(follow.NotifyFlag());

    engine->DestroyImmediate(*guide);
    EXPECT_EQ(follow.Execute(), (Vec3{0, 0, 0}));
}

TEST_F(SteeringTest, TheEllipseTurnsATallSmallOvalWithVerticalDamping) {
    struct Case {
        float t, speed, rotationSpeed, startAngle, vy;
        Vec2 expected;
    };
    const float quarter = PI / 2 / (5 * 0.8f); // the time at which 5 x speed x t is a quarter turn for speed 0.8
    const Case cases[] = {
        {0, 0.8f, 0, 0, 0, {0.1f, 0}},
        {quarter, 0.8f, 0, 0, 0, {0, 0.3f}},
        {0, 0.8f, 0, 90, 0, {0, 0.1f}},
        {quarter, 0.8f, 0, 90, 0, {-0.3f, 0}},
        {0, 0.8f, 0, 0, 2, {0.1f, -0.1f}},
        // After 1 second at rotation speed 1 the ellipse has turned 50 more degrees.
        {1, 0.8f, 1, 40, 0, {-0.3f * std::sin(4.0f), 0.1f * std::cos(4.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t=" << c.t << " angle=" << c.startAngle << " vy=" << c.vy);
        const Vec2 r = EllipseMovementModifier::Offset(c.t, c.speed, c.rotationSpeed, c.startAngle, c.vy);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }

    Random::SetSeed(3);
    for (int i = 0; i < 50; ++i) {
        EllipseMovementModifier m(steering->GetObject());
        ASSERT_GE(m.speed, 0.7f);
        ASSERT_LE(m.speed, 0.8f);
        ASSERT_GE(m.rotationSpeed, -1);
        ASSERT_LE(m.rotationSpeed, 1);
        ASSERT_GE(m.startAngle, 0);
        ASSERT_LE(m.startAngle, 100);
    }
}

TEST_F(SteeringTest, TheEllipseReadsGameTimeAndTheWispsVerticalSpeed) {
    Random::SetSeed(11);
    auto ellipse = std::make_shared<EllipseMovementModifier>(steering->GetObject());
    body->SetVelocity({0, -1});
    Steps(10);
    const Vec3 r = ellipse->Execute();
    const Vec2 expected = EllipseMovementModifier::Offset(static_cast<float>(Time::GameTime()), ellipse->speed,
                                                          ellipse->rotationSpeed, ellipse->startAngle, -1);
    EXPECT_NEAR(r.x, expected.x, 1e-6f);
    EXPECT_NEAR(r.y, expected.y, 1e-6f);
    EXPECT_EQ(ellipse->vel, r.XY());
}

TEST_F(SteeringTest, TheRingSpreadsTheSwarmByWholeDegrees) {
    EXPECT_EQ(ShapeTestModifier::RingStep(7), 51);
    EXPECT_EQ(360 - 6 * ShapeTestModifier::RingStep(7), 54); // the gap the ring leaves with 7 wisps
    EXPECT_EQ(ShapeTestModifier::RingStep(1), 360);
    EXPECT_EQ(ShapeTestModifier::RingStep(0), 0);
    EXPECT_EQ(ShapeTestModifier::RingStep(400), 0);

    const Vec2 p = ShapeTestModifier::Pull(0, 2, 7, {0, 0});
    EXPECT_NEAR(p.x, 0.1f * std::cos(102 * DEG2RAD), 1e-6f);
    EXPECT_NEAR(p.y, 0.1f * std::sin(102 * DEG2RAD), 1e-6f);
    // The ring turns back one radian per second, and the wisp's own velocity damps the pull.
    const Vec2 q = ShapeTestModifier::Pull(1, 0, 7, {1, -2});
    EXPECT_NEAR(q.x, 0.1f * std::cos(-1.0f) - 0.1f, 1e-6f);
    EXPECT_NEAR(q.y, 0.1f * std::sin(-1.0f) + 0.2f, 1e-6f);
}

TEST_F(SteeringTest, TheRingFindsTheWispInTheSwarmListEveryStep) {
    Object& swarm = engine->CreateObject("Swarm");
    std::vector<Ref<Object>> wisps{&engine->CreateObject("Other"), &steering->GetObject()};
    ShapeTestModifier ring(*steering, wisps, swarm.Life());
    const float t = static_cast<float>(Time::GameTime());
    Vec3 r = ring.Execute();
    EXPECT_NEAR(r.x, ShapeTestModifier::Pull(t, 1, 2, {}).x, 1e-6f);
    EXPECT_NEAR(r.y, ShapeTestModifier::Pull(t, 1, 2, {}).y, 1e-6f);

    // A later joiner changes the spread for everyone.
    wisps.insert(wisps.begin(), Ref<Object>(&engine->CreateObject("Third")));
    r = ring.Execute();
    EXPECT_NEAR(r.x, ShapeTestModifier::Pull(t, 2, 3, {}).x, 1e-6f);

    // Once the list's owner is gone the wisp is in no list.
    engine->DestroyImmediate(swarm);
    r = ring.Execute();
    EXPECT_NEAR(r.x, ShapeTestModifier::Pull(t, -1, 0, {}).x, 1e-6f);
    EXPECT_NEAR(r.y, ShapeTestModifier::Pull(t, -1, 0, {}).y, 1e-6f);
}

// Flies a guide forwards with a recorded pattern, as the guide component will.
class PatternFlyer final : public Component {
    LW_COMPONENT(PatternFlyer)
public:
    ForwardMovement movement;
    int step = 0;
    void FixedUpdate() override { movement.DoPhysicsStep(*GetComponent<Rigidbody2D>(), (step++ / 25) % 3 != 2); }
};

class SwarmFlightTest : public EngineFixture {
protected:
    // Positions of the guide and five following wisps after every frame of a 6-second flight from seed 5.
    std::vector<std::vector<Vec2>> Fly() {
        NewScene();
        Random::SetSeed(5);
        Object& g = engine->CreateObject("Guide");
        auto& grb = g.AddComponent<Rigidbody2D>();
        grb.SetMass(0.25f);
        grb.SetGravityScale(0.5f);
        g.AddComponent<PatternFlyer>();
        std::vector<Object*> wisps;
        for (int i = 0; i < 5; ++i) {
            Object& w = engine->CreateObject("Wisp");
            w.GetTransform().SetPosition({-1.0f - static_cast<float>(i), 1, 0});
            w.AddComponent<Rigidbody2D>().SetGravityScale(0);
            auto& steering = w.AddComponent<WispStearingBehaviour>();
            steering.SetModifiers(
                {std::make_shared<FollowGuideModifier>(g, steering), std::make_shared<EllipseMovementModifier>(w)});
            wisps.push_back(&w);
        }
        std::vector<std::vector<Vec2>> frames;
        for (int f = 0; f < 300; ++f) {
            Frames(1, STEP);
            std::vector<Vec2> at{g.GetTransform().Position().XY()};
            for (Object* w : wisps)
                at.push_back(w->GetTransform().Position().XY());
            frames.push_back(at);
        }
        return frames;
    }
};

TEST_F(SwarmFlightTest, TheSwarmStaysAroundTheFlyingGuideAndTheSameSeedRepeatsTheFlightExactly) {
    const auto first = Fly();
    const Vec2 travelled = first.back()[0] - first.front()[0];
    EXPECT_GT(travelled.x, 10); // the guide really flew
    // After two seconds of catching up (they start up to 5 units behind) every wisp keeps close to the guide,
    // wobbling on its ellipse and lagging a little when the guide turns between climbing and falling.
    float farthest = 0;
    for (size_t f = 100; f < first.size(); ++f)
        for (size_t w = 1; w < first[f].size(); ++w)
            farthest = std::max(farthest, Vec2::Distance(first[f][w], first[f][0]));
    EXPECT_LT(farthest, 1.25f);
    EXPECT_GT(farthest, 0.05f);

    TearDown();
    SetUp();
    const auto second = Fly();
    ASSERT_EQ(second.size(), first.size());
    for (size_t f = 0; f < first.size(); ++f)
        ASSERT_EQ(second[f], first[f]) << "frame " << f;
}

} // namespace
} // namespace lw::test
