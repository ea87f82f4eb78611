// The level camera: first-frame placement ahead of the guide, easing towards its target point with a speed
// that grows with the square of the distance, the margin rule that holds the guide inside the screen, and the
// offset tween.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/GuideView.h"
#include "game/world/CameraController.h"
#include "game/world/CameraUtils.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

// The guide hanging still at (10, 2), as before the level starts.
Object& Guide() {
    Object& o = Engine::Get().CreateObject("Guide");
    o.SetTag("Guide");
    o.GetTransform().SetPosition({10, 2, 0});
    o.AddComponent<Rigidbody2D>();
    o.AddComponent<GuideView>();
    return o;
}

class CameraTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->System<RenderSystem>().SetScreenSize(1920, 1080);
        NewScene("Level");
        guide = &Guide();
        Object& o = engine->CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition({0, 0, -10});
        camera = &o.AddComponent<Camera>();
        controller = &o.AddComponent<CameraController>();
    }
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }
    Vec2 Screen() const {
        const Vec3 s = camera->WorldToScreenPoint(guide->GetTransform().Position());
        return {s.x / 1920, s.y / 1080};
    }
    void MoveGuide(Vec2 by) {
        Vec3 p = guide->GetTransform().Position();
        guide->GetTransform().SetPosition({p.x + by.x, p.y + by.y, p.z});
    }
    static bool Inside(Vec2 f) { return f.x >= 0.2f && f.x <= 0.8f && f.y >= 0.2f && f.y <= 0.8f; }

    Object* guide = nullptr;
    Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraTest, FirstFramePlacesTheCameraAheadOfTheGuide) {
    Frames(1);
    EXPECT_EQ(controller->guideTransform.Get(), guide);
    EXPECT_EQ(controller->mainCamera.Get(), camera);
    EXPECT_EQ(CameraPosition(), Vec3(15, 2, -10));
    EXPECT_EQ(controller->offset(), Vec2(-5, 0));
    Frames(30);
    EXPECT_EQ(CameraPosition(), Vec3(15, 2, -10)); // on its target point: nothing to do

    controller->SetToInitialPosition({-5, 0});
    EXPECT_EQ(controller->cameraCharacterOffset, Vec2(-5, 0));
    EXPECT_EQ(CameraPosition(), Vec3(5, 2, -10));
}

TEST_F(CameraTest, OffsetSetBeforeTheFirstFrameIsKept) {
    // A level that starts flying backwards places the guide and sets the backward offset while it is set up,
    // before the camera's first frame; that frame must not put the default back.
    controller->SetToInitialPosition({-5, 0});
    Frames(1);
    EXPECT_EQ(controller->cameraCharacterOffset, Vec2(-5, 0));
    EXPECT_EQ(CameraPosition(), Vec3(5, 2, -10));
    Frames(30);
    EXPECT_EQ(CameraPosition(), Vec3(5, 2, -10));
}

TEST_F(CameraTest, FollowSpeedGrowsWithTheSquareOfTheDistance) {
    struct Case {
        float distance;
        float unitsPerSecond; // 5 e^2 / 16
    };
    const Case cases[] = {{1, 0.3125f}, {2, 1.25f}, {4, 5}, {8, 20}};
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Put the target point c.distance to the right of the camera, with the guide well inside the screen.
        controller->SetToInitialPosition(CameraController::defaultCameraOffset);
        controller->cameraCharacterOffset = {5 + c.distance, 0};
        const float before = CameraPosition().x;
        Frames(1);
        EXPECT_NEAR(CameraPosition().x - before, c.unitsPerSecond / 60, 1e-4);
        EXPECT_FLOAT_EQ(CameraPosition().y, 2);
    }
}

TEST_F(CameraTest, StillGuideIsConvergedOnAndSnappedOntoOnceCloserThanAHundredth) {
    Frames(1);
    controller->cameraCharacterOffset = {4, 0.5f}; // target point (14, 2.5); camera at (15, 2)
    const Vec3 target{14, 2.5f, -10};
    float last = 1e9f;
    int frames = 0;
    while (CameraPosition() != target && frames < 40000) {
        Frames(1);
        ++frames;
        const Vec3 d = CameraPosition() - target;
        const float e = std::sqrt(d.x * d.x + d.y * d.y);
        ASSERT_LE(e, last);
        last = e;
    }
    EXPECT_EQ(CameraPosition(), target);
    EXPECT_GT(frames, 1000); // slow when close: the last hundredths take most of the time
}

TEST_F(CameraTest, GuideReachingTheMarginIsHeldWhereItLastWasInside) {
    Frames(1);
    struct Case {
        const char* name;
        Vec2 jump;
    };
    const Case cases[] = {{"up", {0, 4.5f}}, {"down", {0, -4.5f}}, {"right", {17, 0}}, {"left", {-6, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(2);
        ASSERT_TRUE(Inside(Screen()));
        const Vec2 lastInside = controller->offset();
        MoveGuide(c.jump);
        ASSERT_FALSE(Inside(Screen()));
        Frames(1);
        const Vec3 g = guide->GetTransform().Position(), cam = CameraPosition();
        EXPECT_FLOAT_EQ(g.x - cam.x, lastInside.x);
        EXPECT_FLOAT_EQ(g.y - cam.y, lastInside.y);
        EXPECT_FLOAT_EQ(cam.z, -10);
        EXPECT_EQ(controller->offset(), lastInside);
        EXPECT_TRUE(Inside(Screen())); // never in the margin for more than one frame
    }
}

TEST_F(CameraTest, OffsetLeftAtZeroIsTakenFromTheNextFrame) {
    Frames(1);
    controller->SetToInitialPosition({0, 0}); // the camera sits exactly on the guide
    Frames(1);
    EXPECT_EQ(controller->offset(), Vec2(0, 0));
    // Straight into the margin: the camera keeps the guide where it is instead of jumping onto it.
    const Vec3 before = CameraPosition();
    MoveGuide({0, 5});
    Frames(1);
    EXPECT_EQ(controller->offset(), Vec2(0, 5));
    EXPECT_EQ(CameraPosition(), before);
}

TEST_F(CameraTest, SecondOffsetTweenReplacesTheFirstWithoutCompletingIt) {
    Frames(1);
    controller->AnimateToNewOffset({-5, 0}, 3);
    Frames(30);
    const Vec2 midway = controller->cameraCharacterOffset;
    EXPECT_LT(midway.x, 5);
    EXPECT_GT(midway.x, -5);
    controller->AnimateToNewOffset({0, 3}, 1);
    EXPECT_EQ(controller->cameraCharacterOffset, midway); // not jumped to the first tween's end
    Frames(61);
    EXPECT_EQ(controller->cameraCharacterOffset, Vec2(0, 3));
    EXPECT_FALSE(controller->IsAnimatingOffset());
    Frames(120);
    EXPECT_EQ(controller->cameraCharacterOffset, Vec2(0, 3));
}

TEST_F(CameraTest, WithoutAGuideNothingMoves) {
    engine->Destroy(*guide);
    Frames(1);
    Frames(30);
    EXPECT_EQ(CameraPosition(), Vec3(0, 0, -10));
    EXPECT_EQ(log->Lines().size(), 0u);
}

TEST_F(CameraTest, PixelSizeInWorldUnits) {
    camera->fieldOfView = 60;
    const float nearHeight = 2 * camera->nearClipPlane * std::tan(30.0f * 3.14159265f / 180);
    EXPECT_NEAR(CameraUtils::UnitsPerPixel(*camera), nearHeight / 1080, 1e-6);
    EXPECT_NEAR(CameraUtils::PixelsPerUnit(*camera), 1080 / nearHeight, 0.5);
    camera->orthographic = true;
    camera->orthographicSize = 5.4f;
    EXPECT_NEAR(CameraUtils::UnitsPerPixel(*camera), 0.01f, 1e-6);
    EXPECT_NEAR(CameraUtils::PixelsPerUnit(*camera), 100, 1e-2);
}

class CameraTemplateTest : public test::EngineFixture {};

TEST_F(CameraTemplateTest, LevelCameraStartsAheadOfTheGuide) {
    NewScene("Level");
    Object& guide = Guide();
    Object* rig = engine->Instantiate("Prefabs/Level/Camera");
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
    auto* controller = rig->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->mainCamera.Get(), rig->GetComponent<Camera>());
    Frames(1);
    EXPECT_EQ(controller->guideTransform.Get(), &guide);
    EXPECT_EQ(rig->GetTransform().Position(), Vec3(15, 2, -10));
}

} // namespace
} // namespace lw
