// The small interface components: fades, the slider's mask, delayed switching, the toggle.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/ui/DelayedSwitchOn.h"
#include "game/ui/FadeableCanvasGroup.h"
#include "game/ui/SimpleSlider.h"
#include "game/ui/SimpleToggle.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

// Runs small interface components on a bare engine, without the game context, by setting their
// fields, advancing frames and reading the objects they change. The timed ones are checked both
// before and after their time is up. The objects share one scene, made when the first of them is
// needed.
class SmallComponentsTest : public test::EngineFixture {
protected:
    Object& Make(const char* name, Object* parent = nullptr) {
        if (!scene) scene = &NewScene();
        return engine->CreateObject(name, parent ? &parent->GetTransform() : nullptr, scene);
    }
    Scene* scene = nullptr;
};

TEST_F(SmallComponentsTest, FadeReplacesTheRunningOneAndCompletesOnce) {
    auto& fade = Make("Group").AddComponent<FadeableCanvasGroup>();
    int first = 0, second = 0;
    fade.FadeOut([&] { ++first; });
    Frames(10);
    EXPECT_GT(fade.Alpha(), 0.5f);
    EXPECT_LT(fade.Alpha(), 0.8f);
    fade.FadeTo(1, 0.25f, [&] { ++second; }); // kills the fade out without completing it
    Frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1);
    EXPECT_FALSE(fade.IsFading());

    int instant = 0;
    // A duration of 0 sets the alpha and completes inside the call, so no frame is needed before
    // the check.
    fade.FadeTo(0.2f, 0, [&] { ++instant; });
    EXPECT_EQ(instant, 1);
    EXPECT_FALSE(fade.IsFading());
    fade.FadeIn([&] { ++instant; });
    // Setting the alpha directly stops the running fade in and drops its callback, so the count
    // stays at 1.
    fade.SetAlpha(0.4f);
    Frames(60);
    EXPECT_EQ(instant, 1);
    EXPECT_FLOAT_EQ(fade.Alpha(), 0.4f);
}

TEST_F(SmallComponentsTest, SliderMaskFollowsTheValue) {
    Object& root = Make("Slider");
    Object& mask = Make("Mask", &root);
    auto& slider = root.AddComponent<SimpleSlider>();
    slider.mask = &mask;
    slider.barHeight = 200;
    Frames(1); // first frame: range = max - min
    struct Case {
        float val;
        float y;
    };
    // The mask moves down by the part of the bar that is missing: 0.25 leaves 0.75 * 200 = 150
    // units, hence -150.
    for (const Case& c : {Case{1, 0}, Case{0, -200}, Case{0.5f, -100}, Case{0.25f, -150}}) {
        slider.SetVal(c.val);
        Frames(40);
        EXPECT_NEAR(mask.GetTransform().LocalPosition().y, c.y, 1e-3) << c.val;
    }
}

TEST_F(SmallComponentsTest, DelayedSwitchOnWaitsAndAbandonsWhenDisabled) {
    Object& holder = Make("Holder");
    holder.SetActive(false);
    Object& target = Make("Target");
    auto& delayed = holder.AddComponent<DelayedSwitchOn>();
    delayed.durationMin = 0.2f;
    delayed.durationMax = 0.3f;
    delayed.target = &target;
    holder.SetActive(true);
    EXPECT_FALSE(target.ActiveSelf());
    // The delay lies between 0.2 and 0.3 seconds, so a check must fall before the minimum or after
    // the maximum to hold for any delay in between.
    Frames(6);
    EXPECT_FALSE(target.ActiveSelf());
    Frames(20);
    EXPECT_TRUE(target.ActiveSelf());

    holder.SetActive(false);
    EXPECT_FALSE(target.ActiveSelf());
    holder.SetActive(true);
    Frames(3);
    // Disabled before the delay has passed, so the pending switch must be dropped for good.
    holder.SetActive(false);
    Frames(30);
    EXPECT_FALSE(target.ActiveSelf());
}

TEST_F(SmallComponentsTest, ToggleShowsOneSideAndOnlyReportsClicks) {
    Object& on = Make("On");
    Object& off = Make("Off");
    auto& toggle = Make("Toggle").AddComponent<SimpleToggle>();
    toggle.onContainer = &on;
    toggle.offContainer = &off;
    int clicks = 0;
    toggle.onClicked.Subscribe([&] { ++clicks; });
    toggle.Set(false);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    // A click only raises onClicked. The sides change when the owner answers with Set.
    toggle.OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(on.ActiveSelf());
    toggle.Set(true);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
}

} // namespace
} // namespace lw
