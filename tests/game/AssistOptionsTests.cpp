// The play aids: tap to toggle flies the real guide template with taps instead of a held finger, calm light
// keeps its glow steady and the camera still; both take effect at once and are kept under their own keys.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PreferenceStore.h"
#include "game/gameplay/GuideView.h"
#include "game/state/AssistOptions.h"
#include "game/world/LightController.h"
#include "game/world/PositionShaker.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr double STEP = 0.02;

class AssistOptionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _path = std::filesystem::temp_directory_path() /
                ("lw-assist-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
        std::filesystem::remove(_path);
        store = std::make_unique<PreferenceStore>(_path.string());
        NewScene();
        light = &engine->CreateObject("LightController").AddComponent<LightController>();
        Object* g = engine->Instantiate("Prefabs/Level/Guide");
        ASSERT_NE(g, nullptr);
        guide = g->GetComponent<GuideView>();
        guide->LightController = light;
        Frames(1, STEP);
        guide->StartGuide();
        light->AddLightValueInternal(1.0f);
    }
    void TearDown() override {
        AssistOptions::SetTapToToggle(false, store.get());
        AssistOptions::SetCalmLight(false, store.get());
        store.reset();
        std::filesystem::remove(_path);
        EngineFixture::TearDown();
    }
    /// A short tap: down for one frame, up the next.
    void Tap() {
        Input::InjectPointer(true, {10, 10});
        Frames(1, STEP);
        Input::InjectPointer(false, {10, 10});
        Frames(1, STEP);
    }
    float VerticalSpeed() { return guide->Body()->Velocity().y; }

    std::unique_ptr<PreferenceStore> store;
    LightController* light = nullptr;
    GuideView* guide = nullptr;

private:
    std::filesystem::path _path;
};

TEST_F(AssistOptionsTest, TapToToggleClimbsFromOneTapUntilTheNext) {
    // Without the aid a tap is only a short push: the guide is falling again soon after.
    Tap();
    Frames(40, STEP);
    EXPECT_LT(VerticalSpeed(), 0.0f);

    AssistOptions::SetTapToToggle(true, store.get());
    Tap();
    Frames(40, STEP);
    EXPECT_TRUE(guide->IsMouseDown());
    EXPECT_GT(VerticalSpeed(), 2.5f) << "climbs with no finger on the screen";
    Tap();
    Frames(40, STEP);
    EXPECT_FALSE(guide->IsMouseDown());
    EXPECT_LT(VerticalSpeed(), 0.0f);

    // A press held over many frames counts once; switching the aid off mid-climb gives the finger back.
    Input::InjectPointer(true, {10, 10});
    Frames(30, STEP);
    EXPECT_TRUE(guide->IsMouseDown());
    AssistOptions::SetTapToToggle(false, store.get());
    Input::InjectPointer(false, {10, 10});
    Frames(2, STEP);
    EXPECT_FALSE(guide->IsMouseDown());
}

TEST_F(AssistOptionsTest, CalmLightStopsTheFlickerAndTheShake) {
    Random::SetSeed(5);
    light->AddLightValueInternal(0.5f);
    Frames(40, STEP);
    guide->shouldFlicker = true;
    AssistOptions::SetCalmLight(true, store.get());
    for (int i = 0; i < 60; ++i) {
        Frames(1, STEP);
        EXPECT_NEAR(guide->LightStrength(), 0.5f, 1e-4f);
    }
    Object& camera = engine->CreateObject("Camera");
    auto& shaker = camera.AddComponent<PositionShaker>();
    shaker.Shake(1.0f);
    Frames(10, STEP);
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_FLOAT_EQ(camera.GetTransform().Position().x, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetTransform().Position().y, 0.0f);

    // Off again: the glow wavers at once.
    AssistOptions::SetCalmLight(false, store.get());
    float lo = 1, hi = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1, STEP);
        lo = std::min(lo, guide->LightStrength());
        hi = std::max(hi, guide->LightStrength());
    }
    EXPECT_GT(hi - lo, 0.05f);
}

TEST_F(AssistOptionsTest, OptionsAreKeptUnderTheirOwnKeys) {
    AssistOptions::SetTapToToggle(true, store.get());
    AssistOptions::SetCalmLight(true, store.get());
    EXPECT_EQ(store->GetString(AssistOptions::TAP_TO_TOGGLE_KEY), "true");
    EXPECT_EQ(store->GetString(AssistOptions::CALM_LIGHT_KEY), "true");
    // A fresh run reads what was stored; nothing of it went into the user state.
    store->SetString(AssistOptions::CALM_LIGHT_KEY, "false");
    AssistOptions::Load(store.get());
    EXPECT_TRUE(AssistOptions::TapToToggle());
    EXPECT_FALSE(AssistOptions::CalmLight());
    EXPECT_FALSE(store->HasKey("KVS_user_state"));
}

} // namespace
} // namespace lw::test
