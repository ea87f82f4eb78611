/*
 * Passes fade requests on to the overlay group. The length is stored in the group before each fade
 * starts, as the fade call takes only a callback; without an overlay nothing happens.
 */
#include "game/gameplay/LevelDarkOverlayView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelDarkOverlayView);

void LevelDarkOverlayView::Reflect(Reflector& r) {
    r.Field("overlay", overlay);
}

void LevelDarkOverlayView::FadeToBlack(float duration) {
    if (!overlay) return;
    overlay->fadeDuration = duration;
    overlay->FadeIn(nullptr);
}

void LevelDarkOverlayView::CancelFade(float duration) {
    if (!overlay) return;
    overlay->fadeDuration = duration;
    overlay->FadeOut(nullptr);
}

} // namespace lw
