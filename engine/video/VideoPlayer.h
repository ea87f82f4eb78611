#pragma once
// VideoPlayer: plays a video file on its object. Pictures are decoded off the main thread (VideoDecoder) and
// taken here by the playback clock, so CurrentFrame always holds the RGBA picture due now (for a texture of a
// UI raw image or a quad; FrameVersion changes with every new picture). The sound track, if any and if
// audioOutput is on, plays through the audio engine.
//
// The clock runs on real time (pausing the game's time scale does not stop a cutscene); while the video's own
// sound track plays, the sound drives it instead: the picture shown is the one due at the sound the device has
// played, so picture and sound stay together however the frames fall (a slow frame or a device that runs a
// little fast or slow). Headless runs that step fixed frames keep the frame clock (so they replay the same),
// unless the device is an offline one mixed in step with them. When the sound stalls (it ran dry, or the track ended before the picture), the clock
// goes on by real time from where the sound left it. When the decoder falls
// behind, the player waits a moment for the next picture instead of skipping it; when the main thread falls
// behind, pictures whose time has passed are dropped. started is raised when the first picture after Play from
// a stop is shown; endReached when the last picture has had its time (then a looping player starts over, any
// other stops on its last picture).
//
// Each new picture is uploaded to Texture() after the frame's update and shown by targetImage (a UI image
// showing the whole texture) or targetRenderer (its material's main texture, e.g. a quad's), or when neither is
// set, by an Image or a renderer on the player's own object.
//
// Fields: file (a resource path like "video/cutscene_01" or a full path), playOnAwake, isLooping, audioOutput,
// volume, targetImage, targetRenderer.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/video/VideoDecoder.h"

namespace lw {

class AudioStream;
class Image;
class Renderer;
class Texture2D;

class VideoPlayer final : public Component {
    LW_COMPONENT(VideoPlayer)
public:
    VideoPlayer();
    ~VideoPlayer() override;
    void Reflect(Reflector& r) override;

    /// Starts playback (from the beginning after a stop or the end; where it was after a pause).
    void Play();
    /// Holds the clock and the picture; Play continues.
    void Pause();
    /// Stops, rewinds to 0 and falls silent; the last picture stays in CurrentFrame.
    void Stop();
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }

    /// Seconds into the video.
    double GetTime() const { return _clock; }
    /// Moves playback to seconds (clamped into the video); the picture there shows as soon as it is decoded.
    void SetTime(double seconds);
    /// Length in seconds (0 before a file is open).
    double Length() const;
    double FrameRate() const;

    /// The picture shown, width x height RGBA rows top to bottom; null before the first picture.
    const uint8_t* CurrentFrame() const { return _frame.rgba.empty() ? nullptr : _frame.rgba.data(); }
    int Width() const;
    int Height() const;
    /// Index of the picture shown (its time x frame rate), -1 before the first.
    int64_t FrameIndex() const { return _frame.rgba.empty() ? -1 : _frame.index; }
    /// Changes whenever a new picture is taken.
    uint64_t FrameVersion() const { return _frameVersion; }
    /// Pictures shown and dropped since the last Play from a stop.
    int64_t FramesShown() const { return _shown; }
    int64_t FramesDropped() const { return _dropped; }

    /// The texture showing the current picture (null before the first picture).
    const std::shared_ptr<Texture2D>& Texture() const { return _texture; }

    /// Opens the file now (Play does it when needed); false with a logged error when it cannot be read.
    bool Prepare();

    Event<VideoPlayer&> started;
    Event<VideoPlayer&> endReached;

    std::string file;
    bool playOnAwake = false;
    bool isLooping = false;
    bool audioOutput = true;
    float volume = 1;
    Ref<Image> targetImage;
    Ref<Renderer> targetRenderer;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    /// Advances playback by dt seconds of real time (Update does this every frame).
    void Advance(double dt);

private:
    void TakeFrames(double until);
    void FeedAudio();
    void Rewind();
    void ShowTexture();

    std::unique_ptr<VideoDecoder> _decoder;
    std::string _openFile;
    std::unique_ptr<AudioStream> _sound;
    std::vector<VideoAudioChunk> _chunks;
    VideoFrame _frame;
    double _clock = 0;
    bool _playing = false;
    bool _paused = false;
    bool _startPending = false;
    bool _ended = false;
    bool _seeked = false; // the picture held is from before a seek: the next one is due at once
    void ResetSoundClock();
    double SoundClock(double dt);
    // The sound clock: the media time of the first chunk queued since the last rewind or seek (negative before
    // one is), the device's played seconds when last seen moving, and the real time since then.
    double _soundBase = -1;
    double _soundSeen = 0;
    double _sinceSoundMoved = 0;
    bool _soundLeads = false;
    uint64_t _frameVersion = 0;
    uint64_t _uploadedVersion = 0;
    std::shared_ptr<Texture2D> _texture;
    bool _targetsBound = false;
    int64_t _shown = 0;
    int64_t _dropped = 0;
};

} // namespace lw
