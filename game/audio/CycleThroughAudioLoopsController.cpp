/*
 * Plays one looping sound at a time from a list. Start picks a random index and starts the Cycle
 * routine; an empty list starts nothing, since Cycle needs an element to index and a size above 0
 * for the modulo.
 */
#include "game/audio/CycleThroughAudioLoopsController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(CycleThroughAudioLoopsController);

void CycleThroughAudioLoopsController::Reflect(Reflector& r) {
    r.Field("audioLoops", audioLoops);
    r.Field("switchAutomatically", switchAutomatically);
}

void CycleThroughAudioLoopsController::Start() {
    if (audioLoops.empty()) return;
    _currentIndex = Random::Range(0, static_cast<int>(audioLoops.size()));
    StartRoutine(Cycle());
}

Routine CycleThroughAudioLoopsController::Cycle() {
    auto& audio = AudioShared<AudioService>();
    while (true) {
        AudioId current = audioLoops[static_cast<size_t>(_currentIndex)];
        audio.PlayLoop(current);
        // Ends the routine but not the sound: the loop keeps playing.
        if (!switchAutomatically) co_return;
        co_await WaitSeconds(audio.GetDuration(current));
        audio.StopLoop(current);
        // With three loops and a start at 2, the order is 2, 0, 1, 2.
        _currentIndex = (_currentIndex + 1) % static_cast<int>(audioLoops.size());
    }
}

} // namespace lw
