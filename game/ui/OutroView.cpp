/*
 * Plays a film and then swaps it for a closing text. Init hands the player to StartFilm with two
 * callbacks: the first begins the sounds, and the second runs EndReached, which makes the swap. A
 * skip press reaches EndReached too. The close button only raises onClose and leaves what follows
 * to the subscriber.
 */
#include "game/ui/OutroView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UISystem.h"
#include "game/audio/AudioService.h"
#include "game/ui/FilmStart.h"

namespace lw {

LW_REGISTER_COMPONENT(OutroView);

void OutroView::Reflect(Reflector& r) {
    r.Field("videoPlayer", videoPlayer);
    r.Field("textContent", textContent);
    r.Field("SkipButton", SkipButton);
    r.Field("voiceOver", voiceOver);
    r.Field("soundFX", soundFX);
    r.Field("skipButton", skipButton);
    r.Field("closeButton", closeButton);
}

void OutroView::Awake() {
    if (textContent) textContent->SetActive(false);
    View::Awake();
}

void OutroView::Start() {
    if (skipButton) {
        _skipClick = skipButton->onClick.Subscribe([this] { OnSkip(); });
        // The focus starts on the skip button and is moved to the close button by EndReached, once
        // the closing text is up.
        Engine::Get().System<UISystem>().SetFocus(skipButton.Get());
    }
    if (closeButton) _closeClick = closeButton->onClick.Subscribe([this] { OnClose(); });
}

void OutroView::OnDestroy() {
    if (skipButton) skipButton->onClick.Unsubscribe(_skipClick);
    if (closeButton) closeButton->onClick.Unsubscribe(_closeClick);
    // Either handle may already be 0 here, because OnVideoStarted and EndReached clear theirs
    // after unsubscribing.
    if (videoPlayer) {
        videoPlayer->started.Unsubscribe(_started);
        videoPlayer->endReached.Unsubscribe(_ended);
    }
    View::OnDestroy();
}

AudioService* OutroView::Audio() const { return FilmAudio(); }

void OutroView::Init() {
    VideoPlayer* video = videoPlayer.Get();
    if (!video) {
        Log::Error("[OutroView::Init] {0} has no video player", GetObject().Name());
        return;
    }
    // Without a readable film the closing text shows at once.
    StartFilm(*video, _started, _ended, [this](VideoPlayer& v) { OnVideoStarted(v); },
              [this](VideoPlayer& v) { EndReached(v); });
}

void OutroView::OnVideoStarted(VideoPlayer& video) {
    // The sounds are wanted once, so the subscription is dropped at the first start; a repeated
    // start would otherwise play the narration again.
    video.started.Unsubscribe(_started);
    _started = 0;
    if (AudioService* audio = Audio()) {
        // A film that carries its own sound names no separate one.
        if (voiceOver != AudioId::None) audio->PlayEffect(voiceOver);
        if (soundFX != AudioId::None) audio->PlayLoop(soundFX);
    }
}

void OutroView::EndReached(VideoPlayer& video) {
    // A skip and the film's own end both lead here, so the flag lets only the first one through.
    // Without it a late second call would cancel the effects and move the focus again.
    if (_finished) return;
    _finished = true;
    video.endReached.Unsubscribe(_ended);
    _ended = 0;
    video.GetObject().SetActive(false);
    if (SkipButton) SkipButton->SetActive(false);
    if (textContent) textContent->SetActive(true);
    if (closeButton) Engine::Get().System<UISystem>().SetFocus(closeButton.Get());
    if (AudioService* audio = Audio()) audio->CancelAllEffects();
}

void OutroView::OnSkip() {
    // Without a player the press does nothing. Otherwise the film is stopped first, as EndReached
    // then switches the player's object off.
    if (VideoPlayer* video = videoPlayer.Get()) {
        video->Stop();
        EndReached(*video);
    }
}

void OutroView::OnClose() {
    onClose.Raise();
}

} // namespace lw
