// The light reserve: draining over the configured duration, running out, refills, hazards taking light.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "game/world/LightController.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class LightControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        light = &engine->CreateObject("Light").AddComponent<LightController>();
        light->onLightRanOut.Subscribe([this] { ranOutFrames.push_back(frame); });
    }
    /// Runs n frames, numbering them from 1 across calls.
    void Run(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            engine->Frame(dt);
        }
    }

    LightController* light = nullptr;
    int frame = 0;
    std::vector<int> ranOutFrames;
};

TEST_F(LightControllerTest, FullReserveLastsOneOverTheDeductionAndRunsOutOnEveryFrameAfter) {
    // Eighth-second frames keep every value exact: 1 - k x 0.125 x 0.125 is a short binary fraction.
    light->lightDeduction = 0.125f;
    light->AddLightValue(1);
    light->StartLightUpdate();
    Run(63, 0.125);
    EXPECT_FLOAT_EQ(light->lightValue(), 0.125f / 8);
    EXPECT_TRUE(ranOutFrames.empty());
    Run(1, 0.125); // 8 seconds of play
    EXPECT_EQ(light->lightValue(), 0);
    Run(2, 0.125);
    EXPECT_EQ(ranOutFrames, (std::vector<int>{64, 65, 66}));
    EXPECT_EQ(light->currentLightValue, 0);
}

TEST_F(LightControllerTest, DurationsSetTheTimeAFullReserveLasts) {
    for (float duration : {8.0f, 14.0f, 18.0f, 10.0f}) {
        SCOPED_TRACE(duration);
        light->SetLightDuration(duration);
        light->AddLightValue(1);
        light->StartLightUpdate();
        ranOutFrames.clear();
        const int start = frame;
        Run(static_cast<int>(duration * 60) + 2, 1.0 / 60);
        ASSERT_FALSE(ranOutFrames.empty());
        const double lasted = (ranOutFrames.front() - start) / 60.0;
        EXPECT_NEAR(lasted, duration, 1.5 / 60);
        // Refill for the next duration; the drain keeps reporting until then.
        EXPECT_EQ(ranOutFrames.size(), static_cast<size_t>(frame - ranOutFrames.front() + 1));
    }
}

TEST_F(LightControllerTest, NothingDrainsBeforeTheStartOrWithTheDrainSwitchedOff) {
    light->AddLightValue(1);
    Run(120, 1.0 / 60);
    EXPECT_EQ(light->lightValue(), 1);
    EXPECT_EQ(light->currentLightValue, 1);
    EXPECT_FALSE(light->started());

    light->StartLightUpdate();
    Run(60, 1.0 / 60);
    EXPECT_TRUE(light->started());
    const float afterOneSecond = light->lightValue();
    EXPECT_NEAR(afterOneSecond, 1 - 0.125f, 1e-4f);

    // The level end switches the drain off: the value holds and an empty reserve stops reporting.
    light->deductLight = false;
    Run(60, 1.0 / 60);
    EXPECT_EQ(light->lightValue(), afterOneSecond);
    light->RemoveLightValue(5);
    Run(10, 1.0 / 60);
    EXPECT_TRUE(ranOutFrames.empty());
}

TEST_F(LightControllerTest, ExplorerReserveNeverRunsOutByItselfButHazardsStillEmptyIt) {
    // The explorer difficulty gives the largest float as the duration.
    light->SetLightDuration(FLT_MAX);
    EXPECT_GT(light->lightDeduction, 0);
    light->AddLightValue(1);
    light->StartLightUpdate();
    Run(3000, 0.2); // ten minutes
    EXPECT_EQ(light->lightValue(), 1);
    EXPECT_TRUE(ranOutFrames.empty());

    light->RemoveLightValue(0.4f);
    EXPECT_FLOAT_EQ(light->lightValue(), 0.6f);
    light->RemoveLightValue(1);
    EXPECT_EQ(light->lightValue(), 0);
    Run(2, 0.2);
    EXPECT_EQ(ranOutFrames, (std::vector<int>{3001, 3002}));
}

TEST_F(LightControllerTest, RefillsClampToTheLimitAndRaiseTheNewValueBeforeStoringIt) {
    struct Case {
        float start, add, limit, stored;
    };
    const Case cases[] = {
        {0.8f, 0.5f, 1.0f, 1.0f},  // a plain wisp tops up to a full reserve
        {0.8f, 0.5f, 1.5f, 1.3f},  // a supercharged one may go past it
        {1.3f, 0.5f, 1.5f, 1.5f},  // but only up to its own limit
        {0.3f, -0.5f, 1.0f, 0.0f}, // never below empty
        {0.0f, 1.0f, 1.0f, 1.0f},  // the level's starting charge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.add << " up to " << c.limit);
        light->AddLightValueInternal(c.start);
        float raised = -1, seenStored = -1;
        EventHandle h = light->onLightRecharge.Subscribe([&](float v) {
            raised = v;
            seenStored = light->lightValue();
        });
        if (c.limit == 1.0f)
            light->AddLightValue(c.add);
        else
            light->AddLightValue(c.add, c.limit);
        light->onLightRecharge.Unsubscribe(h);
        EXPECT_FLOAT_EQ(light->lightValue(), c.stored);
        EXPECT_FLOAT_EQ(raised, c.stored);
        EXPECT_FLOAT_EQ(seenStored, c.start);
    }
}

TEST_F(LightControllerTest, RemovingLightNeverGoesBelowEmptyNorAddsAndRaisesNothing) {
    struct Case {
        float start, remove, stored;
    };
    const Case cases[] = {
        {0.05f, 0.1f, 0.0f},
        {1.3f, 0.1f, 1.2f},
        {0.5f, -0.25f, 0.5f}, // a negative loss is not a refill
        {0.0f, 0.1f, 0.0f},
    };
    int recharges = 0;
    light->onLightRecharge.Subscribe([&](float) { ++recharges; });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " - " << c.remove);
        light->AddLightValueInternal(c.start);
        recharges = 0;
        light->RemoveLightValue(c.remove);
        EXPECT_FLOAT_EQ(light->lightValue(), c.stored);
        EXPECT_EQ(recharges, 0);
    }
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[LightController::RemoveLightValue] Removing light value=0.1"));
    EXPECT_EQ(log->Count("[LightController::RemoveLightValue] Removing light value="), 4u);

    // A reserve that is already below zero is left alone (and nothing is logged).
    light->AddLightValueInternal(-0.5f);
    log->Clear();
    light->RemoveLightValue(0.1f);
    EXPECT_EQ(light->lightValue(), -0.5f);
    EXPECT_EQ(log->Count("Removing light"), 0u);
}

TEST_F(LightControllerTest, BadDurationsAndAmountsAreRefusedAndTheReserveStaysUsable) {
    light->SetLightDuration(14);
    const float rate = light->lightDeduction;
    EXPECT_FLOAT_EQ(rate, 1.0f / 14);
    for (float bad : {0.0f, -3.0f, NAN}) {
        light->SetLightDuration(bad);
        EXPECT_EQ(light->lightDeduction, rate);
    }
    EXPECT_EQ(log->Count("[LightController::SetLightDuration] Ignoring light duration="), 3u);

    light->AddLightValue(0.5f);
    light->AddLightValue(NAN);
    light->RemoveLightValue(NAN);
    EXPECT_EQ(light->lightValue(), 0.5f);
    light->StartLightUpdate();
    Run(8 * 60, 1.0 / 60);
    EXPECT_FALSE(ranOutFrames.empty());
}

TEST_F(LightControllerTest, SceneFieldsCarryOverToCopies) {
    light->deductLight = false;
    light->lightDeduction = 0.25f;
    Object& copy = *engine->Instantiate(light->GetObject());
    auto* c = copy.GetComponent<LightController>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->deductLight);
    EXPECT_EQ(c->lightDeduction, 0.25f);
}

} // namespace
} // namespace lw::test
