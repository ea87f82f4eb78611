/*
 * Turns two sources, a click on the button and the application's move to the background, into the
 * single event onPauseButton, so a subscriber needs one handler for both.
 */
#include "game/ui/PauseButtonView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(PauseButtonView);

void PauseButtonView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("button", button);
}

void PauseButtonView::Start() {
    if (Button* b = button.Get()) _click = b->onClick.Subscribe([this] { OnPauseButton(); });
}

void PauseButtonView::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Unsubscribe(_click);
    View::OnDestroy();
}

void PauseButtonView::OnApplicationPause(bool paused) {
    if (paused) onPauseButton.Raise();
}

} // namespace lw
