// Audio: clips, sources, one-shots, the listener's low-pass filter, and the wave-file output of a headless run.
// Most cases mix on the offline device, so what they measure is exactly what the mixer produced.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStreamer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

constexpr int RATE = 44100;

std::shared_ptr<AudioClip> Tone(float hertz, float seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * PI * hertz * static_cast<float>(i) / RATE);
    return AudioClip::FromSamples("tone" + std::to_string(static_cast<int>(hertz)), std::move(s), 1, RATE);
}

std::shared_ptr<AudioClip> WhiteNoise(float seconds) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    std::vector<float> s(static_cast<size_t>(seconds * RATE));
    for (auto& v : s)
        v = d(gen);
    return AudioClip::FromSamples("noise", std::move(s), 1, RATE);
}

/// Mean square of the left channel of interleaved stereo frames [from, to).
double Energy(const std::vector<float>& stereo, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, stereo.size() / 2);
    double sum = 0;
    for (size_t f = from; f < to; ++f)
        sum += double(stereo[f * 2]) * stereo[f * 2];
    return to > from ? sum / double(to - from) : 0;
}

/// Share of the left channel's spectral energy between lo and hi hertz, over blocks of 1024 frames.
double BandEnergy(const std::vector<float>& stereo, double lo, double hi) {
    constexpr size_t N = 1024;
    double band = 0;
    size_t blocks = stereo.size() / 2 / N;
    for (size_t b = 0; b < blocks; ++b) {
        for (size_t k = size_t(lo * N / RATE); k <= size_t(hi * N / RATE); ++k) {
            std::complex<double> acc = 0;
            for (size_t n = 0; n < N; ++n)
                acc += double(stereo[(b * N + n) * 2]) * std::polar(1.0, -2 * M_PI * double(k * n) / N);
            band += std::norm(acc);
        }
    }
    return blocks ? band / double(blocks) : 0;
}

std::vector<float> ReadWave(const std::string& path, int* rate = nullptr) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> s(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    if (rate) *rate = info.samplerate;
    if (info.channels == 1) {
        std::vector<float> st;
        for (float v : s)
            st.insert(st.end(), {v, v});
        return st;
    }
    return s;
}

std::string TempDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("lw-audio-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir.string();
}

class AudioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        audio = &engine->System<AudioSystem>();
        ASSERT_TRUE(audio->OpenOffline(RATE));
    }
    AudioSource& NewSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto& o = engine->CreateObject("Source");
        auto& s = o.AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        s.SetLoop(loop);
        return s;
    }
    std::vector<float> Render(float seconds) { return audio->Render(static_cast<int>(seconds * RATE)); }

    AudioSystem* audio = nullptr;
};

TEST_F(AudioTest, ClipLengthFromSamplesAndFiles) {
    EXPECT_FLOAT_EQ(Tone(440, 0.5f)->Length(), 0.5f);
    auto stereo = AudioClip::FromSamples("st", std::vector<float>(RATE * 2), 2, RATE);
    EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);

    // Every container the game ships, read back through the resource path.
    std::string root = TempDir();
    std::filesystem::create_directories(root + "/audio/test");
    struct Case {
        const char* name;
        int format;
        int rate;
        int frames;
    } cases[] = {{"beep_wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 16537},
                 {"beep_ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 33075},
                 {"beep_flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 12000}};
    const char* ext[] = {".wav", ".ogg", ".flac"};
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = c.rate;
        info.format = c.format;
        std::string path = root + "/audio/test/" + c.name + ext[i];
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << c.name;
        std::vector<float> s(static_cast<size_t>(c.frames));
        for (size_t n = 0; n < s.size(); ++n)
            s[n] = 0.3f * std::sin(float(n) * 0.05f);
        sf_writef_float(f, s.data(), c.frames);
        sf_close(f);
    }
    Resources::SetRoots({root});
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(std::string("audio/test/") + c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_NEAR(clip->Length(), float(c.frames) / float(c.rate), 1e-3) << c.name;
        EXPECT_EQ(AudioClip::Load(std::string("audio/test/") + c.name), clip) << "cached";
    }
    EXPECT_EQ(AudioClip::Load("audio/test/missing"), nullptr);
    EXPECT_TRUE(log->Contains("[AudioClip::Load] No audio file for audio/test/missing"));
    std::filesystem::remove_all(root);
}

TEST_F(AudioTest, LoopingSourceLoopsAndPlainSourceEnds) {
    for (bool loop : {true, false}) {
        auto& s = NewSource(Tone(440, 0.1f), loop);
        s.Play();
        auto out = Render(0.35f);
        EXPECT_EQ(s.IsPlaying(), loop) << "loop=" << loop;
        double tail = Energy(out, size_t(0.25 * RATE), size_t(0.35 * RATE));
        if (loop) {
            EXPECT_LT(s.GetTime(), 0.1f);
            EXPECT_GT(tail, 0.01) << "the tone keeps sounding after its length";
        } else {
            EXPECT_LT(tail, 1e-8) << "a plain clip falls silent after its length";
        }
        s.Stop();
    }
}

// A streamed clip plays exactly the file's samples, and a looping one runs on across its end without a seam
// (the mix equals the file read twice in a row), over a length that spans many chunks; stopping and pausing
// act on it as on any clip, and a plain stream ends and frees its chunks.
TEST_F(AudioTest, StreamedClipsPlayTheFileExactlyAndLoopWithoutASeam) {
    std::string root = TempDir();
    std::filesystem::create_directories(root + "/audio/music");
    // An odd length (not a multiple of the chunk size) and a ramp-modulated tone: any dropped, repeated or
    // misplaced frame changes the comparison.
    const int frames = StreamVoice::CHUNK_FRAMES * 3 + 1234;
    std::vector<float> file(static_cast<size_t>(frames));
    for (int n = 0; n < frames; ++n)
        file[size_t(n)] = 0.4f * std::sin(float(n) * 0.031f) * (0.5f + 0.5f * float(n) / float(frames));
    {
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = RATE;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open((root + "/audio/music/song.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        sf_writef_float(f, file.data(), frames);
        sf_close(f);
    }
    Resources::SetRoots({root});
    auto clip = AudioClip::LoadStreamed("audio/music/song");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_TRUE(clip->Samples().empty()) << "nothing is decoded up front";
    EXPECT_NEAR(clip->Length(), float(frames) / RATE, 1e-6);
    EXPECT_EQ(AudioClip::LoadStreamed("audio/music/song"), clip) << "cached";
    EXPECT_EQ(AudioClip::LoadStreamed("audio/music/missing"), nullptr);

    // A 2D mono voice reaches both channels equally; its level is the mixer's panning gain.
    auto& s = NewSource(clip, true);
    s.Play();
    auto out = Render(2.5f * float(frames) / RATE);
    // The mixer's gain for a centred mono voice, and where the file's first frame landed.
    auto fit = [&](size_t start, double& gain) {
        double xy = 0, xx = 0;
        for (size_t n = 0; n < 2000; ++n) {
            xy += double(out[(start + n) * 2]) * file[n];
            xx += double(file[n]) * file[n];
        }
        gain = xy / xx;
        double err = 0;
        for (size_t n = 0; n < 2000; ++n)
            err += std::fabs(out[(start + n) * 2] - gain * file[n]);
        return err;
    };
    size_t start = 0;
    double gain = 0, best = 1e9;
    for (size_t k = 0; k < 64; ++k) {
        double g = 0, e = fit(k, g);
        if (e < best) best = e, start = k, gain = g;
    }
    ASSERT_GT(gain, 0.3) << "the stream starts at the first mix";
    double worst = 0;
    size_t worstAt = 0;
    for (size_t n = 0; n + start < out.size() / 2; ++n) {
        double d = std::fabs(out[(start + n) * 2] - gain * file[n % size_t(frames)]);
        if (d > worst) worst = d, worstAt = n;
    }
    EXPECT_LT(worst, 1e-3) << "two and a half passes equal the file repeated; worst at frame " << worstAt;
    EXPECT_TRUE(s.IsPlaying());

    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_LT(Energy(Render(0.2f), 32), 1e-10) << "paused";
    s.UnPause();
    EXPECT_GT(Energy(Render(0.2f)), 1e-3) << "goes on after the pause";
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(audio->Streamer().Count(), 0);
    EXPECT_LT(Energy(Render(0.2f), 32), 1e-10) << "stopped";

    // Played once, the stream ends after the file and gives its chunks back.
    s.SetLoop(false);
    s.Play();
    Render(float(frames) / RATE + 0.3f);
    engine->Frame(0.016);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(audio->Streamer().Count(), 0);
    std::filesystem::remove_all(root);
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainVoice) {
    auto& s = NewSource(Tone(300, 1.0f, 0.2f), true);
    s.Play();
    double mainOnly = Energy(Render(0.2f));
    auto a = Tone(440, 0.5f, 0.2f);
    auto b = Tone(660, 0.5f, 0.2f);
    s.PlayOneShot(a);
    Render(0.1f);
    s.PlayOneShot(b, 0.5f);
    auto both = Render(0.2f);
    EXPECT_EQ(s.ActiveOneShots(), 2);
    EXPECT_TRUE(s.IsPlaying());
    // Uncorrelated tones add their energies: main + a + b at a quarter of the energy.
    EXPECT_NEAR(Energy(both), mainOnly * (1 + 1 + 0.25), mainOnly * 0.25);
    s.Stop();
    EXPECT_EQ(s.ActiveOneShots(), 0);
    EXPECT_LT(Energy(Render(0.1f)), 1e-8) << "stop cuts the one-shots in flight";
    // A finished one-shot frees its voice.
    s.PlayOneShot(a);
    Render(0.6f);
    EXPECT_EQ(s.ActiveOneShots(), 0);
}

TEST_F(AudioTest, ListenerLowPassCutsHighFrequenciesOfNoiseAndSwitchesOff) {
    auto& ear = engine->CreateObject("Listener");
    ear.AddComponent<AudioListener>();
    auto& filter = ear.AddComponent<AudioLowPassFilter>();
    filter.SetEnabled(false);
    filter.SetCutoffFrequency(1000);
    auto& effects = NewSource(WhiteNoise(1.0f), true);
    auto& music = NewSource(WhiteNoise(1.0f), true);
    music.SetBypassListenerEffects(true);
    std::string dir = TempDir();

    auto measure = [&](AudioSource& only, const char* name) {
        AudioSource& other = &only == &effects ? music : effects;
        other.SetMute(true);
        only.SetMute(false);
        Render(0.05f); // let the filter settle
        std::string path = dir + "/" + name + ".wav";
        EXPECT_TRUE(audio->RenderToWave(path, 0.5f));
        auto out = ReadWave(path);
        return BandEnergy(out, 4000, 10000) / std::max(BandEnergy(out, 100, 500), 1e-12);
    };
    effects.Play();
    music.Play();
    double open = measure(effects, "open");
    filter.SetEnabled(true);
    double muffled = measure(effects, "muffled");
    double bypassed = measure(music, "bypassed");
    filter.SetEnabled(false);
    double restored = measure(effects, "restored");

    std::printf("high/low band: open %.3f muffled %.4f bypassed %.3f restored %.3f\n", open, muffled, bypassed,
                restored);
    EXPECT_LT(muffled, open * 0.1) << "high band relative to the low band drops at 1000 Hz";
    EXPECT_NEAR(bypassed, open, open * 0.3) << "a source bypassing listener effects is untouched";
    EXPECT_NEAR(restored, open, open * 0.3) << "switching the filter off restores the spectrum";
    EXPECT_FLOAT_EQ(AudioLowPassFilter::GainForCutoff(22000), 1.0f);
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, TimeSettingPauseAndPlayOnAwake) {
    auto clip = Tone(440, 1.0f);
    auto& s = NewSource(clip);
    s.SetTime(0.6f); // stopped: the next play starts there (a random start)
    s.Play();
    EXPECT_NEAR(s.GetTime(), 0.6f, 0.01f);
    Render(0.2f);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    Render(0.3f);
    EXPECT_NEAR(s.GetTime(), 0.8f, 0.03f);
    s.UnPause();
    Render(0.1f);
    EXPECT_NEAR(s.GetTime(), 0.9f, 0.03f);
    s.Stop();
    EXPECT_FLOAT_EQ(s.GetTime(), 0.0f);

    // Activating the object plays from the start; deactivating silences it.
    auto& o = engine->CreateObject("Pooled");
    o.SetActive(false);
    auto& pooled = o.AddComponent<AudioSource>();
    pooled.SetClip(clip);
    o.SetActive(true);
    EXPECT_TRUE(pooled.IsPlaying());
    o.SetActive(false);
    EXPECT_FALSE(pooled.IsPlaying());
    pooled.Play();
    EXPECT_FALSE(pooled.IsPlaying());
    EXPECT_TRUE(log->Contains("Cannot play a disabled audio source"));
}

TEST_F(AudioTest, GlobalVolumeAndReopeningTheDevice) {
    auto& s = NewSource(Tone(440, 1.0f), true);
    s.Play();
    AudioListener::SetVolume(0);
    EXPECT_LT(Energy(Render(0.1f)), 1e-8);
    AudioListener::SetVolume(1);
    EXPECT_GT(Energy(Render(0.1f)), 0.01);
    audio->Close();
    EXPECT_FALSE(s.IsPlaying());
    ASSERT_TRUE(audio->OpenOffline(RATE));
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_GT(Energy(Render(0.1f)), 0.01) << "clips upload again to the new device";
}

TEST_F(AudioTest, AClipTheResourceCacheStillHoldsAtExitIsReleasedCleanly) {
    // The cache lets go of its clips while the program exits, in whatever order the statics end; a release
    // that reached into a finished bookkeeping set used freed memory (the sanitizer build aborts on it).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto held = Resources::Cached<AudioClip>("audio/held-at-exit", [] { return Tone(440, 0.1f); });
            if (!held || held->Buffer() == 0) std::exit(3);
            held.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, PositionedSourcesPanAndTwoDSourcesDoNot) {
    engine->CreateObject("Ear").AddComponent<AudioListener>();
    auto& s = NewSource(Tone(440, 1.0f), true);
    s.GetTransform().SetPosition({6, 0, 0});
    auto balance = [&](float blend) {
        s.SetSpatialBlend(blend);
        s.Play();
        Frames(1);
        auto out = Render(0.2f);
        double left = 0, right = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            left += double(out[i]) * out[i];
            right += double(out[i + 1]) * out[i + 1];
        }
        s.Stop();
        return right / std::max(left, 1e-12);
    };
    EXPECT_NEAR(balance(0), 1.0, 0.01) << "2D playback ignores the position";
    EXPECT_GT(balance(1), 4.0) << "a source to the right of the ear is heard on the right";
    s.GetTransform().SetPosition({-6, 0, 0});
    EXPECT_LT(balance(1), 0.25);
}

// The route of a headless run with a file: OpenAL Soft's wave backend, chosen through ALSOFT_CONF. The backend
// is picked once per process, so this case needs a process of its own (ctest runs every case alone).
TEST(AudioWaveOutput, HeadlessRunWritesTheMixToAWaveFile) {
    if (AudioSystem::LibraryStarted()) GTEST_SKIP() << "OpenAL already started in this process";
    auto dir = std::filesystem::temp_directory_path() / ("lw-wave-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string wav = (dir / "out.wav").string();
    ASSERT_TRUE(AudioSystem::UseWaveFileOutput(wav, (dir / "alsoft.conf").string()));
    EngineSettings settings;
    settings.headless = true;
    settings.render = false;
    {
        Engine engine(settings);
        engine.CreateScene("Wave");
        auto& audio = engine.System<AudioSystem>();
        ASSERT_TRUE(audio.EnsureOpen());
        auto& s = engine.CreateObject("S").AddComponent<AudioSource>();
        s.SetClip(Tone(440, 2.0f));
        s.Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        audio.Close();
    }
    int rate = 0;
    auto out = ReadWave(wav, &rate);
    ASSERT_GT(rate, 0);
    EXPECT_GT(out.size() / 2, size_t(rate) / 5) << "the file holds the time the device was open";
    EXPECT_GT(Energy(out), 0.01) << "and the tone is in it";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lw::test
