// The hazard and water test levels: every hazard and zone placed from its template works in a loaded scene,
// and both levels render. With LW_SCREENSHOT_DIR set, the renders are written there as PNG files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/audio/AudioEffectLowPassFilter.h"
#include "game/gameplay/BackwardMovement.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/WaterMovement.h"
#include "game/world/CameraShakeTrigger.h"
#include "game/world/CameraZoomTrigger.h"
#include "game/world/FallingTrigger.h"
#include "game/world/PoisonousThorns.h"
#include "game/world/PositionShaker.h"
#include "game/world/RotatingCog.h"
#include "game/world/Smasher.h"
#include "game/world/Sticky.h"
#include "game/world/TriggerBox.h"
#include "game/world/WaterController.h"
#include "game/world/WaterForce.h"
#include "game/world/WaterMesh2D.h"
#include "game/world/WaterTrigger.h"
#include "game/world/Waterfall.h"
#include "game/world/WaterfallForce.h"
#include "game/world/WaterfallUVMover.h"
#include "tests/golden/RenderFixture.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class HazardSceneTest : public EngineFixture {
protected:
    void Load(const char* scene) {
        ASSERT_NE(engine->Scenes().LoadScene(scene), nullptr);
        Frames(1, 0.02);
        guide = engine->FindObjectOfType<GuideView>();
        ASSERT_NE(guide, nullptr);
        guide->StartGuide();
        guide->Pause = true;
        guide->Body()->SetGravityScale(0);
    }
    /// Puts the guide at a spot with a velocity and lets it fly for a while.
    void Fly(Vec3 from, Vec2 velocity, double seconds) {
        guide->GetTransform().SetPosition(from);
        guide->Body()->SetVelocity(velocity);
        Frames(static_cast<int>(seconds / 0.02), 0.02);
    }
    GuideView* guide = nullptr;
};

TEST_F(HazardSceneTest, EveryHazardOfTheHazardLevelWorks) {
    Load("HazardTest");
    EXPECT_EQ(engine->FindObjectsOfType<PoisonousThorns>().size(), 3u);
    ASSERT_NE(engine->FindObjectOfType<Smasher>(), nullptr);
    ASSERT_NE(engine->FindObjectOfType<Sticky>(), nullptr);
    ASSERT_NE(engine->FindObjectOfType<TriggerBox>(), nullptr);
    EXPECT_EQ(engine->FindObjectsOfType<RotatingCog>().size(), 2u);
    auto* shake = engine->FindObjectOfType<CameraShakeTrigger>();
    ASSERT_NE(shake, nullptr);
    EXPECT_NE(shake->shaker.Get(), nullptr);
    auto* zoom = engine->FindObjectOfType<CameraZoomTrigger>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(zoom->startSize, 60);
    LightController* light = guide->LightController.Get();
    ASSERT_NE(light, nullptr);
    light->AddLightValue(1);

    // The smasher (0.5 s initial delay, 0.35 s drop) lands with its thud and dust.
    Smasher* smasher = engine->FindObjectOfType<Smasher>();
    Frames(45, 0.02);
    ASSERT_NE(smasher->audioSource.Get(), nullptr);
    ASSERT_NE(smasher->audioSource->Source(), nullptr);
    EXPECT_TRUE(smasher->audioSource->Source()->IsPlaying());
    EXPECT_TRUE(smasher->smashParticles->IsPlaying());

    // Thorns on the floor take light.
    const float before = light->lightValue();
    Fly({3.5f, -2.5f, 0}, {0, -4}, 0.6);
    EXPECT_LT(light->lightValue(), before - 0.09f);

    // The slime holds the guide.
    Fly({8.5f, -2.6f, 0}, {0, -4}, 0.5);
    EXPECT_NE(engine->FindObjectOfType<Sticky>()->joint.Get(), nullptr);
    // Pulling harder than its (melting) break force tears the guide free.
    for (int i = 0; i < 10; ++i) {
        guide->Body()->AddForce({0, 6});
        Frames(1, 0.02);
    }
    EXPECT_EQ(engine->FindObjectOfType<Sticky>()->joint.Get(), nullptr);

    // Anything passing the falling trigger drops its rocks.
    auto* falling = engine->FindObjectOfType<FallingTrigger>();
    ASSERT_NE(falling, nullptr);
    ASSERT_EQ(falling->connectedObjects.size(), 3u);
    const float rockY = falling->connectedObjects[0]->Position().y;
    EXPECT_TRUE(falling->connectedObjects[0]->IsKinematic());
    Fly({15.5f, 2.5f, 0}, {5, 0}, 1.0);
    EXPECT_FALSE(falling->connectedObjects[0]->IsKinematic());
    EXPECT_LT(falling->connectedObjects[0]->Position().y, rockY - 0.5f);

    // The zoom trigger widens the view; the shake moves the camera and brings it back.
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    Fly({29, 0, 0}, {3, 0}, 2.4);
    EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
    const Vec3 cameraAt = camera->GetTransform().Position();
    shake->ShakeCamera();
    Frames(10, 0.02);
    EXPECT_GT(Vec3::Distance(camera->GetTransform().Position(), cameraAt), 0.01f);
    Frames(40, 0.02);
    EXPECT_LT(Vec3::Distance(camera->GetTransform().Position(), cameraAt), 1e-4f);

    // Through the reversing zone and out of its far side.
    Fly({37, 0.5f, 0}, {4, 0}, 0.5);
    EXPECT_NE(dynamic_cast<BackwardMovement*>(guide->GuideMovementStrategy.get()), nullptr);
    Fly({68, 0.5f, 0}, {4, 0}, 0.5);
    EXPECT_NE(dynamic_cast<ForwardMovement*>(guide->GuideMovementStrategy.get()), nullptr);
    EXPECT_TRUE(log->Contains("[OppositeDirection] Deactivating"));
}

TEST_F(HazardSceneTest, TheWaterLevelSplashesAndSwims) {
    Load("WaterTest");
    ASSERT_NE(engine->FindObjectOfType<Waterfall>(), nullptr);
    EXPECT_EQ(engine->FindObjectsOfType<WaterfallForce>().size(), 2u);
    EXPECT_EQ(engine->FindObjectsOfType<WaterfallUVMover>().size(), 2u);
    auto* pool = engine->FindObjectOfType<WaterController>();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->meshes.size(), 2u);
    EXPECT_EQ(pool->meshes[0]->columns.size(), 35u);
    ASSERT_NE(pool->audioEffectLowPassFilter.Get(), nullptr);

    // The crate falls in, splashes and muffles the sound.
    Frames(60, 0.02);
    EXPECT_TRUE(pool->audioEffectLowPassFilter->filterActive());
    bool waves = false;
    for (auto& c : pool->meshes[0]->columns)
        waves = waves || std::fabs(c.Height - 1) > 1e-3f;
    EXPECT_TRUE(waves);

    // The guide swims in the pool and is carried by the waterfall.
    Fly({8, -3.5f, 0}, {1, -1}, 0.2);
    EXPECT_NE(dynamic_cast<WaterMovement*>(guide->GuideMovementStrategy.get()), nullptr);
    EXPECT_TRUE(log->Contains("[WaterForce] Activating"));
}

// --- Pictures ------------------------------------------------------------------------------------------------

class HazardScreenshotTest : public RenderFixture {
protected:
    Bitmap Render(const char* scene, int frames) {
        EXPECT_NE(engine->Scenes().LoadScene(scene), nullptr);
        Frames(1);
        Camera* camera = Camera::Main();
        EXPECT_NE(camera, nullptr);
        if (!camera) return {};
        auto target = RenderTexture::Create(960, 540, 24);
        camera->SetTargetTexture(target);
        Frames(frames);
        Bitmap image = target->ReadPixels();
        if (const char* dir = std::getenv("LW_SCREENSHOT_DIR")) image.SavePng(std::string(dir) + "/" + scene + ".png");
        return image;
    }
    /// How many distinct colours (coarsely binned) the picture holds: an empty or failed render has one or two.
    static int Colours(const Bitmap& image) {
        std::vector<bool> seen(4096);
        int n = 0;
        for (int y = 0; y < image.Height(); y += 3)
            for (int x = 0; x < image.Width(); x += 3) {
                const uint8_t* p = image.At(x, y);
                const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
                if (!seen[static_cast<size_t>(key)]) {
                    seen[static_cast<size_t>(key)] = true;
                    ++n;
                }
            }
        return n;
    }
};

TEST_F(HazardScreenshotTest, HazardLevelRenders) {
    Bitmap image = Render("HazardTest", 90);
    ASSERT_EQ(image.Width(), 960);
    EXPECT_GT(Colours(image), 40);
}

TEST_F(HazardScreenshotTest, WaterLevelRenders) {
    Bitmap image = Render("WaterTest", 120);
    ASSERT_EQ(image.Width(), 960);
    EXPECT_GT(Colours(image), 40);
}

} // namespace
} // namespace lw::test
