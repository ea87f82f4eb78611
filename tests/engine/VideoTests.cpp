// Video: the build's test video (2 s, 25 frames per second, 160x120, a 440 Hz sound track) through the player:
// notifications, every frame decoded and shown, pause and resume, seeking, looping, dropped frames, sound, and
// the sound leading the picture's clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr double DT = 1.0 / 60.0;

// The test media folder, a resource root of its own for these tests (video files are found only in roots).
std::string TestMediaRoot() {
    return std::filesystem::weakly_canonical(std::filesystem::path(LW_BUILD_ASSETS) / ".." / "testmedia").string();
}

std::string TestVideo() { return TestMediaRoot() + "/pattern.webm"; }

class VideoTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        ASSERT_TRUE(std::filesystem::exists(TestVideo())) << "built by the testmedia target";
        Resources::SetRoots({LW_TEST_DATA, LW_BUILD_ASSETS, LW_SOURCE_ASSETS, TestMediaRoot()});
        // The sound track mixes on the offline device, where it can be measured.
        ASSERT_TRUE(engine->System<AudioSystem>().OpenOffline(48000));
        player = &engine->CreateObject("Video").AddComponent<VideoPlayer>();
        player->file = "pattern.webm";
        player->started.Subscribe([this](VideoPlayer&) { journal.push_back("started"); });
        player->endReached.Subscribe(
            [this](VideoPlayer& p) { journal.push_back("end@" + std::to_string(p.FrameIndex())); });
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5); ++i)
            player->Advance(DT);
    }

    VideoPlayer* player = nullptr;
    std::vector<std::string> journal;
};

TEST_F(VideoTest, PlaysEveryFrameOnceAndReportsStartAndEnd) {
    player->Play();
    EXPECT_TRUE(journal.empty()) << "started waits for the first picture";
    uint64_t firstVersion = player->FrameVersion();
    for (int i = 0; i < 200 && journal.size() < 2; ++i)
        Frames(1); // through the component's own update
    EXPECT_EQ(journal, (std::vector<std::string>{"started", "end@49"}));
    EXPECT_EQ(player->FramesShown(), 50);
    EXPECT_EQ(player->FramesDropped(), 0);
    EXPECT_EQ(player->FrameVersion() - firstVersion, 50u);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(player->GetTime(), 2.0, 0.05);
    EXPECT_EQ(player->Width(), 160);
    EXPECT_EQ(player->Height(), 120);
    EXPECT_NEAR(player->FrameRate(), 25.0, 1e-6);
    ASSERT_NE(player->CurrentFrame(), nullptr);
    // Playing again after the end starts over.
    player->Play();
    Run(0.1);
    EXPECT_EQ(journal.back(), "started");
    EXPECT_LE(player->FrameIndex(), 3);
}

TEST_F(VideoTest, PictureChangesAndSoundTrackReachesTheAudioEngine) {
    player->Play();
    Run(0.02);
    std::vector<uint8_t> first(player->CurrentFrame(), player->CurrentFrame() + 160 * 120 * 4);
    Run(0.5);
    ASSERT_NE(player->CurrentFrame(), nullptr);
    size_t changed = 0;
    for (size_t i = 0; i < first.size(); ++i)
        changed += first[i] != player->CurrentFrame()[i];
    EXPECT_GT(changed, first.size() / 20) << "the moving pattern changes the picture";
    auto mix = engine->System<AudioSystem>().Render(4800);
    double energy = 0;
    for (size_t i = 0; i < mix.size(); i += 2)
        energy += double(mix[i]) * mix[i];
    EXPECT_GT(energy / (mix.size() / 2), 1e-3) << "the tone plays";
}

TEST_F(VideoTest, PauseHoldsTheClockAndResumeContinuesFromThere) {
    player->Play();
    Run(0.5);
    EXPECT_NEAR(player->GetTime(), 0.5, 1e-6);
    int64_t index = player->FrameIndex();
    EXPECT_EQ(index, 12);
    uint64_t version = player->FrameVersion();
    player->Pause();
    EXPECT_TRUE(player->IsPaused());
    Run(1.0);
    EXPECT_NEAR(player->GetTime(), 0.5, 1e-6);
    EXPECT_EQ(player->FrameVersion(), version);
    player->Play();
    Run(0.4);
    EXPECT_NEAR(player->GetTime(), 0.9, 1e-6);
    EXPECT_EQ(player->FrameIndex(), 22);
    EXPECT_EQ(journal, std::vector<std::string>{"started"}) << "resuming is not a new start";
}

TEST_F(VideoTest, SeekingAndTheStopPlaySetTimeResume) {
    player->Play();
    Run(0.3);
    player->Pause();
    player->SetTime(1.2);
    EXPECT_EQ(player->FrameIndex(), 30) << "a paused player shows the picture at the new time";
    player->Play();
    Run(0.2);
    EXPECT_EQ(player->FrameIndex(), 35);
    // Sent to the background: remember the time and stop; back: play and move to where it was.
    double time = player->GetTime();
    player->Stop();
    EXPECT_DOUBLE_EQ(player->GetTime(), 0.0);
    player->Play();
    player->SetTime(player->GetTime() + time);
    Run(0.1);
    EXPECT_NEAR(player->GetTime(), 1.5, 1e-6);
    EXPECT_EQ(player->FrameIndex(), 37);
    player->SetTime(99);
    EXPECT_NEAR(player->GetTime(), player->Length(), 1e-6) << "clamped into the video";
}

TEST_F(VideoTest, LoopingStartsOverAndSlowFramesDropPictures) {
    player->isLooping = true;
    player->Play();
    Run(2.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "started"), 1);
    EXPECT_EQ(journal.size(), 2u) << "one end reached";
    EXPECT_NEAR(player->GetTime(), 0.5, 0.05);

    player->isLooping = false;
    player->Stop();
    player->Play();
    player->Advance(1.0); // a hitch of a whole second
    EXPECT_EQ(player->FrameIndex(), 25);
    EXPECT_EQ(player->FramesShown(), 1);
    EXPECT_EQ(player->FramesDropped(), 25);
}

TEST_F(VideoTest, ThePictureFollowsTheSoundTheDeviceHasPlayed) {
    // Frames that run at half or twice the speed of the sound: the picture keeps to the sound either way.
    for (double frameTime : {DT / 2, DT * 2}) {
        player->Stop();
        player->Play();
        player->Advance(0);
        for (int i = 0; i < 60; ++i) {
            engine->System<AudioSystem>().Render(800); // a 60th of a second at 48 kHz
            player->Advance(frameTime);
        }
        EXPECT_NEAR(player->GetTime(), 1.0, 0.08) << "frame time " << frameTime;
        EXPECT_NEAR(player->FrameIndex(), 25, 2) << "frame time " << frameTime;
    }
    // Once the device stops mixing, the clock goes on by real time from where the sound left it.
    const double at = player->GetTime();
    Run(0.5);
    EXPECT_NEAR(player->GetTime(), at + 0.5, 0.25);
}

TEST_F(VideoTest, MissingFileIsHarmless) {
    player->file = "video/does_not_exist";
    player->Play();
    Run(0.1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame(), nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "No video file for video/does_not_exist"));
}

} // namespace
} // namespace lw::test
