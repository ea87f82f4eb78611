// The autopilot never runs forever: without a guide to fly it gives up after a bounded number of frames, with
// a clear closing line and a non-zero exit code.

#include <gtest/gtest.h>

#include "game/autopilot/Autoplay.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

class AutoplayBounds : public EngineFixture {};

TEST_F(AutoplayBounds, NoGuideWithinTheFrameLimitEndsTheRun) {
    NewScene();
    AutoplayOptions options;
    options.level = "w01_01";
    options.guideFrameLimit = 30;
    Autoplay autoplay(options);
    for (int i = 0; i < 29; ++i) {
        autoplay.BeforeFrame();
        Frames(1);
    }
    EXPECT_FALSE(autoplay.Done());
    autoplay.BeforeFrame();
    EXPECT_TRUE(autoplay.Done());
    EXPECT_EQ(autoplay.ExitCode(), 2);
    EXPECT_EQ(autoplay.Summary(), "[Autoplay] w01_01 default: not flown (the level did not open within 30 frames)");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Autoplay] w01_01: cannot fly the level"));
}

} // namespace
} // namespace lw::test
