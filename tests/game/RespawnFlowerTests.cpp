// The respawn flower's look: the awake clip on creation, and sequences that play each clip to its end and
// loop only the last one. (Kept apart from the mediator tests: the skeleton headers and the application core
// headers do not mix in one file yet.)

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/gameplay/RespawnFlowerController.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

class RespawnFlowerTest : public test::EngineFixture {
protected:
    RespawnFlowerController& Flower() {
        NewScene("Level");
        Object* spot = engine->Instantiate("Prefabs/Level/RespawnFlower");
        EXPECT_NE(spot, nullptr);
        auto* flower = spot->GetComponentInChildren<RespawnFlowerController>();
        EXPECT_NE(flower, nullptr);
        EXPECT_TRUE(flower->skeletonAnimation->IsValid());
        EXPECT_EQ(flower->CurrentAnimation(), flower->awakeAnimationId);
        return *flower;
    }
};

TEST_F(RespawnFlowerTest, SequencesPlayEachClipToItsEndAndLoopOnlyTheLast) {
    RespawnFlowerController& flower = Flower();
    SkeletonAnimation& skeleton = *flower.skeletonAnimation;
    const float open = skeleton.AnimationDuration("open");
    const float idle = skeleton.AnimationDuration("open_idle");
    ASSERT_GT(open, 0.5f);
    ASSERT_GT(idle, 0.5f);

    flower.Activate();
    EXPECT_EQ(flower.CurrentAnimation(), "open");
    Frames(static_cast<int>(open * 60) - 3);
    EXPECT_EQ(flower.CurrentAnimation(), "open");
    Frames(6);
    EXPECT_EQ(flower.CurrentAnimation(), "open_idle");
    // The last clip is set again each time it ends (never looping on the track itself).
    auto first = skeleton.State()->GetCurrent(0);
    EXPECT_FALSE(first->loop);
    Frames(static_cast<int>(idle * 60) + 3);
    auto again = skeleton.State()->GetCurrent(0);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->AnimationName(), "open_idle");

    // A new sequence stops the running one: the dissolve plays once and stays.
    flower.Dissolve();
    auto dissolve = skeleton.State()->GetCurrent(0);
    EXPECT_EQ(dissolve->AnimationName(), "dissolve");
    Frames(static_cast<int>((idle + skeleton.AnimationDuration("dissolve")) * 60) + 10);
    EXPECT_EQ(skeleton.State()->GetCurrent(0), dissolve);

    // A looping clip the skeleton does not have lasts 0 seconds: it is set again on every frame, no hang.
    flower.RunSequence({{"missing", AudioId::None}}, true);
    for (int i = 0; i < 3; ++i) {
        auto before = skeleton.State()->GetCurrent(0);
        Frames(1);
        auto after = skeleton.State()->GetCurrent(0);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->AnimationName(), "missing");
    }
}

} // namespace
} // namespace lw
