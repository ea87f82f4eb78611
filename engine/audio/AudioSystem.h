#pragma once
// AudioSystem: the OpenAL Soft device and context, opened lazily on first use, the sources and the listener
// that use it, and the EFX low-pass filter shared by every source that takes effects.
//
// Output: the platform's sound device; in a headless run without any device choice in the environment the
// silent "null" backend. UseWaveFileOutput sends the device to a wave file instead (through a config file
// given to OpenAL Soft by ALSOFT_CONF; it only takes effect before the process's first device opens).
// OpenOffline opens a loopback device that mixes only when Render is called, so tests measure exact output.
// Closing the device drops every voice; sources play again when asked to.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace lw {

class AudioSource;
class AudioListener;
class AudioLowPassFilter;
class AudioClip;
class AudioStream;
class AudioStreamer;

class AudioSystem final : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    /// Opens the output device and context unless open; false (logged once) when no device can be opened.
    bool EnsureOpen();
    /// Opens an offline (loopback) device mixed on demand by Render; closes an open device first.
    bool OpenOffline(int sampleRate = 44100);
    /// Stops every voice and closes the device; the next use opens it again.
    void Close();
    bool IsOpen() const { return _context != nullptr; }
    bool IsOffline() const { return _offline; }
    /// The backend's name for the open device ("" when closed).
    std::string DeviceName() const;
    /// Output sample rate of the open device (0 when closed).
    int SampleRate() const;

    /// The streams of long clips (music) decoded from disk.
    AudioStreamer& Streamer();

    /// Mixes frames of the offline device: interleaved stereo samples. Empty unless offline.
    std::vector<float> Render(int frames);
    /// Mixes seconds of the offline device into a 32-bit float stereo wave file.
    bool RenderToWave(const std::string& path, float seconds);

    /// The volume of everything heard (the listener's gain), 0..1.
    float GlobalVolume() const { return _globalVolume; }
    void SetGlobalVolume(float volume);

    /// Points OpenAL Soft at a config file that writes the device output to wavPath. Call before the first
    /// device of the process opens; false when one was already opened (the backend is chosen once).
    static bool UseWaveFileOutput(const std::string& wavPath, const std::string& configPath);
    /// True once any device was opened in this process.
    static bool LibraryStarted();
    /// Changes whenever a device opens, so buffers and voices know they belong to an old one.
    static uint64_t Generation();

    void AfterUpdate() override;

    // Bookkeeping for the audio components.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    void Register(AudioStream& stream);
    void Unregister(AudioStream& stream);
    AudioListener* Listener() const { return _listener; }
    /// Re-applies low-pass filters to every voice (a filter changed or was switched on or off).
    void RefreshFilters();
    /// Applies the filters that reach one source to its voice.
    void ApplyFilter(AudioSource& source, unsigned voice);
    /// The high-frequency gain the low-pass filters give a source (1 = unfiltered).
    float FilterGainFor(const AudioSource& source) const;
    static void TrackClip(AudioClip& clip);
    static void UntrackClip(AudioClip& clip);

private:
    bool OpenDevice(bool offline, int sampleRate);
    void LoadEfx();
    void UpdateListener();

    void* _device = nullptr;
    void* _context = nullptr;
    bool _offline = false;
    bool _openFailedLogged = false;
    float _globalVolume = 1;
    unsigned _scratchFilter = 0;
    bool _efx = false;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    std::vector<AudioStream*> _streams;
    AudioListener* _listener = nullptr;
    std::unique_ptr<AudioStreamer> _streamer;
};

} // namespace lw
