#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioStreamer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace lw {

namespace {

bool gLibraryStarted = false;
uint64_t gGeneration = 1;
std::set<AudioClip*>& TrackedClips() {
    // Never destroyed: clips held by static caches (the resource cache) are released while the program exits,
    // possibly after this set's own destructor would have run, and each release looks itself up here.
    static auto* clips = new std::set<AudioClip*>;
    return *clips;
}

// The system whose device is open, closed when the program exits with it still open (a process that keeps its
// engine to the end): the audio library tears itself down at exit, and clips released after that must find the
// device gone rather than call into a finished library.
AudioSystem* gOpenSystem = nullptr;
void CloseAtExit() {
    if (gOpenSystem) gOpenSystem->Close();
}

LPALGENFILTERS pGenFilters = nullptr;
LPALDELETEFILTERS pDeleteFilters = nullptr;
LPALFILTERI pFilteri = nullptr;
LPALFILTERF pFilterf = nullptr;
LPALCLOOPBACKOPENDEVICESOFT pLoopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT pRenderSamples = nullptr;

} // namespace

AudioSystem::AudioSystem() : _streamer(std::make_unique<AudioStreamer>()) {
    // Sources register when they first play, which is often in the middle of play.
    _sources.reserve(64);
}

AudioSystem::~AudioSystem() {
    Close();
}

AudioStreamer& AudioSystem::Streamer() {
    return *_streamer;
}

bool AudioSystem::LibraryStarted() {
    return gLibraryStarted;
}
uint64_t AudioSystem::Generation() {
    return gGeneration;
}
void AudioSystem::TrackClip(AudioClip& clip) {
    TrackedClips().insert(&clip);
}
void AudioSystem::UntrackClip(AudioClip& clip) {
    TrackedClips().erase(&clip);
}

bool AudioSystem::UseWaveFileOutput(const std::string& wavPath, const std::string& configPath) {
    if (gLibraryStarted) return false;
    std::ofstream conf(configPath, std::ios::trunc);
    conf << "[general]\ndrivers=wave\n\n[wave]\nfile=" << wavPath << "\n";
    conf.close();
    if (!conf) return false;
    setenv("ALSOFT_CONF", configPath.c_str(), 1);
    // The driver list from the environment wins over the config file, so it is set to match.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return true;
}

bool AudioSystem::EnsureOpen() {
    if (_context) return true;
    return OpenDevice(false, 0);
}

bool AudioSystem::OpenOffline(int sampleRate) {
    Close();
    return OpenDevice(true, sampleRate);
}

bool AudioSystem::OpenDevice(bool offline, int sampleRate) {
    if (!gLibraryStarted && !offline && Engine::Exists() && Engine::Get().Settings().headless &&
        !std::getenv("ALSOFT_DRIVERS") && !std::getenv("ALSOFT_CONF")) {
        // A headless run never reaches for a sound card: it mixes into the silent backend.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    gLibraryStarted = true;
    ALCdevice* device = nullptr;
    std::vector<ALCint> attributes;
    if (offline) {
        if (!pLoopbackOpen) {
            pLoopbackOpen =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            pRenderSamples =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        }
        if (pLoopbackOpen && pRenderSamples) device = pLoopbackOpen(nullptr);
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      sampleRate,
                      0};
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        if (!_openFailedLogged) Log::Warning("[AudioSystem] No audio device could be opened; sound is off");
        _openFailedLogged = true;
        return false;
    }
    ALCcontext* context = alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (!_openFailedLogged) Log::Warning("[AudioSystem] The audio device has no usable context; sound is off");
        _openFailedLogged = true;
        return false;
    }
    _device = device;
    _context = context;
    _offline = offline;
    ++gGeneration;
    static const bool closeAtExit = std::atexit(CloseAtExit) == 0;
    (void)closeAtExit;
    gOpenSystem = this;
    // Positions are in world units of a 2D game: sounds fade with distance but never vanish next to the ear.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    LoadEfx();
    alListenerf(AL_GAIN, _globalVolume);
    Log::Info("[AudioSystem] Opened audio device {0}", DeviceName());
    return true;
}

void AudioSystem::LoadEfx() {
    _efx = alcIsExtensionPresent(static_cast<ALCdevice*>(_device), "ALC_EXT_EFX") == ALC_TRUE;
    if (!_efx) return;
    pGenFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    pDeleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    pFilteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    pFilterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    if (!pGenFilters || !pDeleteFilters || !pFilteri || !pFilterf) {
        _efx = false;
        return;
    }
    ALuint filter = 0;
    pGenFilters(1, &filter);
    pFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    _scratchFilter = filter;
}

void AudioSystem::Close() {
    if (!_context) return;
    _streamer->StopAll();
    for (AudioSource* s : _sources)
        s->ReleaseVoices();
    for (AudioStream* s : _streams)
        s->Release();
    // Copy: releasing a buffer takes the clip off the list.
    std::vector<AudioClip*> clips(TrackedClips().begin(), TrackedClips().end());
    for (AudioClip* c : clips)
        c->ReleaseBuffer();
    if (_scratchFilter) {
        ALuint f = _scratchFilter;
        pDeleteFilters(1, &f);
        _scratchFilter = 0;
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
    _context = nullptr;
    _device = nullptr;
    _offline = false;
    _efx = false;
    ++gGeneration;
    if (gOpenSystem == this) gOpenSystem = nullptr;
}

std::string AudioSystem::DeviceName() const {
    if (!_device) return "";
    const ALCchar* name = alcGetString(static_cast<ALCdevice*>(_device), ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

int AudioSystem::SampleRate() const {
    if (!_device) return 0;
    ALCint rate = 0;
    alcGetIntegerv(static_cast<ALCdevice*>(_device), ALC_FREQUENCY, 1, &rate);
    return rate;
}

std::vector<float> AudioSystem::Render(int frames) {
    std::vector<float> out;
    if (!_offline || !_device || frames <= 0) return out;
    out.resize(static_cast<size_t>(frames) * 2);
    // Mixing in slices keeps the mixer's own update size, as a real device would.
    constexpr int SLICE = 1024;
    for (int done = 0; done < frames; done += SLICE) {
        int n = std::min(SLICE, frames - done);
        _streamer->PumpAll();
        pRenderSamples(static_cast<ALCdevice*>(_device), out.data() + static_cast<size_t>(done) * 2, n);
    }
    return out;
}

bool AudioSystem::RenderToWave(const std::string& path, float seconds) {
    if (!_offline) return false;
    int rate = SampleRate();
    std::vector<float> samples = Render(static_cast<int>(seconds * static_cast<float>(rate)));
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        Log::Error("[AudioSystem::RenderToWave] Cannot write {0}", path);
        return false;
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    sf_close(file);
    return true;
}

void AudioSystem::SetGlobalVolume(float volume) {
    _globalVolume = Clamp01(volume);
    if (_context) alListenerf(AL_GAIN, _globalVolume);
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::Register(AudioStream& stream) {
    if (std::find(_streams.begin(), _streams.end(), &stream) == _streams.end()) _streams.push_back(&stream);
}

void AudioSystem::Unregister(AudioStream& stream) {
    std::erase(_streams, &stream);
}

void AudioSystem::Register(AudioListener& listener) {
    if (std::find(_listeners.begin(), _listeners.end(), &listener) != _listeners.end()) return;
    _listeners.push_back(&listener);
    if (!_listener) {
        _listener = &listener;
    } else {
        Log::Warning("[AudioSystem] More than one audio listener; {0} stays in charge, {1} is ignored",
                     _listener->GetObject().Name(), listener.GetObject().Name());
    }
    RefreshFilters();
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase(_listeners, &listener);
    if (_listener == &listener) _listener = _listeners.empty() ? nullptr : _listeners.front();
    RefreshFilters();
}

float AudioSystem::FilterGainFor(const AudioSource& source) const {
    float gain = 1;
    if (!source.BypassListenerEffects() && _listener)
        if (auto* f = _listener->GetObject().GetComponent<AudioLowPassFilter>()) gain *= f->HighFrequencyGain();
    if (!source.BypassEffects())
        if (auto* f = source.GetObject().GetComponent<AudioLowPassFilter>();
            f && !f->GetObject().GetComponent<AudioListener>())
            gain *= f->HighFrequencyGain();
    return gain;
}

void AudioSystem::ApplyFilter(AudioSource& source, unsigned voice) {
    if (!_context || !_efx || voice == 0) return;
    float gainHF = FilterGainFor(source);
    if (gainHF >= 0.999f) {
        alSourcei(voice, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    // A source copies the filter's settings when it is attached, so one scratch filter serves every voice.
    pFilterf(_scratchFilter, AL_LOWPASS_GAIN, 1.0f);
    pFilterf(_scratchFilter, AL_LOWPASS_GAINHF, std::max(gainHF, AL_LOWPASS_MIN_GAINHF));
    alSourcei(voice, AL_DIRECT_FILTER, static_cast<ALint>(_scratchFilter));
}

void AudioSystem::RefreshFilters() {
    if (!_context) return;
    for (AudioSource* s : _sources)
        s->ApplyFilters();
}

void AudioSystem::UpdateListener() {
    if (!_listener) return;
    Vec3 p = _listener->GetTransform().Position();
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // Looking into the screen with y up keeps +x on the right.
    ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::AfterUpdate() {
    if (!_context) return;
    UpdateListener();
    for (AudioSource* s : _sources)
        s->UpdateVoices();
}

} // namespace lw
