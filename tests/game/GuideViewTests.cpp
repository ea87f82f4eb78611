// The guide on its real template: flight under injected input, the start glide, the light display with its
// recharge swell and flicker, and the failure and pause cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/GuideView.h"
#include "game/world/LightController.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr double STEP = 0.02; // one frame = exactly one fixed step

// Notes the velocity the movement kind left on the body (it runs right after the guide in the same step).
class VelocityProbe final : public Component {
    LW_COMPONENT(VelocityProbe)
public:
    std::vector<Vec2> seen;
    void FixedUpdate() override { seen.push_back(GetComponent<Rigidbody2D>()->Velocity()); }
};

class GuideViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        light = &engine->CreateObject("LightController").AddComponent<LightController>();
        Object* g = engine->Instantiate("Prefabs/Level/Guide");
        ASSERT_NE(g, nullptr);
        guide = g->GetComponent<GuideView>();
        ASSERT_NE(guide, nullptr);
        guide->LightController = light;
        probe = &g->AddComponent<VelocityProbe>();
        Frames(1, STEP);
    }
    void Hold(bool held, int steps) {
        Input::InjectPointer(held, {10, 10});
        Frames(steps, STEP);
    }
    Transform& Light() { return guide->LightRenderer->GetTransform(); }

    LightController* light = nullptr;
    GuideView* guide = nullptr;
    VelocityProbe* probe = nullptr;
};

TEST_F(GuideViewTest, HoldingClampsTheFlightToThreeAndSixAndReleasingFallsAtMostEightWhileDriftingRight) {
    guide->InitAtPosition({0, 0, 0});
    guide->StartGuide();
    probe->seen.clear();
    Hold(true, 100);
    ASSERT_EQ(probe->seen.size(), 100u);
    // Responsive: full forward speed within a quarter of a second, and the clamp holds from then on.
    const auto firstAtTop =
        std::find_if(probe->seen.begin(), probe->seen.end(), [](Vec2 v) { return v.x == 3.0f && v.y == 6.0f; });
    ASSERT_NE(firstAtTop, probe->seen.end());
    EXPECT_LT(probe->seen[12].x, 3.0f + 1e-6f);
    EXPECT_FLOAT_EQ(probe->seen[12].x, 3.0f);
    for (auto it = firstAtTop; it != probe->seen.end(); ++it) {
        EXPECT_FLOAT_EQ(it->x, 3.0f);
        EXPECT_FLOAT_EQ(it->y, 6.0f);
    }
    EXPECT_GT(guide->GetTransform().Position().x, 4.5f);

    probe->seen.clear();
    Hold(false, 300);
    float lowest = 0;
    for (Vec2 v : probe->seen) {
        EXPECT_GE(v.y, -8.0f);
        EXPECT_GE(v.x, -0.5f);
        lowest = std::min(lowest, v.y);
    }
    EXPECT_FLOAT_EQ(lowest, -8.0f); // it does reach the fall limit
    // Floaty: a second after letting go it is still rising or barely falling.
    EXPECT_GT(probe->seen[50].y, -1.5f);
    EXPECT_GT(guide->Body()->Velocity().x, 0); // still drifting right

    // From the full fall a press turns the guide upwards within a second.
    probe->seen.clear();
    Hold(true, 50);
    EXPECT_GT(probe->seen.back().y, 0);
}

TEST_F(GuideViewTest, NothingMovesTheHangingGuideAndPauseLeavesItToGravity) {
    Hold(true, 30);
    EXPECT_FALSE(guide->Body()->Simulated());
    EXPECT_EQ(guide->GetTransform().Position().XY(), Vec2(0, 0));

    guide->StartGuide();
    guide->Pause = true;
    Hold(true, 30);
    EXPECT_LT(guide->Body()->Velocity().y, -2.0f); // the press pushes nothing while paused
    EXPECT_NEAR(guide->Body()->Velocity().x, 0, 1e-4);
    guide->OnResumeGame();
    Hold(true, 30);
    EXPECT_FLOAT_EQ(probe->seen.back().x, 3.0f);
}

TEST_F(GuideViewTest, MissingMovementKindIsLoggedOnceWithItsCountAndTheGuideFalls) {
    guide->StartGuide();
    guide->GuideMovementStrategy = nullptr;
    log->Clear();
    Hold(true, 10);
    EXPECT_EQ(log->Count("No guideMovementStrategy set !"), 1u);
    Log::FlushRepeats();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Log] Repeated 10 times: No guideMovementStrategy set !"));
    EXPECT_LT(guide->Body()->Velocity().y, 0);
}

TEST_F(GuideViewTest, LightStrengthAndScaleFollowTheValueClampedToTheRange) {
    struct Case {
        float value, strength, scale;
    } cases[] = {{-0.5f, 0, 1.5f},   {0, 0, 1.5f}, {0.25f, 0.25f, 2.25f},
                 {0.5f, 0.5f, 3.0f}, {1, 1, 4.5f}, {1.2f, 1, 4.5f}};
    for (const Case& c : cases) {
        guide->SetLightStrength(c.value);
        EXPECT_FLOAT_EQ(guide->LightStrength(), c.strength) << c.value;
        EXPECT_FLOAT_EQ(Light().LocalScale().x, c.scale) << c.value;
        EXPECT_FLOAT_EQ(Light().LocalScale().z, c.scale) << c.value;
    }
}

TEST_F(GuideViewTest, RechargeSwellsTheLightForThreeQuartersOfASecondThenItFollowsTheReserve) {
    guide->StartGuide();
    Hold(false, 2);
    EXPECT_FLOAT_EQ(Light().LocalScale().x, 1.5f); // empty reserve

    light->AddLightValue(0.5f);
    EXPECT_FALSE(guide->UpdatesLightStrength());
    Frames(20, STEP); // 0.4 s: swelling
    EXPECT_GT(Light().LocalScale().x, 2.5f);
    EXPECT_GT(guide->LightStrength(), 0.2f);
    EXPECT_LT(guide->LightStrength(), 0.5f);
    Frames(18, STEP); // 0.76 s
    EXPECT_TRUE(guide->UpdatesLightStrength());
    EXPECT_FLOAT_EQ(guide->LightStrength(), 0.5f);
    Frames(2, STEP);
    EXPECT_FLOAT_EQ(Light().LocalScale().x, 3.0f); // back to the reserve's size at once
}

TEST_F(GuideViewTest, FlickerWaversTheLightWithinItsRangeOnlyWhileAsked) {
    Random::SetSeed(3);
    guide->StartGuide();
    light->AddLightValueInternal(0.5f);
    Frames(40, STEP); // past the swell
    guide->shouldFlicker = true;
    float lo = 1, hi = 0;
    for (int i = 0; i < 100; ++i) {
        Frames(1, STEP);
        lo = std::min(lo, guide->LightStrength());
        hi = std::max(hi, guide->LightStrength());
    }
    EXPECT_LT(lo, 0.45f);
    EXPECT_GT(hi, 0.55f);
    EXPECT_GE(lo, 0.5f * 0.6f - 1e-5f);
    EXPECT_LE(hi, 0.5f * 1.4f + 1e-5f);

    // A full light can flicker down but never above 1; an empty one stays dark.
    light->AddLightValueInternal(1.0f);
    Frames(40, STEP);
    for (int i = 0; i < 50; ++i) {
        Frames(1, STEP);
        EXPECT_LE(guide->LightStrength(), 1.0f);
    }
    light->AddLightValueInternal(0.0f);
    Frames(40, STEP);
    EXPECT_FLOAT_EQ(guide->LightStrength(), 0.0f);
    EXPECT_FLOAT_EQ(Light().LocalScale().x, 1.5f);

    // A hazard's flicker lasts its duration (the longest request wins), then the light is steady again.
    guide->shouldFlicker = false;
    light->AddLightValueInternal(0.5f);
    Frames(40, STEP);
    guide->Flicker(0.8f);
    guide->Flicker(0.3f);
    EXPECT_FLOAT_EQ(guide->InternalFlickeringDuration(), 0.8f);
    Frames(20, STEP);
    EXPECT_NEAR(guide->InternalFlickeringDuration(), 0.4f, 1e-4);
    Frames(21, STEP);
    EXPECT_FLOAT_EQ(guide->LightStrength(), 0.5f);
}

} // namespace
} // namespace lw::test
