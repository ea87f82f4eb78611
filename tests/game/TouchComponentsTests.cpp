// The touch components on the headless engine's real input: camera drag (follow, inertia, snapping, taps that
// are not drags), the four-way swipe, the finger follower's phases and the press trigger.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/CameraDrag.h"
#include "game/gameplay/CardinalDrag.h"
#include "game/gameplay/TouchFollower.h"
#include "game/gameplay/TouchTrigger.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class CameraDragTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // 100 screen pixels are one world unit, so flicks read as plain numbers.
        Input::SetScreenToWorld([](Vec2 s, float d) { return Vec3{s.x / 100, s.y / 100, d}; });
        Input::SetScreenSize({1280, 720});
        camera = &engine->CreateObject("Camera", nullptr, &NewScene());
        camera->GetTransform().SetPosition({5, 1.5f, -20});
        drag = &camera->AddComponent<CameraDrag>();
        drag->minX = 0;
        drag->maxX = 100;
    }
    void AddStops(std::initializer_list<float> xs) {
        for (float x : xs) {
            Object& stop = engine->CreateObject("Stop");
            stop.GetTransform().SetPosition({x, 0, 0});
            drag->snapPositions.push_back(&stop);
        }
    }
    float X() const { return camera->GetTransform().Position().x; }
    /// Press at x, move to each point (one frame each), and let go at the last point in the frame after.
    void Flick(float from, std::vector<float> moves, float releaseAt) {
        Input::InjectPointer(true, {from, 300});
        Frames(1, FRAME);
        for (float m : moves) {
            Input::InjectPointerMove({m, 300});
            Frames(1, FRAME);
        }
        Input::InjectPointer(false, {releaseAt, 300});
        Frames(1, FRAME);
    }
    Object* camera = nullptr;
    CameraDrag* drag = nullptr;
};

TEST_F(CameraDragTest, ClosestStopFollowsTheDirectionOfTheLastMovement) {
    AddStops({10, 0, 20}); // sorted on the first frame
    Frames(1, FRAME);
    struct Case {
        const char* name;
        float x, sign, expected;
    } cases[] = {
        {"below the first stop", -3, -1, 0},        {"above the last stop", 25, 1, 20},
        {"between, moving right", 4, 1, 10},        {"between, moving left", 14, -1, 10},
        {"on a stop, still or right", 10, 1, 10},   {"on a stop, moving left", 10, -1, 0},
        {"just past a stop, right", 10.01f, 1, 20}, {"on the first stop, left", 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(drag->GetClosestSnapx(c.x, c.sign), c.expected) << c.name;

    CameraDrag empty;
    EXPECT_FLOAT_EQ(empty.GetClosestSnapx(7.5f, 1), 7.5f) << "no stops";
}

TEST_F(CameraDragTest, ContentFollowsTheFingerThenGlidesAndStops) {
    Frames(1, FRAME);
    EXPECT_FLOAT_EQ(drag->fixedY, 1.5f);
    EXPECT_FLOAT_EQ(drag->fixedZ, -20);
    // The finger moves left by 1 unit: the camera moves right by 1 (the content moves with the finger); the last
    // frame before the release moves it another 0.3 units.
    Flick(600, {550, 500}, 470);
    // The release frame does not follow the finger; the glide takes over from there.
    EXPECT_NEAR(X(), 5 + 1 + 18 * FRAME, 1e-4);
    EXPECT_NEAR(drag->Speed(), 18 * std::pow(0.05, FRAME), 1e-3) << "0.3 units in 1/60 s";
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().y, 1.5f);
    EXPECT_FLOAT_EQ(camera->GetTransform().Position().z, -20);
    Frames(59, FRAME);
    EXPECT_NEAR(drag->Speed(), 0.9, 1e-3) << "5% of the speed is left after one second";
    float last = X();
    int frames = 0;
    while (drag->Speed() != 0 && frames < 2000) {
        Frames(1, FRAME);
        EXPECT_GE(X(), last);
        last = X();
        ++frames;
    }
    EXPECT_LT(frames, 2000);
    // The whole glide is the sum of the decaying steps, 0.3 / (1 - 0.05^(1/60)) units, less the tail below 0.01.
    EXPECT_NEAR(X() - 6, 0.3 / (1 - std::pow(0.05, FRAME)), 0.01);
    Frames(10, FRAME);
    EXPECT_FLOAT_EQ(X(), last);
}

TEST_F(CameraDragTest, RangeClampsAndANewPressStopsTheGlide) {
    drag->maxX = 6;
    Flick(600, {500}, 400); // would move past 6
    EXPECT_FLOAT_EQ(X(), 6);
    drag->maxX = 100;
    Flick(600, {500}, 400);
    ASSERT_GT(drag->Speed(), 1);
    Input::InjectPointer(true, {400, 300});
    Frames(1, FRAME);
    EXPECT_EQ(drag->Speed(), 0);
    const float held = X();
    Frames(5, FRAME);
    EXPECT_FLOAT_EQ(X(), held);
}

TEST_F(CameraDragTest, SnappingEasesToTheStopInTheDirectionOfTheFlick) {
    AddStops({0, 10, 20});
    drag->shouldSnap = true;
    drag->snapDuration = 1.5f;
    camera->GetTransform().SetPosition({10, 1.5f, -20});
    Frames(1, FRAME);
    // Finger moving left (camera right): on to 20.
    Flick(600, {500}, 450);
    EXPECT_TRUE(drag->IsSnapping());
    EXPECT_EQ(drag->Speed(), 0) << "snapping instead of gliding";
    Frames(45, FRAME);
    EXPECT_GT(X(), 11.5f);
    EXPECT_LT(X(), 20);
    Frames(50, FRAME);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_FALSE(drag->IsSnapping());
    // Finger moving right (camera left) from 20: back to 10.
    Flick(400, {500}, 550);
    Frames(95, FRAME);
    EXPECT_FLOAT_EQ(X(), 10);
    // A press during the snap holds the camera where it is.
    Flick(600, {500}, 450);
    Frames(10, FRAME);
    Input::InjectPointer(true, {450, 300});
    Frames(1, FRAME);
    EXPECT_FALSE(drag->IsSnapping());
    const float held = X();
    Frames(30, FRAME);
    EXPECT_FLOAT_EQ(X(), held);
    Input::InjectPointer(false, {450, 300});
    Frames(100, FRAME);
}

TEST_F(CameraDragTest, SnapWithoutStopsLeavesTheCameraWhereItIs) {
    drag->shouldSnap = true;
    Frames(1, FRAME);
    Flick(600, {500}, 450);
    const float released = X();
    Frames(120, FRAME);
    EXPECT_FLOAT_EQ(X(), released);
}

TEST_F(CameraDragTest, ATapIsNoDragAndATapWithAWiggleSnapsBackToItsStop) {
    AddStops({0, 10, 20});
    drag->shouldSnap = true;
    drag->snapDuration = 0.5f;
    camera->GetTransform().SetPosition({10, 1.5f, -20});
    Frames(1, FRAME);
    // A wiggle of 3 pixels is well inside the tap distance (3% of 720 pixels).
    Flick(600, {597}, 597);
    EXPECT_FALSE(drag->WasDragged());
    Frames(40, FRAME);
    EXPECT_FLOAT_EQ(X(), 10) << "a tap does not turn the page";
    // A real drag is reported until the pointer has been up for a frame.
    Input::InjectPointer(true, {600, 300});
    Frames(1, FRAME);
    Input::InjectPointerMove({560, 300});
    Frames(1, FRAME);
    EXPECT_TRUE(drag->WasDragged());
    Input::InjectPointer(false, {560, 300});
    Frames(1, FRAME);
    EXPECT_TRUE(drag->WasDragged()) << "still true in the frame of the release";
    Frames(1, FRAME);
    EXPECT_FALSE(drag->WasDragged());
}

// Swipes, followers and triggers use the world plane: without a camera a screen pixel is one world unit.
class TouchTest : public EngineFixture {
protected:
    Object& Circle(const char* name, Vec2 at, float radius, Object* parent = nullptr) {
        Object& o = engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr, &scene());
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.AddComponent<CircleCollider2D>().SetRadius(radius);
        return o;
    }
    Scene& scene() {
        if (!_scene) _scene = &NewScene();
        return *_scene;
    }
    Scene* _scene = nullptr;
};

TEST_F(TouchTest, DragDirectionIsTheNearestAxisWithTheEarlierWinningATie) {
    CardinalDrag drag;
    struct Case {
        const char* name;
        Vec3 a, b, expected;
    } cases[] = {
        {"shorter than the threshold", {0, 0, 0}, {0.2f, 0.1f, 0}, {0, 0, 0}},
        {"up", {1, 1, 0}, {1.1f, 2, 0}, {0, 1, 0}},
        {"right", {0, 0, 0}, {0.5f, -0.1f, 0}, {1, 0, 0}},
        {"down", {0, 0, 0}, {0.05f, -0.3f, 0}, {0, -1, 0}},
        {"left", {0, 0, 0}, {-2, 0.5f, 0}, {-1, 0, 0}},
        {"up-right diagonal: up", {0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {"down-left diagonal: down", {0, 0, 0}, {-1, -1, 0}, {0, -1, 0}},
        {"exactly the threshold", {0, 0, 0}, {0.25f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 d = drag.GetDragDirection(c.a, c.b);
        EXPECT_FLOAT_EQ(d.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(d.y, c.expected.y) << c.name;
    }
}

TEST_F(TouchTest, SwipeOnAChildIsReportedOnceAndALiftedFingerCancelsIt) {
    Object& parent = engine->CreateObject("Arrows", nullptr, &scene());
    auto& drag = parent.AddComponent<CardinalDrag>();
    Object& child = Circle("Arrow", {0, 0}, 1, &parent);
    Circle("Elsewhere", {10, 0}, 1);
    std::vector<std::pair<std::string, Vec3>> reports;
    drag.OnDragInDirection.Subscribe([&](Object& o, Vec3 d) { reports.emplace_back(o.Name(), d); });
    Frames(2, FRAME);

    // Down on the child, then up by more than the threshold over two frames: one report.
    Input::InjectTouch(1, TouchPhase::Began, {0.1f, 0});
    Frames(1, FRAME);
    EXPECT_TRUE(drag.hasTouchFinger);
    EXPECT_EQ(drag.touchObject.Get(), &child);
    Input::InjectTouch(1, TouchPhase::Moved, {0.1f, 0.2f});
    Frames(1, FRAME);
    EXPECT_TRUE(reports.empty()) << "0.2 is below the threshold";
    Input::InjectTouch(1, TouchPhase::Moved, {0.15f, 0.6f});
    Frames(1, FRAME);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "Arrow");
    EXPECT_FLOAT_EQ(reports[0].second.y, 1);
    Input::InjectTouch(1, TouchPhase::Moved, {-3, 0.6f});
    Frames(1, FRAME);
    EXPECT_EQ(reports.size(), 1u) << "one report per touch";
    Input::InjectTouch(1, TouchPhase::Ended, {-3, 0.6f});
    Frames(1, FRAME);

    // A second finger lifted anywhere cancels the swipe.
    Input::InjectTouch(2, TouchPhase::Began, {0, 0});
    Input::InjectTouch(3, TouchPhase::Began, {50, 50});
    Frames(1, FRAME);
    EXPECT_TRUE(drag.hasTouchFinger);
    Input::InjectTouch(3, TouchPhase::Ended, {50, 50});
    Frames(1, FRAME);
    EXPECT_FALSE(drag.hasTouchFinger);
    Input::InjectTouch(2, TouchPhase::Moved, {2, 0});
    Frames(1, FRAME);
    EXPECT_EQ(reports.size(), 1u);
    Input::InjectTouch(2, TouchPhase::Ended, {2, 0});
    Frames(1, FRAME);

    // A touch that starts on a collider that is not a child is not tracked.
    Input::InjectTouch(4, TouchPhase::Began, {10, 0});
    Frames(1, FRAME);
    EXPECT_FALSE(drag.hasTouchFinger);
    Input::InjectTouch(4, TouchPhase::Ended, {10, 0});
    Frames(1, FRAME);

    // Disabled, it hears no fingers.
    drag.SetEnabled(false);
    Input::InjectTouch(5, TouchPhase::Began, {0, 0});
    Frames(1, FRAME);
    EXPECT_FALSE(drag.hasTouchFinger);
}

TEST_F(TouchTest, FollowerCountsOneMovingFingerOverItsCollider) {
    Object& pad = Circle("Pad", {0, 0}, 2);
    auto& follower = pad.AddComponent<TouchFollower>();
    Circle("Cover", {1.5f, 0}, 1); // lies on top of the pad's right edge (created later)
    Frames(2, FRAME);
    struct Step {
        const char* name;
        int64_t finger;
        TouchPhase phase;
        Vec2 at;
        bool touched;
        Vec2 position;
    } steps[] = {
        {"one finger goes down over the pad", 1, TouchPhase::Began, {0.5f, 0.5f}, true, {0.5f, 0.5f}},
        {"held still does not count", 1, TouchPhase::Stationary, {0.5f, 0.5f}, false, {0.5f, 0.5f}},
        {"moving counts", 1, TouchPhase::Moved, {-1, 0.2f}, true, {-1, 0.2f}},
        {"moving off the pad keeps the last point", 1, TouchPhase::Moved, {5, 5}, true, {-1, 0.2f}},
        {"over the collider on top, without catchAll", 1, TouchPhase::Moved, {1.6f, 0}, true, {-1, 0.2f}},
        {"a second finger", 2, TouchPhase::Began, {0, 0}, false, {-1, 0.2f}},
        {"back to one finger", 2, TouchPhase::Ended, {0, 0}, false, {-1, 0.2f}},
        {"the one finger moves again", 1, TouchPhase::Moved, {0.3f, -0.3f}, true, {0.3f, -0.3f}},
        {"lifted", 1, TouchPhase::Ended, {0.3f, -0.3f}, false, {0.3f, -0.3f}},
    };
    for (const Step& s : steps) {
        // A finger held still sends nothing; the frame shows it as stationary.
        if (s.phase != TouchPhase::Stationary) Input::InjectTouch(s.finger, s.phase, s.at);
        Frames(1, FRAME);
        EXPECT_EQ(follower.isTouched, s.touched) << s.name;
        EXPECT_FLOAT_EQ(follower.position.x, s.position.x) << s.name;
        EXPECT_FLOAT_EQ(follower.position.y, s.position.y) << s.name;
    }
    // With catchAll the pad takes the touch under the other collider too.
    follower.catchAll = true;
    Input::InjectTouch(3, TouchPhase::Began, {1.6f, 0});
    Frames(1, FRAME);
    EXPECT_FLOAT_EQ(follower.position.x, 1.6f);
}

TEST_F(TouchTest, TriggerRaisesPressThenReleaseAndWarnsWithoutCollider) {
    Object& button = Circle("Button", {0, 0}, 1);
    auto& trigger = button.AddComponent<TouchTrigger>();
    std::vector<std::string> events;
    trigger.onTouched.Subscribe([&] { events.push_back("touched"); });
    trigger.onTouchEvent.Subscribe([&] { events.push_back("touchEvent"); });
    trigger.onTouchReleasedEvent.Subscribe([&] { events.push_back("released"); });
    Frames(2, FRAME);
    Input::InjectPointer(true, {5, 5}); // not on it
    Frames(1, FRAME);
    Input::InjectPointer(false, {5, 5});
    Frames(1, FRAME);
    EXPECT_TRUE(events.empty());
    Input::InjectPointer(true, {0.2f, 0.1f});
    Frames(1, FRAME);
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "touchEvent"}));
    Input::InjectPointer(false, {4, 4}); // released elsewhere: still the release of its press
    Frames(1, FRAME);
    EXPECT_EQ(events, (std::vector<std::string>{"touched", "touchEvent", "released"}));

    Object& bare = engine->CreateObject("Bare", nullptr, &scene());
    bare.AddComponent<TouchTrigger>();
    bare.AddComponent<TouchFollower>();
    EXPECT_EQ(log->Count("[TouchTrigger] Collider2D missing on object Bare"), 2u);
}

} // namespace
} // namespace lw::test
