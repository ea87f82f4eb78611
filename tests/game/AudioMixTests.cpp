// A headless run of the real sound content: the shipped libraries and baked clips, a music trigger, effects,
// a loop and an English voice-over, mixed frame by frame on the offline device and written to a wave file.
// The file lands in LW_MIX_OUT if set, else the temporary folder; the measured levels are printed.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioLibraryService.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/BackgroundMusicTrigger.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr int RATE = 44100;
constexpr int FPS = 60;

struct Levels {
    double rmsDb;
    double peakDb;
};

// Takes the root mean square and the peak over both channels together. The range is given in
// frames and is half-open; fromFrame has to lie below the end of the mix.
Levels Measure(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame) {
    double sum = 0;
    float peak = 0;
    // The buffer is interleaved left and right, so it holds half as many frames as floats.
    toFrame = std::min(toFrame, stereo.size() / 2);
    for (size_t i = fromFrame * 2; i < toFrame * 2; ++i) {
        sum += double(stereo[i]) * stereo[i];
        peak = std::max(peak, std::fabs(stereo[i]));
    }
    double n = double(toFrame - fromFrame) * 2;
    // Full scale 1.0 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. Silence gets a fixed floor
    // of -200, since the logarithm of zero is minus infinity.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -200.0; };
    return {db(std::sqrt(sum / n)), db(peak)};
}

// Returns false if the file cannot be opened. libsndfile converts the float samples to 16 bit as
// it writes.
bool WriteWave(const std::string& path, const std::vector<float>& stereo) {
    SF_INFO info{};
    info.samplerate = RATE;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // This call counts frames rather than single floats, hence the division by two channels.
    sf_writef_float(f, stereo.data(), static_cast<sf_count_t>(stereo.size() / 2));
    sf_close(f);
    return true;
}

class AudioMixTest : public EngineFixture {
protected:
    void TearDown() override {
        // The engine goes first, so its components are torn down while the shared services still
        // exist.
        engine.reset();
        ClearAudioShared();
        EngineFixture::TearDown();
    }
};

TEST_F(AudioMixTest, AHeadlessRunMixesMusicEffectsLoopsAndVoicesIntoAWaveFile) {
    ClearAudioShared();
    ASSERT_FALSE(Resources::FindFile("audio/music/world1", {".ogg"}).empty()) << "the baked sound content";
    NewScene("01_Init");
    auto& mixer = engine->System<AudioSystem>();
    ASSERT_TRUE(mixer.OpenOffline(RATE));

    // What the application's start-up does, then the language's voices.
    auto& audio = AudioShared<AudioService>();
    audio.Setup();
    auto& libraries = AudioShared<AudioLibraryService>();
    libraries.Setup();
    AudioShared<BackgroundMusicService>().Setup();
    libraries.LoadLibrary("Prefabs/Audio/English");

    // The level's music starts from a trigger in the level scene.
    Scene& level = NewScene("w01_01");
    engine->Scenes().SetActiveScene(&level);
    Object& triggerObject = engine->CreateObject("Music");
    // The object stays inactive until the trigger is filled in. With the Awake condition the
    // trigger acts as soon as it wakes, so activating it earlier would run it with its fields
    // unset.
    triggerObject.SetActive(false);
    auto& trigger = triggerObject.AddComponent<BackgroundMusicTrigger>();
    trigger.triggerType = BackgroundMusicTrigger::TriggerType::Play;
    trigger.triggerCondition = BackgroundMusicTrigger::TriggerCondition::Awake;
    trigger.clip = "audio/music/world1";
    trigger.id = "world";
    trigger.loop = true;
    trigger.volume = 0.7f;
    trigger.transitionDuration = 1;
    triggerObject.SetActive(true);

    // The keys are frame numbers at 60 per second: 120 is 2.0 s, 240 is 4.0 s and 390 is 6.5 s.
    // The measuring windows further down depend on these times, so move them together.
    std::map<int, std::function<void()>> cues = {
        {120, [&] { audio.PlayEffect(AudioId::UIButtonClickedStandard); }},
        {150, [&] { audio.PlayEffect(AudioId::GameWaterSplash); }},
        {180, [&] { audio.PlayLoop(AudioId::GameMiningBotBrokenIdle); }},
        {240, [&] { audio.PlayEffect(AudioId::VoiceOverIntroWorld1); }},
        {300, [&] { audio.StopLoop(AudioId::GameMiningBotBrokenIdle); }},
        {330, [&] { audio.PlayEffect(AudioId::GameSmasherDown); }},
        {390, [&] { audio.PlayEffect(AudioId::Slime); }},
    };
    const int frames = 9 * FPS;
    std::vector<float> mix;
    // Each frame renders 44100 / 60 = 735 stereo frames, or 1470 floats. The division leaves no
    // remainder, so sound and game time do not drift apart over the 540 frames.
    mix.reserve(size_t(frames) * (RATE / FPS) * 2);
    for (int frame = 0; frame < frames; ++frame) {
        // The cue runs before the engine frame and the render, so its effect belongs to this
        // frame's block and not the next.
        if (auto it = cues.find(frame); it != cues.end()) it->second();
        engine->Frame(1.0 / FPS);
        auto block = mixer.Render(RATE / FPS);
        mix.insert(mix.end(), block.begin(), block.end());
    }
    // Every cue that starts a sound has a line here; only the StopLoop cue is left out.
    for (const char* line : {"Found clip for id=UIButtonClickedStandard", "Found clip for id=GameWaterSplash",
                             "Starting loop id=GameMiningBotBrokenIdle", "Found clip for id=VoiceOverIntroWorld1",
                             "Found clip for id=GameSmasherDown", "Found clip for id=Slime"})
        EXPECT_TRUE(log->Contains(line)) << line;

    const char* out = std::getenv("LW_MIX_OUT");
    std::string path = out ? out : (std::filesystem::temp_directory_path() / "lanternwing-mix.wav").string();
    ASSERT_TRUE(WriteWave(path, mix));

    auto at = [](double seconds) { return size_t(seconds * RATE); };
    Levels whole = Measure(mix, 0, at(9));
    // Begins after the one-second music transition and ends before the first cue at 2.0 s.
    Levels musicOnly = Measure(mix, at(1.1), at(1.95));
    // The voice starts at 4.0 s and the loop is stopped at 5.0 s, so this window also holds the
    // running loop besides music and voice.
    Levels withVoice = Measure(mix, at(4.2), at(5.0));
    std::printf("mix %s: whole %.1f dBFS RMS, peak %.1f dBFS; music alone %.1f dBFS RMS; music + voice %.1f dBFS RMS\n",
                path.c_str(), whole.rmsDb, whole.peakDb, musicOnly.rmsDb, withVoice.rmsDb);

    EXPECT_LT(whole.peakDb, 0.0) << "no clipping";
    EXPECT_GT(whole.rmsDb, -35.0) << "clearly audible";
    EXPECT_GT(musicOnly.rmsDb, -40.0) << "the music is there before the first effect";
    // One decibel more is a rise in amplitude of about 12 percent.
    EXPECT_GT(withVoice.rmsDb, musicOnly.rmsDb + 1) << "the voice-over stands out over the music";
}

} // namespace
} // namespace lw::test
