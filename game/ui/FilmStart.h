#pragma once
// How a screen starts one of the game's films (a cutscene, the outro): the effects switch decides whether the
// film's own sound plays, onStarted runs with its first picture and onEnd when it ends. A film that cannot be
// read ends at once, so no film can trap the player.

#include <functional>

#include "engine/core/Event.h"

namespace lw {

class AudioService;
class VideoPlayer;

/// The game's sound service, or null when it is not running (a scene opened on its own).
AudioService* FilmAudio();

void StartFilm(VideoPlayer& video, EventHandle& started, EventHandle& ended,
               std::function<void(VideoPlayer&)> onStarted, std::function<void(VideoPlayer&)> onEnd);

} // namespace lw
