#pragma once
// CutsceneView: a story film before a level. Init plays the film; when its first picture shows, the narration
// (voiceOver) and the sound (soundFX, when the film does not carry its own) start as effects, and the subtitles
// follow the narration sentence by sentence under the film. At the film's end, or on skip, every sound stops
// and onEnd is raised (the mediator then asks for the level). Sent to the background the film stops where it
// is; back again it plays on from there.
//
// The film's own sound bed drives its clock (see VideoPlayer), so picture and sound never drift apart; the
// bed follows the game's sound switch.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioId.h"
#include "game/core/View.h"

namespace lw {

class AudioService;

class CutsceneView final : public View {
    LW_COMPONENT(CutsceneView)
public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Init();
    /// Bound to the skip button.
    void OnSkip();
    void EndReached(VideoPlayer& video);
    void OnVideoStarted(VideoPlayer& video);

    Ref<VideoPlayer> videoPlayer;
    Ref<VideoPlayer> lowEndVideoPlayer;
    AudioId voiceOver = AudioId::None;
    AudioId soundFX = AudioId::None;
    Event<> onEnd;

    /// The skip button, the subtitle line under the film and the translation key of the narration.
    Ref<Button> skipButton;
    Ref<Text> subtitles;
    std::string subtitleKey;

    bool IsInit() const { return _isInit; }
    /// The subtitle sentences of the current language with the narration second each one starts at.
    const std::vector<std::pair<float, std::string>>& SubtitleCues() const { return _cues; }

    /// Splits a narration into sentences, each timed by its share of the letters over length seconds.
    static std::vector<std::pair<float, std::string>> TimeSentences(const std::string& text, float length);

private:
    AudioService* Audio() const;
    void ShowSubtitle();

    bool _isInit = false;
    double _time = 0;
    EventHandle _started = 0;
    EventHandle _ended = 0;
    EventHandle _skipClick = 0;
    bool _narrating = false;
    double _narrationTime = 0;
    std::vector<std::pair<float, std::string>> _cues;
    int _cue = -1;
};

} // namespace lw
