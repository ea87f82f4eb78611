#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace lw {

LW_REGISTER_COMPONENT(VideoPlayer);

namespace {
// How long the main thread waits for a picture that is due but not decoded yet.
constexpr double DECODE_WAIT = 0.25;
// Sound is queued this far ahead of the clock, and dropped when this late.
constexpr double AUDIO_LEAD = 0.25;
constexpr double AUDIO_LATE = 0.1;
constexpr double EPSILON = 1e-6;
// The sound queued on the device never runs shorter than this while the decoder can give more: the player
// waits up to AUDIO_WAIT for it (a decoder thread that fell behind would otherwise let the sound run dry).
constexpr double AUDIO_MIN_QUEUED = 0.1;
constexpr double AUDIO_WAIT = 0.05;
// The sound leads the clock while the device reports it moving at least this often.
constexpr double SOUND_STALL = 0.2;
} // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(Reflector& r) {
    r.Field("file", file);
    r.Field("playOnAwake", playOnAwake);
    r.Field("isLooping", isLooping);
    r.Field("audioOutput", audioOutput);
    r.Field("volume", volume);
    r.Field("targetImage", targetImage);
    r.Field("targetRenderer", targetRenderer);
}

bool VideoPlayer::Prepare() {
    if (_decoder && _openFile == file) return true;
    _decoder.reset();
    _frame = {};
    _playing = _paused = _ended = false;
    _clock = 0;
    if (file.empty()) {
        Log::Error("[VideoPlayer::Prepare] {0} has no video file set", GetObject().Name());
        return false;
    }
    // Video files are resources like any other: a path from data never reaches outside the assets.
    std::string path = Resources::FindFile(file, {".webm", ".mp4", ".mkv", ".ogv", ""});
    if (path.empty()) {
        Log::Error("[VideoPlayer::Prepare] No video file for {0}", file);
        return false;
    }
    _decoder = VideoDecoder::Open(path);
    if (!_decoder) return false;
    _openFile = file;
    return true;
}

void VideoPlayer::Play() {
    if (!Prepare()) return;
    if (_playing) {
        if (_paused) {
            _paused = false;
            if (_sound) _sound->Play();
        }
        return;
    }
    if (_ended) Rewind();
    _ended = false;
    _playing = true;
    _paused = false;
    _startPending = true;
    _shown = _dropped = 0;
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _paused = true;
    if (_sound) _sound->Pause();
}

void VideoPlayer::Stop() {
    bool wasActive = _playing || _ended || _clock > 0;
    _playing = _paused = _ended = _startPending = false;
    if (_decoder && wasActive) Rewind();
}

void VideoPlayer::ResetSoundClock() {
    _soundBase = -1;
    _soundSeen = 0;
    _sinceSoundMoved = 0;
    _soundLeads = false;
}

double VideoPlayer::SoundClock(double dt) {
    if (!_sound || _soundBase < 0) return -1;
    // A headless run steps fixed frames faster or slower than the device mixes: there the frames are the
    // clock, so a run (and its recorded input) replays the same. An offline device mixes in step with the
    // caller, so it may lead.
    if (Engine::Exists() && Engine::Get().Settings().headless)
        if (auto* audio = Engine::Get().FindSystem<AudioSystem>(); !audio || !audio->IsOffline()) return -1;
    const double played = _sound->PlayedSeconds();
    if (played > _soundSeen + EPSILON) {
        _soundSeen = played;
        _sinceSoundMoved = 0;
        _soundLeads = true;
    } else {
        // The device mixes in blocks: between two reports the sound runs on by real time.
        _sinceSoundMoved += dt;
    }
    if (!_soundLeads || _sinceSoundMoved > SOUND_STALL) return -1;
    return _soundBase + _soundSeen + _sinceSoundMoved;
}

void VideoPlayer::Rewind() {
    _clock = 0;
    ResetSoundClock();
    _seeked = true;
    if (_decoder) _decoder->Seek(0);
    if (_sound) _sound->Stop();
    for (auto& c : _chunks)
        _decoder->RecycleAudio(std::move(c));
    _chunks.clear();
}

void VideoPlayer::SetTime(double seconds) {
    if (!Prepare()) return;
    double length = Length();
    seconds = std::max(seconds, 0.0);
    if (length > 0) seconds = std::min(seconds, length);
    _clock = seconds;
    _ended = false;
    ResetSoundClock();
    _decoder->Seek(seconds);
    _seeked = true;
    if (_sound) _sound->Stop();
    // The picture at the new time replaces the old one even while paused.
    if (!_playing || _paused) {
        if (_decoder->WaitForFrame(DECODE_WAIT) && _decoder->PopFrame(_frame)) {
            _seeked = false;
            ++_frameVersion;
        }
    }
}

double VideoPlayer::Length() const {
    return _decoder ? _decoder->Duration() : 0.0;
}
double VideoPlayer::FrameRate() const {
    return _decoder ? _decoder->FrameRate() : 0.0;
}
int VideoPlayer::Width() const {
    return _decoder ? _decoder->Width() : 0;
}
int VideoPlayer::Height() const {
    return _decoder ? _decoder->Height() : 0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::OnDestroy() {
    _sound.reset();
    _decoder.reset();
}

void VideoPlayer::Update() {
    Advance(Time::UnscaledDeltaTime());
}

void VideoPlayer::LateUpdate() {
    ShowTexture();
}

void VideoPlayer::ShowTexture() {
    if (!_decoder || !CurrentFrame() || _uploadedVersion == _frameVersion) return;
    _uploadedVersion = _frameVersion;
    if (!_texture || _texture->Width() != Width() || _texture->Height() != Height()) {
        _texture = Texture2D::Create(Width(), Height());
        _texture->SetName("video:" + _openFile);
        _targetsBound = false;
    }
    _texture->Update(CurrentFrame(), Width(), Height());
    if (_targetsBound) return;
    _targetsBound = true;
    Image* image = targetImage.Get();
    Renderer* renderer = targetRenderer.Get();
    if (!image && !renderer) {
        image = GetComponent<Image>();
        if (!image) renderer = GetComponent<Renderer>();
    }
    if (image) image->SetSprite(Sprite::FromTexture(_texture));
    if (renderer)
        if (Material* m = renderer->GetMaterial()) m->SetMainTexture(_texture);
}

void VideoPlayer::TakeFrames(double until) {
    const double frameTime = 1.0 / _decoder->FrameRate();
    int taken = 0;
    for (;;) {
        double t = 0;
        if (!_decoder->PeekFrameTime(t)) {
            if (_decoder->Finished()) break;
            bool due = _frame.rgba.empty() || _seeked || _frame.time + frameTime <= until + EPSILON;
            if (!due || !_decoder->WaitForFrame(DECODE_WAIT)) break;
            continue;
        }
        if (t > until + EPSILON) break;
        if (!_decoder->PopFrame(_frame)) break;
        _seeked = false;
        ++taken;
    }
    if (taken > 0) {
        ++_shown;
        _dropped += taken - 1;
        ++_frameVersion;
    }
}

void VideoPlayer::FeedAudio() {
    if (!audioOutput || !_decoder->HasAudio()) return;
    if (!_sound) _sound = std::make_unique<AudioStream>();
    _sound->SetVolume(volume);
    if (_sound->QueuedSeconds() < AUDIO_MIN_QUEUED) _decoder->WaitForAudio(_clock + AUDIO_MIN_QUEUED, AUDIO_WAIT);
    _decoder->PopAudio(_clock + AUDIO_LEAD, _chunks);
    for (auto& c : _chunks) {
        double length = static_cast<double>(c.frames) / _decoder->AudioSampleRate();
        if (c.time + length >= _clock - AUDIO_LATE) {
            if (_soundBase < 0) {
                // Sound from here on is counted from this chunk's time (the stream restarts after a stop).
                _sound->Stop();
                _soundBase = c.time;
                _soundSeen = 0;
            }
            _sound->Queue(c.samples.data(), c.frames, VideoDecoder::AUDIO_CHANNELS, _decoder->AudioSampleRate());
        }
        _decoder->RecycleAudio(std::move(c));
    }
    _chunks.clear();
    _sound->Play();
}

void VideoPlayer::Advance(double dt) {
    if (!_decoder || !_playing || _paused) return;
    double until = _clock + std::max(dt, 0.0);
    // Following the sound never turns the clock back: a picture ahead of the sound waits for it.
    if (double sound = SoundClock(std::max(dt, 0.0)); sound >= 0) until = std::max(_clock, sound);
    TakeFrames(until);
    bool finished =
        _decoder->Finished() && (_frame.rgba.empty() || until + EPSILON >= _frame.time + 1.0 / _decoder->FrameRate());
    _clock = finished ? std::max(_clock, std::min(until, std::max(Length(), _frame.time))) : until;
    if (!finished) FeedAudio();
    // Started once a picture of this playback is shown (not one held from before a rewind).
    bool raiseStarted = _startPending && !_frame.rgba.empty() && !_seeked;
    if (raiseStarted) _startPending = false;
    if (finished) {
        if (isLooping) {
            Rewind();
        } else {
            _playing = false;
            _ended = true;
            if (_sound) _sound->Stop();
        }
    }
    if (raiseStarted) started.Raise(*this);
    if (finished) endReached.Raise(*this);
}

} // namespace lw
