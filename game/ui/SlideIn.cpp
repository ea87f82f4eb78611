/*
 * Moves a panel between its rest height, which Awake reads before any move has changed it, and a
 * place 300 units higher.
 */
#include "game/ui/SlideIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/ui/PanelMove.h"

namespace lw {

LW_REGISTER_COMPONENT(SlideIn);

void SlideIn::Awake() {
    _restY = PanelY(GetObject());
}

void SlideIn::Show(bool alreadyActive) {
    GetObject().SetActive(true);
    _move.Kill();
    // A hide cut short leaves the panel part of the way up, so it is put back at rest before
    // either path goes on.
    SetPanelY(GetObject(), _restY);
    if (alreadyActive) return;
    _move = MovePanelY(GetObject(), _restY, UI_TRANSITION_DURATION)
                .FromValue(_restY + SLIDE_DISTANCE)
                .SetEase(Ease::OutBack)
                .SetDelay(UI_TRANSITION_DURATION)
                .SetUnscaled()
                .OnStart([this] { AudioShared<AudioService>().PlayClip(showSound, showVolume); });
}

void SlideIn::Hide() {
    _move.Kill();
    _move = SlidePanelAway(GetObject(), SLIDE_DISTANCE, UI_TRANSITION_DURATION, _restY);
}

} // namespace lw
