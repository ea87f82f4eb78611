// The test level opened on its own, without the application context: it sets itself up with the default
// settings and the first press starts guide and light.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelView.h"
#include "game/gameplay/SpecialWisp.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/world/LightController.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class LevelSoloTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(engine->Scenes().LoadScene("TestLevel"), nullptr);
        Frames(1);
        level = engine->FindObjectOfType<LevelView>();
        guide = engine->FindObjectOfType<GuideView>();
        swarm = engine->FindObjectOfType<SwarmView>();
        light = engine->FindObjectOfType<LightController>();
        ASSERT_TRUE(level && guide && swarm && light);
    }
    void Press() {
        Input::InjectPointer(true, {100, 100});
        Frames(1);
    }

    LevelView* level = nullptr;
    GuideView* guide = nullptr;
    SwarmView* swarm = nullptr;
    LightController* light = nullptr;
};

TEST_F(LevelSoloTest, SetsItselfUpWithDefaultsAndWaitsForTheFirstPress) {
    EXPECT_TRUE(log->Contains("[LevelView] base.Start threw exception -> Assuming context is not set up and switching "
                              "to solo mode ex="));
    EXPECT_TRUE(level->IsSoloMode());
    EXPECT_TRUE(level->WaitsForTouch());
    EXPECT_FLOAT_EQ(light->lightDeduction, 1.0f / 14.0f);
    EXPECT_FLOAT_EQ(light->lightValue(), 1.0f);
    EXPECT_FALSE(light->started());

    // Every spot has its wisp, with the default values, under the level's object.
    auto collectables = engine->FindObjectsOfType<CollectableWisp>();
    ASSERT_EQ(collectables.size(), 9u);
    int special = 0;
    for (CollectableWisp* w : collectables) {
        EXPECT_FLOAT_EQ(w->LightRecharge, 1);
        EXPECT_FLOAT_EQ(w->AttractionRadius, 4);
        EXPECT_FLOAT_EQ(w->AttractionAggressivity, 1);
        EXPECT_FALSE(w->superCharge);
        EXPECT_EQ(w->GetTransform().Parent(), &level->GetTransform());
        if (dynamic_cast<SpecialWisp*>(w)) ++special;
    }
    EXPECT_EQ(special, 3);

    // The guide hangs 3 units above the start (gliding down) with one wisp of the swarm around it.
    EXPECT_FALSE(guide->Started);
    EXPECT_FALSE(guide->Body()->Simulated());
    EXPECT_NEAR(guide->GetTransform().Position().x, 0, 1e-4);
    EXPECT_GT(guide->GetTransform().Position().y, 4.9f);
    ASSERT_EQ(swarm->wisps.size(), 1u);
    EXPECT_NE(swarm->wisps[0]->GetComponent<SwarmWisp>(), nullptr);
    EXPECT_LT(Vec3::Distance(swarm->wisps[0]->GetTransform().Position(), {0, 5, 0}), 0.55f);

    Press();
    EXPECT_FALSE(level->WaitsForTouch());
    EXPECT_TRUE(guide->Started);
    EXPECT_TRUE(guide->Body()->Simulated());
    EXPECT_TRUE(light->started());
    Frames(60);
    EXPECT_NEAR(light->lightValue(), 1.0f - 1.0f / 14.0f, 0.01f);
}

TEST_F(LevelSoloTest, GuideGlidesOntoTheStartAndAnEarlyPressStopsTheGlideWhereItIs) {
    Frames(89); // 1.5 s of the 3-second glide
    const float midway = guide->GetTransform().Position().y;
    EXPECT_GT(midway, 2.2f);
    EXPECT_LT(midway, 4.8f);
    Press();
    const float startedAt = guide->GetTransform().Position().y;
    EXPECT_NEAR(startedAt, midway, 0.2f);
    Input::InjectPointer(false, {100, 100});
    Frames(1);
    // No more glide: the body falls from where it was, it is not pulled on down to y = 2 by the tween.
    const float y0 = guide->GetTransform().Position().y;
    Frames(5);
    EXPECT_LT(guide->GetTransform().Position().y, y0);
    EXPECT_GT(guide->Body()->Velocity().x, -0.51f);
}

TEST_F(LevelSoloTest, UntouchedGuideEndsTheGlideOnTheStartPoint) {
    Frames(200);
    EXPECT_NEAR(guide->GetTransform().Position().y, 2.0f, 1e-3);
    EXPECT_FALSE(guide->Started);
}

} // namespace
} // namespace lw::test
