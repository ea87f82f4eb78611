// Tweens: eases, from and relative tweens, sequences with intervals and callbacks, loops, kills, time scale,
// shakes, paths and dead targets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// One frame is a sixteenth of a second, so half a second is 8 frames. The times checked below fall
// on whole frames unless noted.
constexpr double DT = 0.0625; // exact in binary, so frame times add up without rounding

// The eased progress expected at a quarter, half and three quarters of the time, where 0 is the
// start value and 1 the end value.
struct EaseCase {
    Ease ease;
    float at25, at50, at75;
};

TEST(Eases, MatchTheStandardCurvesAtQuarterHalfAndThreeQuarters) {
    // In and out curves mirror each other: InQuad gives 0.0625 at 0.25 and OutQuad gives 1 -
    // 0.0625 = 0.9375 at 0.75. The back and elastic rows go below 0 or above 1, so results must
    // not be clamped to that range.
    const EaseCase cases[] = {
        {Ease::Linear, 0.2500000f, 0.5000000f, 0.7500000f},
        {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
        {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.8535534f},
        {Ease::InQuad, 0.0625000f, 0.2500000f, 0.5625000f},
        {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9375000f},
        {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.8750000f},
        {Ease::InCubic, 0.0156250f, 0.1250000f, 0.4218750f},
        {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9843750f},
        {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9375000f},
        {Ease::InQuart, 0.0039062f, 0.0625000f, 0.3164062f},
        {Ease::OutQuart, 0.6835938f, 0.9375000f, 0.9960938f},
        {Ease::InOutQuart, 0.0312500f, 0.5000000f, 0.9687500f},
        {Ease::InExpo, 0.0055243f, 0.0312500f, 0.1767767f},
        {Ease::OutExpo, 0.8232233f, 0.9687500f, 0.9944757f},
        {Ease::InOutExpo, 0.0156250f, 0.5000000f, 0.9843750f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
        {Ease::InOutCirc, 0.0669873f, 0.5000000f, 0.9330127f},
        {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0996818f},
        {Ease::InElastic, -0.0055243f, -0.0156250f, 0.0883883f},
        {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0055243f},
        {Ease::InOutElastic, 0.0119694f, 0.5000000f, 0.9880306f},
        {Ease::InBounce, 0.0273438f, 0.2343750f, 0.5273438f},
        {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9726562f},
        {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8828125f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(EnumName(c.ease));
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.25f), c.at25, 2e-6);
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.5f), c.at50, 2e-6);
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.75f), c.at75, 2e-6);
        // The ends are compared exactly, with no tolerance. The bare exponential formula misses
        // them: 2 to the power of -10 is about 0.001 at time 0, not 0.
        EXPECT_EQ(Eases::Evaluate(c.ease, 0), 0);
        EXPECT_EQ(Eases::Evaluate(c.ease, 1), 1);
    }
}

// Gives each test a new scene with one object to animate. The object belongs to the engine and is
// held here by plain pointer, so T() must not be called after a test has destroyed it.
class TweenTest : public EngineFixture {
protected:
    // An override replaces the base method, so the base set-up has to be called explicitly, and
    // before the engine is used.
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        obj = &engine->CreateObject("Target");
    }
    Transform& T() { return obj->GetTransform(); }
    /// Runs frames until the given number of seconds has passed.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / DT)), DT); }
    Object* obj = nullptr;
};

TEST_F(TweenTest, MovesWithTheEaseAndLandsExactlyOnTheEnd) {
    Tweens::LocalMoveX(T(), 4, 1).SetEase(Ease::InQuad);
    Run(0.5);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 1); // 4 x 0.5^2
    Run(0.5);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 4);
    // A tween that has finished leaves the active count by itself, without a kill.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsSettableAndUsedByNewTweens) {
    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::MoveY(T(), 2, 1);
    Run(0.25);
    // No ease was set on the tween, so 2 x 0.25 = 0.5 can only come from the new default.
    EXPECT_FLOAT_EQ(T().Position().y, 0.5f);
    EXPECT_EQ(Tweens::DefaultEase(), Ease::Linear);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    Tweens::LocalMoveX(T(), 2, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25);
    T().SetLocalPosition({1, 0, 0}); // moved by someone else during the delay
    Run(0.25);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 1);
    Run(0.5);
    // The start is read as 1 when the delay ends, so half way to 2 is 1.5. A start taken at
    // creation would give 1 here.
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 1.5f);
}

TEST_F(TweenTest, FromTweenJumpsToItsStartAtOnceAndRunsBackToWhereItWas) {
    T().SetLocalPosition({0, 2, 0});
    bool done = false;
    // From swaps the ends: the given 57 becomes the start and the current 2 becomes the end. The
    // delay holds back the motion but not the jump to 57.
    Tweens::LocalMoveY(T(), 57, 1.5f).From().SetDelay(1).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 57); // before any frame, delay or not
    Run(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 57);
    Run(0.75);
    // 0.75 of 1.5 seconds is half way from 57 to 2.
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 29.5f);
    Run(0.75);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 2);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RelativeAndExplicitFromTweens) {
    T().SetLocalPosition({1, 1, 0});
    // The end value is an offset here: 1 + 3 = 4.
    Tweens::LocalMoveX(T(), 3, 1).SetRelative().SetEase(Ease::Linear);
    Run(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 4);
    Tweens::LocalMoveY(T(), -20, 1).From(true).SetEase(Ease::Linear); // from 20 below
    // With true, the start is an offset from the current value, 1 - 20 = -19, and the tween runs
    // back to 1.
    EXPECT_FLOAT_EQ(T().LocalPosition().y, -19);
    Run(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 1);
    float alpha = 0.2f;
    // The given start replaces the 0.2 the getter would return and is written through the setter
    // before any frame. Starting from 0.2 would give 0.6 at half time.
    Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1, 1).FromValue(0.0f).SetEase(Ease::Linear);
    EXPECT_EQ(alpha, 0);
    Run(0.5);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
}

TEST_F(TweenTest, GetterSetterTweensOfColoursAndVectors) {
    Color c{0, 0, 0, 1};
    Vec2 offset{5, 0};
    // Both tweens write to locals of this test through references, so all frames that run them
    // must come before the test returns.
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::To([&] { return offset; }, [&](Vec2 v) { offset = v; }, Vec2{-5, 0}, 2).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // A quarter of its 2 seconds has passed: 5 - 10 x 0.25 = 2.5.
    EXPECT_FLOAT_EQ(offset.x, 2.5f);
}

TEST_F(TweenTest, CameraFieldOfViewAndSpriteColourAndAlpha) {
    auto& cam = obj->AddComponent<Camera>();
    cam.fieldOfView = 30;
    Tweens::FieldOfView(cam, 30 * 2.0f, 2).SetEase(Ease::InOutSine);
    auto& sprite = engine->CreateObject("Sprite").AddComponent<SpriteRenderer>();
    Tweens::ColorTo(sprite, Color{0, 0, 0, 1}, 1).SetEase(Ease::Linear);
    // Runs together with the colour tween on the same sprite. Their end alphas differ, 1 and 0,
    // and the sprite has to finish with the 0 of the fade.
    Tweens::Fade(sprite, 0, 1).SetEase(Ease::Linear);
    Run(1);
    EXPECT_NEAR(cam.fieldOfView, 45, 1e-4); // half way through in-out sine
    EXPECT_FLOAT_EQ(sprite.color.r, 0);
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    Run(1);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
    // The kill returns how many tweens it reached, and a finished one no longer counts for its
    // target.
    EXPECT_EQ(Tweens::Kill(&cam), 0);
}

TEST_F(TweenTest, SequenceRunsTweensIntervalsAndCallbacksInTimelineOrder) {
    std::vector<std::string> log;
    // Builds a callback that logs a name with the game time. The name is captured by value because
    // the callback runs long after this call has returned; the log is captured by reference and
    // outlives the frames.
    auto stamp = [&](const char* what) {
        return [&log, what] { log.push_back(std::string(what) + "@" + std::to_string(Time::GameTime())); };
    };
    Tweens::SetDefaultEase(Ease::Linear);
    auto seq = Tweens::Sequence();
    // The timeline is the x move from 0 to 1, the wait to 1.5, then the y move with the joined
    // scale to 2. The inserted callback has an absolute time, so it runs first although it is
    // added last.
    seq.Append(Tweens::LocalMoveX(T(), 1, 1).OnComplete(stamp("moved")))
        .AppendCallback(stamp("a"))
        .AppendInterval(0.5f)
        .AppendCallback(stamp("b"))
        .Append(Tweens::LocalMoveY(T(), 2, 0.5f))
        .Join(Tweens::Scale(T(), 3, 0.5f))
        .InsertCallback(0.25f, stamp("early"))
        .OnComplete(stamp("done"));
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    Run(1.75);
    // At 1.75 the last pair is half done: y is half of 2, and the scale is half way from 1 to 3.
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(T().LocalScale().x, 2);
    Run(0.5);
    // Three rules show in the log: order follows time and not the calls, a tween's own completion
    // comes before the callback appended after it, and the end is stamped 2 although the frames
    // run on to 2.25.
    EXPECT_EQ(log, (std::vector<std::string>{"early@0.250000", "moved@1.000000", "a@1.000000", "b@1.500000",
                                             "done@2.000000"}));
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        // At 1.25 the second loop is a quarter done: restart has climbed again to 0.25, while yoyo
        // has come back from 1 to 0.75.
        float at1_25, atEnd;
    };
    for (Case c : {Case{LoopType::Restart, 0.25f, 1}, Case{LoopType::Yoyo, 0.75f, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case must start from 0, since the restart case before it ends at 1.
        T().SetLocalPosition({0, 0, 0});
        int steps = 0, done = 0;
        Tweens::LocalMoveX(T(), 1, 1)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++done; });
        Run(1.25);
        EXPECT_FLOAT_EQ(T().LocalPosition().x, c.at1_25);
        Run(2);
        EXPECT_FLOAT_EQ(T().LocalPosition().x, c.atEnd);
        // Two loops give one step callback: the end of the first loop counts as a step, and the
        // end of the last is told through the completion.
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(done, 1);
    }
    // A loop count of -1 repeats without end. Each yoyo leg counts as a loop, so 10 seconds of
    // half-second legs make 20.
    auto endless = Tweens::LocalMoveX(T(), 3, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Run(10);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(endless.CompletedLoops(), 20);
}

TEST_F(TweenTest, EndlessRestartSequenceWithFromTweenStartsEveryCycleRaised) {
    // A block that drops from 5 to its placed height, waits, lifts back and waits, for ever.
    Tweens::SetDefaultEase(Ease::Linear);
    int impacts = 0;
    auto seq = Tweens::Sequence();
    // One cycle lasts 3 seconds: drop to 1, wait to 1.5, lift to 2.5, wait to 3. The first tween
    // already raises the block while the sequence is being built.
    seq.Append(Tweens::LocalMoveY(T(), 5, 1).From())
        .AppendCallback([&] { ++impacts; })
        .AppendInterval(0.5f)
        .Append(Tweens::LocalMoveY(T(), 5, 1))
        .AppendInterval(0.5f)
        .SetLoops(-1, LoopType::Restart);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 5); // raised at once
    Run(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 0);
    Run(0.5 + 0.5);
    // At 2 seconds the lift is half done.
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 2.5f);
    Run(1.0 + 0.5); // through the top wait into the next drop
    // At 3.5 seconds the second drop is half done, so the height is the same as in the lift. The
    // impact count tells that this drop has not landed yet; it does so at 4.
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 2.5f);
    EXPECT_EQ(impacts, 1);
    Run(0.5);
    EXPECT_EQ(impacts, 2);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenTest, KillWithoutCompletingRunsNoCompletionAndKillByTarget) {
    int done = 0;
    auto a = Tweens::LocalMoveX(T(), 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5);
    // A plain kill leaves the value as it is and skips the completion callback.
    a.Kill();
    Run(1);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 5); // stopped where it was
    EXPECT_FALSE(a.IsActive());
    a.Kill(true); // a dead handle does nothing
    EXPECT_EQ(done, 0);

    auto b = Tweens::LocalMoveX(T(), 0, 1).OnComplete([&] { ++done; });
    // Adds 10 where the other adds 1, so a total of 11 shows that each completion ran exactly
    // once.
    auto c = Tweens::Scale(T(), 2, 1).OnComplete([&] { done += 10; });
    Object& other = engine->CreateObject("Other");
    auto d = Tweens::LocalMoveX(other.GetTransform(), 1, 1);
    // With true, the kill first takes each tween to its end value and runs its completion. It
    // matches by target, so both tweens of this transform go and the one on the other object
    // stays.
    EXPECT_EQ(Tweens::Kill(&T(), true), 2);
    EXPECT_EQ(done, 11);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(T().LocalScale().y, 2);
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(d.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float real = 0;
    Tweens::LocalMoveX(T(), 1, 1).SetEase(Ease::Linear);
    // Unscaled, so it goes on counting real frame time while the time scale is 0.
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1, 1).SetEase(Ease::Linear).SetUnscaled();
    Run(0.25);
    Time::SetTimeScale(0);
    Run(0.5);
    // The scaled tween stands at the 0.25 reached before the freeze; the other has had 0.25 + 0.5
    // seconds.
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    Time::SetTimeScale(1);
    Run(0.25);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.5f);
}

TEST_F(TweenTest, ShakeDisplacesWithinItsStrengthAndReturnsExactlyToItsStart) {
    T().SetLocalPosition({3, -2, 7});
    auto shake = Tweens::ShakePosition(T(), 1, 0.5f, 10, 90, true);
    float largest = 0;
    // Fifteen frames are 0.9375 seconds, so every sample falls before the end of the one-second
    // shake.
    for (int i = 0; i < 15; ++i) {
        Frames(1, DT);
        const Vec3 d = T().LocalPosition() - Vec3{3, -2, 7};
        largest = std::max(largest, d.Length());
        EXPECT_LE(d.Length(), 0.5f + 1e-5f);
        EXPECT_EQ(d.z, 0);
    }
    // Without this, a shake that never moved would pass the upper bound.
    EXPECT_GT(largest, 0.1f);
    // 0.1 seconds rounds to 2 frames, which takes the total to 1.0625 and past the end.
    Run(0.1);
    EXPECT_EQ(T().LocalPosition(), (Vec3{3, -2, 7}));
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, PathPassesThroughItsWaypointsAndEndsOnTheLast) {
    Tweens::SetDefaultEase(Ease::Linear);
    // The start is not listed: the path begins where the object is, at the origin.
    const std::vector<Vec3> points{{2, 2, 0}, {4, 0, 0}};
    Tweens::Path(T(), points, 2, 10);
    float nearest = 1e9f;
    // 32 frames make up the full 2 seconds. The distance is sampled once per frame, so the closest
    // sample need not lie exactly on the waypoint and a tolerance is used.
    for (int i = 0; i < 32; ++i) {
        Frames(1, DT);
        nearest = std::min(nearest, Vec3::Distance(T().Position(), points[0]));
        // Leaves the curve room to dip slightly below the height of its end points.
        EXPECT_GE(T().Position().y, -0.3f);
    }
    EXPECT_LT(nearest, 0.15f);
    EXPECT_EQ(T().Position(), points[1]);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsKilledSafely) {
    int done = 0;
    auto h = Tweens::LocalMoveX(T(), 5, 1).OnComplete([&] { ++done; });
    // The plain tween has the transform as its target; the sequence is tied to the object's life
    // by the link.
    auto seq = Tweens::Sequence().Append(Tweens::LocalMoveY(T(), 5, 1)).SetLink(*obj);
    Run(0.25);
    // From here on the stored object pointer is dead, so the rest of the test uses only the
    // handles and counters.
    engine->Destroy(*obj);
    Run(2);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(seq.IsActive());
    // Losing the target is not a completion, so the callback must not run.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedTweenWaitsAndPlayContinues) {
    auto h = Tweens::LocalMoveX(T(), 1, 1).SetEase(Ease::Linear);
    Run(0.25);
    h.Pause();
    Run(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.25f);
    // Goes on from the time already played: 0.25 before the pause and 0.25 after it give 0.5.
    h.Play();
    Run(0.25);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.5f);
}

TEST_F(TweenTest, RecordsAreReusedSoRunningTweensDoNotGrowThePool) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i)
            Tweens::LocalMoveX(T(), static_cast<float>(i), 0.125f);
        // Twice the length of the tweens, so all 100 have ended before the next round asks for
        // records.
        Run(0.25);
    }
    auto h = Tweens::LocalMoveX(T(), 1, 1);
    // 100 records serve every round; the generation keeps old handles from reaching the reused record.
    TweenHandle stale(h);
    h.Kill();
    // Lets a frame pass between the kill and the new tween, so the record can be used again.
    Run(0.0625);
    auto fresh = Tweens::LocalMoveX(T(), 1, 1);
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTweensUpdate) {
    // A chain: each tween starts the next from its completion, through far more records than the pool has.
    int chained = 0;
    // The function captures itself by reference in order to pass itself on. It and the counter are
    // locals, so the chain must have ended before the test returns.
    std::function<void()> next = [&] {
        if (++chained < 300) Tweens::LocalMoveX(T(), static_cast<float>(chained), 0.0625f).OnComplete(next);
    };
    Tweens::LocalMoveX(T(), 0, 0.0625f).OnComplete(next);
    // At 100 seconds each, these outlast the whole test and are the 40 that the kill at the end
    // counts.
    for (int i = 0; i < 40; ++i)
        Tweens::Scale(T(), 2, 100); // crowd the pool while the chain runs
    // 300 tweens of one frame each need 18.75 seconds, so 30 leaves room.
    Run(30);
    EXPECT_EQ(chained, 300);
    // The last tween is started when the counter is 299; the completion that makes it 300 starts
    // none.
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 299);

    // A sequence that kills itself from its own callback stops at once: later entries never run.
    int after = 0;
    // The handle is a named variable, so the callback can refer to it and kill the sequence from
    // inside its own update.
    TweenHandle seq = Tweens::Sequence();
    // Both callbacks are due at time 0, so the kill has to take effect between two entries of the
    // same update, not just from the next frame.
    seq.AppendCallback([&] { seq.Kill(); }).AppendCallback([&] { ++after; }).Append(Tweens::LocalMoveY(T(), 5, 1));
    Run(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(T().LocalPosition().y, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 40);
    Run(0.0625);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SceneTweenAnimationsPlayById) {
    // Only the id, end value and ease are set; the checks below rely on the defaults, a scale
    // animation lasting one second.
    auto& grow = obj->AddComponent<TweenAnimation>();
    grow.id = "scale_up";
    grow.endValue = {2, 2, 2};
    grow.ease = Ease::Linear;
    auto& drop = obj->AddComponent<TweenAnimation>();
    drop.id = "bounce";
    drop.animationType = TweenAnimationType::LocalMove;
    drop.endValue = {0, 4, 0};
    // The 4 is thus where the drop starts, and it ends at the object's own height of 0.
    drop.isFrom = true;
    int done = 0;
    grow.onComplete.Subscribe([&] { ++done; });
    // Returns how many animations it started. Both components sit on the same object, so the id
    // alone picks which one plays.
    EXPECT_EQ(TweenAnimation::PlayById(*obj, "scale_up"), 1);
    Run(0.5);
    EXPECT_FLOAT_EQ(T().LocalScale().x, 1.5f);
    // The other animation has not been played yet, so its jump to 4 must not show.
    EXPECT_EQ(T().LocalPosition().y, 0);
    EXPECT_EQ(TweenAnimation::PlayById(*obj, "bounce"), 1);
    EXPECT_EQ(T().LocalPosition().y, 4); // a from-tween jumps at once
    Run(1);
    EXPECT_EQ(T().LocalPosition().y, 0);
    EXPECT_EQ(done, 1);
    // An unknown id starts nothing and gives 0.
    EXPECT_EQ(TweenAnimation::PlayById(*obj, "missing"), 0);
}

TEST_F(TweenTest, ScenePathPlaysOnItsFirstFrameAndTellsItsEnd) {
    auto& path = obj->AddComponent<TweenPath>();
    path.waypoints = {{1, 1, 0}, {2, 0, 0}};
    // The waypoints become offsets from the position at the start, so the last one, 2, ends at 10
    // + 2 = 12.
    path.relative = true;
    path.duration = 1;
    path.autoPlay = true;
    // Moved after the path was set up. The end at 12 shows that the start is read when the path
    // begins to play, not when the component is added.
    T().SetPosition({10, 0, 0});
    int done = 0;
    path.onComplete.Subscribe([&] { ++done; });
    // Two frames more than the duration, as the path begins only once frames run.
    Run(1.125);
    EXPECT_EQ(T().Position(), (Vec3{12, 0, 0}));
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace lw::test
