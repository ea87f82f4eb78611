// The sounds of a real level scene: the slime of w01_05 brushed again and again squelches at most once per its
// minimum interval (it used to rattle every 0.3 s), the light running low and out is heard once each,
// and the level's ear carries the underwater filter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/AudioEffectLowPassFilter.h"
#include "game/world/Sticky.h"
#include "tests/game/LevelSceneTests.h"

namespace lw::test {
namespace {

class LevelSoundTest : public LevelSceneFixture {};

TEST_F(LevelSoundTest, TheSlimeOfW0105SquelchesOncePerIntervalNotARattle) {
    Get<UserState>().currentLevel->id = "w01_05";
    Get<UserState>().currentLevel->path = "w01_05";
    LoadTestLevel("w01_05");
    StartByTouch();
    light->deductLight = false;
    std::vector<Sticky*> slimes = engine->FindObjectsOfType<Sticky>();
    ASSERT_FALSE(slimes.empty());
    Sticky& slime = *slimes.front();
    // Under the hanging slime, pressing up into it: it catches, the press tears free, the guide rises again.
    const Vec3 at = slime.GetTransform().Position();
    PlaceGuide(at + Vec3{0, -1.2f, 0});
    guide->Body()->SetSimulated(true);
    guide->Pause = false;
    log->Clear();
    std::vector<double> starts;
    int catches = 0;
    bool held = false;
    for (int step = 0; step < 8 * 50; ++step) {
        // Keep the guide at the slime: back under it whenever it drifted off.
        const Vec3 p = guide->GetTransform().Position();
        if (std::abs(p.x - at.x) > 1.5f || p.y < at.y - 2.5f) {
            guide->GetTransform().SetPosition(at + Vec3{0, -1.2f, 0});
            guide->Body()->SetVelocity({0, 4});
        }
        if (slime.joint.Get() && !held) ++catches;
        held = slime.joint.Get() != nullptr;
        Input::InjectPointer(step % 15 < 10, {50, 50});
        const size_t before = log->Count("Requested to play Slime");
        Frames(1, STEP);
        if (log->Count("Requested to play Slime") > before) starts.push_back(Time::GameTime());
    }
    Input::InjectPointer(false, {50, 50});
    ASSERT_GE(catches, 3) << "the guide was caught again and again";
    ASSERT_GE(starts.size(), 2u);
    EXPECT_LT(starts.size(), static_cast<size_t>(catches)) << "not every catch squelches";
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1] + 1e-6, slime.minRetriggerInterval) << "at " << starts[i] << " s";
}

// The light's calls: a soft one when it runs low, once; the sigh when it goes out, once though the empty light
// is reported every frame.
TEST_F(LevelSoundTest, TheLightRunningLowAndOutIsHeardOnceEach) {
    LoadTestLevel();
    StartByTouch();
    // The level's ear rides with its camera on the play plane and carries the underwater muffling.
    Object* ear = engine->FindWithTag("AudioListener");
    ASSERT_NE(ear, nullptr);
    EXPECT_NE(ear->GetComponent<AudioListener>(), nullptr);
    EXPECT_NE(ear->GetComponent<AudioEffectLowPassFilter>(), nullptr);
    EXPECT_NEAR(ear->GetTransform().Position().z, 0, 1e-4);
    log->Clear();
    light->RemoveLightValue(light->lightValue() - 0.1f);
    Frames(5, STEP);
    EXPECT_EQ(log->Count("Playing clip LightLow"), 1u);
    EXPECT_EQ(log->Count("Playing clip LightOut"), 0u);
    light->RemoveLightValue(1);
    Frames(20, STEP);
    EXPECT_EQ(log->Count("Playing clip LightLow"), 1u);
    EXPECT_EQ(log->Count("Playing clip LightOut"), 1u);
}

} // namespace
} // namespace lw::test
