/*
 * Starts a film with its callbacks connected, and reports the end itself when playback does not
 * begin.
 */
#include "game/ui/FilmStart.h"

#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioService.h"
#include "game/core/Singleton.h"

namespace lw {

AudioService* FilmAudio() { return Singleton::Has<AudioService>() ? &Singleton::Get<AudioService>() : nullptr; }

void StartFilm(VideoPlayer& video, EventHandle& started, EventHandle& ended,
               std::function<void(VideoPlayer&)> onStarted, std::function<void(VideoPlayer&)> onEnd) {
    if (AudioService* audio = FilmAudio()) video.audioOutput = audio->effectsActive();
    started = video.started.Subscribe(std::move(onStarted));
    video.Play();
    // onEnd is copied, not moved, because the next line may still call it; by then the caller's
    // handle is already set.
    ended = video.endReached.Subscribe(onEnd);
    if (!video.IsPlaying()) onEnd(video);
}

} // namespace lw
