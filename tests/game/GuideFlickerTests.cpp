// The randomised sine flicker of the guide's light.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/gameplay/RandomSineFlickering.h"

namespace lw::test {
namespace {

class FlickerTest : public ::testing::Test {
protected:
    void SetUp() override { Random::SetSeed(42); }
};

TEST_F(FlickerTest, FollowsItsSineWithinOnePeriodAndDrawsAFreshOneAfter) {
    RandomSineFlickering f(0.3f, 0.6f, 0.2f, 0.4f);
    EXPECT_EQ(f.Value(), 0);
    int regenerations = 0;
    float previousPeriod = f.Period();
    for (int i = 0; i < 2000; ++i) {
        const float before = f.Time();
        f.Advance(0.02f);
        ASSERT_GE(f.Period(), 0.3f);
        ASSERT_LE(f.Period(), 0.6f);
        ASSERT_GE(f.Amplitude(), 0.2f);
        ASSERT_LE(f.Amplitude(), 0.4f);
        if (before + 0.02f > previousPeriod) {
            // Past the end of a period: a new wave, with the time wrapped by the new period.
            ++regenerations;
            EXPECT_NEAR(f.Time(), std::fmod(before + 0.02f, f.Period()), 1e-5f);
            previousPeriod = f.Period();
        } else {
            EXPECT_EQ(f.Period(), previousPeriod);
        }
        EXPECT_NEAR(f.Value(), f.Amplitude() * std::sin(2 * PI * f.Time() / f.Period()), 1e-6f);
        ASSERT_LE(std::fabs(f.Value()), 0.4f);
    }
    // 40 seconds of periods of at most 0.6 seconds (a wrap by a longer new period can end the next one early).
    EXPECT_GE(regenerations, 40 / 0.6 - 2);
}

TEST_F(FlickerTest, TheSameSeedGivesTheSameFlicker) {
    auto sample = [] {
        Random::SetSeed(7);
        RandomSineFlickering f(0.3f, 0.6f, 0.2f, 0.4f);
        std::vector<float> v;
        for (int i = 0; i < 200; ++i) {
            f.Advance(0.02f);
            v.push_back(f.Value());
        }
        return v;
    };
    EXPECT_EQ(sample(), sample());
}

TEST_F(FlickerTest, ALongStepWrapsIntoTheNewPeriodAndADegenerateRangeStaysFlat) {
    RandomSineFlickering f(0.5f, 0.5f, 0.3f, 0.3f);
    f.Advance(1.2f);
    EXPECT_NEAR(f.Time(), 0.2f, 1e-5f);
    EXPECT_NEAR(f.Value(), 0.3f * std::sin(2 * PI * 0.2f / 0.5f), 1e-5f);

    RandomSineFlickering flat(0, 0, 0.2f, 0.4f);
    for (int i = 0; i < 5; ++i) {
        flat.Advance(0.02f);
        EXPECT_EQ(flat.Value(), 0);
    }
}

} // namespace
} // namespace lw::test
