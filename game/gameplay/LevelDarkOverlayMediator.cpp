/*
 * Forwards two context events to the overlay view as fades. The darkening event may carry its
 * length as a float; without that payload the half-second cancel length is used.
 */
#include "game/gameplay/LevelDarkOverlayMediator.h"

#include "game/gameplay/LevelDarkOverlayView.h"

namespace lw {

void LevelDarkOverlayMediator::OnRegister() {
    AddContextListener(EventId::LEVEL_FADE_OUT, [this](const GameEvent& e) {
        const float* seconds = e.Data<float>();
        ViewAs<LevelDarkOverlayView>().FadeToBlack(seconds ? *seconds : LevelDarkOverlayView::CANCEL_DURATION);
    });
    AddContextListener(EventId::LEVEL_FADE_OUT_CANCEL,
                       [this] { ViewAs<LevelDarkOverlayView>().CancelFade(LevelDarkOverlayView::CANCEL_DURATION); });
}

} // namespace lw
