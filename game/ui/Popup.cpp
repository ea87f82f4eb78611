/*
 * Slides a panel in from below and out again. Awake notes the resting height that both moves rely
 * on, and each move kills the one before it, so Show and Hide can interrupt each other.
 */
#include "game/ui/Popup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/ui/PanelMove.h"

namespace lw {

LW_REGISTER_COMPONENT(Popup);

void Popup::Awake() {
    _restY = PanelY(GetObject());
}

void Popup::Show() {
    GetObject().SetActive(true);
    _move.Kill();
    // With a resting height of 40 the panel starts at 40 - 1080 = -1040, wherever an interrupted
    // Hide had left it.
    _move = MovePanelY(GetObject(), _restY, UI_TRANSITION_DURATION)
                .FromValue(_restY - SCREEN_HEIGHT)
                .SetEase(Ease::OutBack)
                .SetDelay(UI_TRANSITION_DURATION)
                .SetUnscaled()
                .OnStart([this] { AudioShared<AudioService>().PlayClip(showSound, showVolume); });
}

void Popup::Hide() {
    _move.Kill();
    _move = SlidePanelAway(GetObject(), -SCREEN_HEIGHT, UI_TRANSITION_DURATION, _restY);
}

} // namespace lw
