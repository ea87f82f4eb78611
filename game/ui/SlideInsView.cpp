/*
 * Decides at setup whether the apps panel opens, and keeps it in activeSlideIn until it is parked
 * or set up again. The close button raises onClose first and then hides the panel, while Park
 * hides it without that event.
 */
#include "game/ui/SlideInsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/audio/UISounds.h"

namespace lw {

LW_REGISTER_COMPONENT(SlideInsView);

void SlideInsView::Reflect(Reflector& r) {
    r.Field("apps", apps);
    r.Field("closeButton", closeButton);
}

void SlideInsView::Start() {
    if ((_closeButton = closeButton.Get()))
        _close = _closeButton->onClick.Subscribe([this] {
            PlayClick();
            Close();
        });
}

void SlideInsView::OnDestroy() {
    if (closeButton) closeButton->onClick.Unsubscribe(_close);
    View::OnDestroy();
}

void SlideInsView::Setup(int gameStarts, bool alreadyActive) {
    Log::Info("gamestarts: {0}", gameStarts);
    activeSlideIn = nullptr;
    // Start counts 7, 14 and 21 pass, and so does 0, since 0 % 7 is 0; any other count needs
    // alreadyActive.
    if (gameStarts % GAMESTARTS_FOR_APPS_POPUP == 0 || alreadyActive) activeSlideIn = apps.Get();
    if (!activeSlideIn) return;
    activeSlideIn->Show(alreadyActive);
    onShowSlideIn.Raise();
}

void SlideInsView::Park() {
    if (!activeSlideIn) return;
    activeSlideIn->Hide();
    activeSlideIn = nullptr;
}

void SlideInsView::Close() {
    onClose.Raise();
    if (activeSlideIn) activeSlideIn->Hide();
}

} // namespace lw
