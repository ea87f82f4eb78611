/*
 * Plays one film with narration and timed subtitles, and reports its end through onEnd. Init hands
 * the player to StartFilm, whose callbacks lead to OnVideoStarted at the first picture and
 * EndReached at the end. OnVideoStarted builds the cues and sets _narrating; from then on Update
 * advances _narrationTime and ShowSubtitle picks the sentence. A natural end, a skip and a film
 * that fails to start all pass through EndReached, where _isInit lets only the first through.
 */
#include "game/ui/CutsceneView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/state/Language.h"
#include "game/ui/FilmStart.h"

namespace lw {

LW_REGISTER_COMPONENT(CutsceneView);

void CutsceneView::Reflect(Reflector& r) {
    r.Field("videoPlayer", videoPlayer);
    r.Field("lowEndVideoPlayer", lowEndVideoPlayer);
    r.Field("voiceOver", voiceOver);
    r.Field("soundFX", soundFX);
    r.Field("skipButton", skipButton);
    r.Field("subtitles", subtitles);
    r.Field("subtitleKey", subtitleKey);
}

void CutsceneView::Start() {
    if (skipButton) {
        _skipClick = skipButton->onClick.Subscribe([this] { OnSkip(); });
        // Enter or the gamepad's A skips too.
        Engine::Get().System<UISystem>().SetFocus(skipButton.Get());
    }
    if (subtitles) subtitles->text.clear();
}

void CutsceneView::OnDestroy() {
    if (skipButton) skipButton->onClick.Unsubscribe(_skipClick);
    if (videoPlayer) {
        videoPlayer->started.Unsubscribe(_started);
        videoPlayer->endReached.Unsubscribe(_ended);
    }
    View::OnDestroy();
}

AudioService* CutsceneView::Audio() const { return FilmAudio(); }

void CutsceneView::Init() {
    // Set before StartFilm, which calls EndReached before returning if the film is not playing;
    // with _isInit still false that call would be dropped and onEnd not raised.
    _isInit = true;
    _time = 0;
    VideoPlayer* video = videoPlayer.Get();
    if (!video) {
        Log::Error("[CutsceneView::Init] {0} has no video player", GetObject().Name());
        return;
    }
    // A film that cannot be read must not trap the player: it ends at once and the level loads.
    StartFilm(*video, _started, _ended, [this](VideoPlayer& v) { OnVideoStarted(v); },
              [this](VideoPlayer& v) { EndReached(v); });
}

void CutsceneView::OnVideoStarted(VideoPlayer& video) {
    // One start is enough: a later Play, as after a pause, must not begin the narration again. The
    // zeroed handle also tells OnApplicationPause that the first picture has shown.
    video.started.Unsubscribe(_started);
    _started = 0;
    AudioService* audio = Audio();
    if (audio) {
        // A film that carries its own sound names no separate one.
        if (voiceOver != AudioId::None) audio->PlayEffect(voiceOver);
        if (soundFX != AudioId::None) audio->PlayEffect(soundFX);
    }
    // Subtitles are timed over the voice-over; without a sound service or a positive duration the
    // film's length takes its place.
    float length = audio ? audio->GetDuration(voiceOver) : 0.0f;
    if (length <= 0) length = static_cast<float>(video.Length());
    _cues = subtitleKey.empty() ? decltype(_cues){} : TimeSentences(Language::Instance().GetText(subtitleKey), length);
    _narrating = true;
    _narrationTime = 0;
    // No cue is on show yet, so the call below puts up the first sentence, which starts at 0,
    // without waiting for Update.
    _cue = -1;
    ShowSubtitle();
}

void CutsceneView::EndReached(VideoPlayer& video) {
    if (!_isInit) return;
    _isInit = false;
    video.endReached.Unsubscribe(_ended);
    _ended = 0;
    if (_started) video.started.Unsubscribe(_started);
    _started = 0;
    _narrating = false;
    if (subtitles) subtitles->text.clear();
    if (AudioService* audio = Audio())
        if (AudioServiceComponent* component = audio->ServiceComponent()) component->Stop();
    // Raised last, after the handles and the subtitle are cleared, so a listener finds IsInit()
    // false.
    onEnd.Raise();
}

void CutsceneView::OnSkip() {
    if (!_isInit) return;
    if (VideoPlayer* video = videoPlayer.Get()) {
        video->Stop();
        EndReached(*video);
    }
}

void CutsceneView::Update() {
    if (!_narrating) return;
    // The narration plays on real time like the film; the subtitles follow it.
    _narrationTime += Time::UnscaledDeltaTime();
    ShowSubtitle();
}

void CutsceneView::ShowSubtitle() {
    // The starts ascend, so the last one reached wins: with cues at 0 and 5 seconds, 4.9 gives the
    // first and 5 the second.
    int cue = -1;
    for (size_t i = 0; i < _cues.size(); ++i)
        if (_narrationTime + 1e-6 >= _cues[i].first) cue = static_cast<int>(i);
    if (cue == _cue || !subtitles) return;
    _cue = cue;
    subtitles->text = cue >= 0 ? _cues[static_cast<size_t>(cue)].second : std::string();
    if (cue >= 0) subtitles->language = Language::Instance().GetCurrent();
}

void CutsceneView::OnApplicationPause(bool paused) {
    VideoPlayer* video = videoPlayer.Get();
    if (!_isInit || !video) return;
    // Clearing _narrating halts _narrationTime, so the subtitles wait with the film. On return it
    // is set only if the first picture had already shown; otherwise OnVideoStarted sets it.
    if (paused) {
        _time = video->GetTime();
        video->Stop();
        _narrating = false;
    } else {
        video->Play();
        video->SetTime(video->GetTime() + _time);
        _narrating = _started == 0;
    }
}

namespace {
// The end of a sentence: . ! ? and their full-width forms, with what closes the sentence after them.
size_t SentenceEnd(const std::string& text, size_t from) {
    static const char* const ENDS[] = {".", "!", "?", "\xE3\x80\x82", "\xEF\xBC\x81", "\xEF\xBC\x9F"};
    // The earliest mark of any kind wins. Its byte length is kept because the full-width marks
    // take three bytes, and the result must lie just past the mark.
    size_t best = std::string::npos, bestLength = 0;
    for (const char* end : ENDS) {
        size_t at = text.find(end, from);
        if (at != std::string::npos && at < best) {
            best = at;
            bestLength = std::char_traits<char>::length(end);
        }
    }
    return best == std::string::npos ? best : best + bestLength;
}

// Counts UTF-8 characters, spaces and punctuation included, by skipping continuation bytes, so a
// two-byte "ä" counts once.
size_t Letters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\n");
    return s.substr(a, b - a + 1);
}
} // namespace

// For "Hello there. Go! We flew tonight." over 10 seconds, "Go!" counts 3 and joins the first
// sentence, making 16 with the space; the other also has 16, so the cues start at 0 and 10 * 16 /
// 32 = 5 seconds.
std::vector<std::pair<float, std::string>> CutsceneView::TimeSentences(const std::string& text, float length) {
    std::vector<std::string> sentences;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = SentenceEnd(text, from);
        if (end == std::string::npos) end = text.size();
        // Closing quotes and brackets stay with their sentence.
        while (end < text.size() && (text[end] == '"' || text[end] == ')'))
            ++end;
        std::string s = Trimmed(text.substr(from, end - from));
        // A sentence of a word or two ("Komm!") rides with the one before it.
        if (!s.empty()) {
            if (!sentences.empty() && Letters(s) < 8)
                sentences.back() += " " + s;
            else
                sentences.push_back(s);
        }
        from = end;
    }
    size_t total = 0;
    for (auto& s : sentences)
        total += Letters(s);
    std::vector<std::pair<float, std::string>> cues;
    size_t before = 0;
    for (auto& s : sentences) {
        cues.push_back({total ? length * static_cast<float>(before) / static_cast<float>(total) : 0.0f, s});
        before += Letters(s);
    }
    return cues;
}

} // namespace lw
