/*
 * Feeds OpenAL voices from sound files in small chunks, so a long clip never sits decoded in
 * memory as a whole. Starting a stream only records its settings and adds it to a list; a pump
 * pass then opens the file, takes back played buffers, refills them and starts the voice. Passes
 * come from the worker thread or from a direct call. Each stream's mutex guards its decoder and
 * buffers, while the streamer's own mutex guards the list and the quit flag.
 */
#include "engine/audio/AudioStreamer.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"

namespace lw {

namespace {

ALint State(unsigned voice) {
    ALint state = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

StreamVoice::~StreamVoice() {
    Close();
}

// Opens the file at _readFrame. An empty file is refused, so _frames is at least 1 and the clamp
// below has a valid range: a start at frame 5000 in a file of 4000 frames becomes 3999. On failure
// _sndfile stays null.
bool StreamVoice::Open() {
    SF_INFO info{};
    SNDFILE* file = sf_open(_file.c_str(), SFM_READ, &info);
    if (!file) {
        Log::Error("[AudioStreamer] Cannot open {0}", _file);
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.frames <= 0) {
        sf_close(file);
        Log::Error("[AudioStreamer] Cannot stream {0}: {1} channels, {2} frames", _file, info.channels,
                   static_cast<int64_t>(info.frames));
        return false;
    }
    _sndfile = file;
    _channels = info.channels;
    _sampleRate = info.samplerate;
    _frames = info.frames;
    _readFrame = std::clamp<int64_t>(_readFrame, 0, _frames - 1);
    if (_readFrame > 0) sf_seek(file, _readFrame, SEEK_SET);
    return true;
}

void StreamVoice::Close() {
    if (_sndfile) sf_close(static_cast<SNDFILE*>(_sndfile));
    _sndfile = nullptr;
}

// Fills out with up to CHUNK_FRAMES frames from _readFrame and returns how many it got. Looping
// over 10000 frames, the second chunk takes the last 1808, then 6384 from the start, and leaves
// _readFrame at 6384. The wrap limit keeps a file that yields no frames from spinning here
// forever.
int StreamVoice::Decode(std::vector<float>& out) {
    auto* file = static_cast<SNDFILE*>(_sndfile);
    out.resize(static_cast<size_t>(CHUNK_FRAMES) * static_cast<size_t>(_channels));
    int filled = 0;
    int wraps = 0;
    while (filled < CHUNK_FRAMES) {
        sf_count_t got =
            sf_readf_float(file, out.data() + static_cast<size_t>(filled) * _channels, CHUNK_FRAMES - filled);
        filled += static_cast<int>(got);
        _readFrame += got;
        if (filled == CHUNK_FRAMES) break;
        // The end of the file: a loop goes on with its first frame in the same chunk, so the seam is the
        // file's own.
        if (!_loop || ++wraps > 2) {
            _eof = true;
            break;
        }
        sf_seek(file, 0, SEEK_SET);
        _readFrame = 0;
    }
    // The last chunk of a file is usually short; trimming it keeps old samples in the scratch
    // buffer from being played.
    out.resize(static_cast<size_t>(filled) * static_cast<size_t>(_channels));
    return filled;
}

// Runs one refill pass under the stream's lock, so Stop cannot free the buffers halfway through.
bool StreamVoice::Pump() {
    std::lock_guard lock(_mutex);
    if (!_alive) return false;
    // The file is closed once it is read to the end, so _eof must be tested too or the next pass
    // would open it again.
    if (!_sndfile && !_eof && !Open()) {
        _eof = true;
        _finished = true;
        return false;
    }
    ALint processed = 0;
    alGetSourcei(_voice, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !_queued.empty()) {
        ALuint b = 0;
        alSourceUnqueueBuffers(_voice, 1, &b);
        _free.push_back(b);
        std::erase_if(_queued, [b](auto& q) { return q.first == b; });
    }
    // Tops the queue up: with two of six chunks played, two are decoded. The start frame is taken
    // before Decode, which moves _readFrame on.
    while (!_eof && static_cast<int>(_queued.size()) < CHUNKS) {
        int64_t startFrame = _readFrame;
        int frames = Decode(_scratch);
        if (frames <= 0) break;
        ALuint b = 0;
        if (!_free.empty()) {
            b = _free.back();
            _free.pop_back();
        } else {
            alGenBuffers(1, &b);
        }
        alBufferData(b, _channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, _scratch.data(),
                     static_cast<ALsizei>(_scratch.size() * sizeof(float)), _sampleRate);
        alSourceQueueBuffers(_voice, 1, &b);
        _queued.push_back({b, startFrame});
    }
    if (_eof) Close();
    // Reading to the end is not enough to finish: the stream counts as finished only when its last
    // buffer has been played and taken back.
    if (_queued.empty()) {
        _finished = _eof;
        return !_eof;
    }
    // The first chunks, or more after the voice ran dry: it plays on from what is queued.
    if (!_paused && State(_voice) != AL_PLAYING) alSourcePlay(_voice);
    return true;
}

float StreamVoice::Time() const {
    std::lock_guard lock(_mutex);
    if (!_alive || _queued.empty() || _sampleRate <= 0) return 0;
    ALint offset = 0;
    alGetSourcei(_voice, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the first buffer still queued, and the modulo handles a chunk that
    // crosses the loop seam: start 98000 plus offset 5000 in a file of 100000 frames gives frame
    // 3000.
    int64_t frame = (_queued.front().second + offset) % std::max<int64_t>(_frames, 1);
    return static_cast<float>(frame) / static_cast<float>(_sampleRate);
}

AudioStreamer::AudioStreamer() = default;

// The thread must be joined before its members go away, so this waits for a pass in progress to
// end.
AudioStreamer::~AudioStreamer() {
    StopAll();
    {
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

std::shared_ptr<StreamVoice> AudioStreamer::Start(unsigned voice, const std::string& file, bool loop,
                                                  float startSeconds, bool threaded) {
    std::shared_ptr<StreamVoice> stream(new StreamVoice());
    // Its buffers move between these lists while it plays and when it stops; never more than CHUNKS of them.
    stream->_free.reserve(StreamVoice::CHUNKS);
    stream->_queued.reserve(StreamVoice::CHUNKS);
    stream->_voice = voice;
    stream->_file = file;
    stream->_loop = loop;
    // The file's rate is not known before it opens; the offset is kept in seconds until then.
    SF_INFO info{};
    stream->_readFrame = 0;
    if (startSeconds > 0) {
        // Opened briefly just for the sample rate: 2.5 s at 44100 Hz gives frame 110250. If this
        // fails, the start stays at frame 0.
        if (SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info)) {
            stream->_readFrame = static_cast<int64_t>(std::lround(startSeconds * static_cast<float>(info.samplerate)));
            sf_close(f);
        }
    }
    // A voice holding a single static buffer cannot take queued ones, and a looping voice never
    // reports buffers as processed, so both are reset before the first pass.
    alSourcei(voice, AL_BUFFER, 0);
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    {
        std::lock_guard lock(_mutex);
        _streams.push_back(stream);
    }
    if (threaded) {
        EnsureThread();
        _wake.notify_all();
    }
    return stream;
}

// The list lock is released before the stream's lock is taken, so a slow decode does not hold up
// the list. A pass that already copied the stream finds _alive false and leaves it alone.
void AudioStreamer::Stop(const std::shared_ptr<StreamVoice>& stream) {
    if (!stream) return;
    {
        std::lock_guard lock(_mutex);
        std::erase(_streams, stream);
    }
    std::lock_guard lock(stream->_mutex);
    if (!stream->_alive) return;
    stream->_alive = false;
    alSourceStop(stream->_voice);
    // Detaches the queued buffers from the voice; OpenAL refuses to delete a buffer still in use.
    alSourcei(stream->_voice, AL_BUFFER, 0);
    for (auto& q : stream->_queued)
        stream->_free.push_back(q.first);
    stream->_queued.clear();
    if (!stream->_free.empty()) alDeleteBuffers(static_cast<ALsizei>(stream->_free.size()), stream->_free.data());
    stream->_free.clear();
    stream->Close();
    stream->_finished = true;
}

// Resuming with nothing queued only clears the flag; the next pass queues chunks and starts the
// voice.
void AudioStreamer::SetPaused(const std::shared_ptr<StreamVoice>& stream, bool paused) {
    if (!stream) return;
    std::lock_guard lock(stream->_mutex);
    if (!stream->_alive) return;
    stream->_paused = paused;
    if (paused)
        alSourcePause(stream->_voice);
    else if (!stream->_queued.empty())
        alSourcePlay(stream->_voice);
}

// Read when decoding next reaches the end of the file, so chunks already queued play as they were
// decoded.
void AudioStreamer::SetLoop(const std::shared_ptr<StreamVoice>& stream, bool loop) {
    if (!stream) return;
    std::lock_guard lock(stream->_mutex);
    stream->_loop = loop;
}

// Copies the list so callers can pump or stop streams without holding its lock, which Stop takes
// itself.
std::vector<std::shared_ptr<StreamVoice>> AudioStreamer::Snapshot() const {
    std::lock_guard lock(_mutex);
    return _streams;
}

void AudioStreamer::PumpAll() {
    for (auto& s : Snapshot())
        s->Pump();
}

void AudioStreamer::PumpAll(std::vector<std::shared_ptr<StreamVoice>>& reuse) {
    {
        std::lock_guard lock(_mutex);
        reuse.assign(_streams.begin(), _streams.end());
    }
    for (auto& s : reuse)
        s->Pump();
    reuse.clear(); // keeps the room, lets the streams go
}

void AudioStreamer::StopAll() {
    for (auto& s : Snapshot())
        Stop(s);
}

int AudioStreamer::Count() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_streams.size());
}

// One thread serves every stream; it starts with the first threaded one and runs until
// destruction.
void AudioStreamer::EnsureThread() {
    if (_thread.joinable()) return;
    _thread = std::thread([this] { Run(); });
}

void AudioStreamer::Run() {
    // The list of streams to pump, kept between wake-ups so the thread allocates nothing while it plays.
    std::vector<std::shared_ptr<StreamVoice>> pumping;
    // A chunk lasts about 190 ms; waking every 20 ms keeps the queue full with a wide margin.
    while (true) {
        {
            std::unique_lock lock(_mutex);
            // Normally times out after 20 ms with _quit still false, which leads to the next pass;
            // setting _quit ends the wait early. The lock is dropped before PumpAll, which locks
            // the same mutex.
            _wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return _quit; });
            if (_quit) return;
        }
        PumpAll(pumping);
    }
}

} // namespace lw
