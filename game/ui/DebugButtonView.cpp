/*
 * Counts quick taps on a button and activates content at the tenth; both the subscription in Awake
 * and the counting itself depend on DeveloperMode::enabled.
 */
#include "game/ui/DebugButtonView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "game/devtools/DeveloperMode.h"

namespace lw {

LW_REGISTER_COMPONENT(DebugButtonView);

void DebugButtonView::Reflect(Reflector& r) { r.Field("content", content); }

void DebugButtonView::Awake() {
    if (!DeveloperMode::enabled) return;
    Button* button = GetComponent<Button>();
    if (!button) button = &GetObject().AddComponent<Button>();
    _click = button->onClick.Subscribe([this] { OnClick(); });
}

void DebugButtonView::OnDestroy() {
    if (Button* b = GetComponent<Button>(); b && _click) b->onClick.Unsubscribe(_click);
}

void DebugButtonView::OnClickAt(Clock::time_point now) {
    if (!DeveloperMode::enabled) return;
    if (now - _lastClick < MAX_TIME_BETWEEN_CLICKS) {
        ++_amountClicks;
        if (_amountClicks >= AMOUNT_CLICKS)
            if (Object* c = content.Get()) c->SetActive(true);
    } else {
        // A late tap is itself the first of a new run, hence 1 and not 0. The count is not reset
        // at ten, so further quick taps activate content again.
        _amountClicks = 1;
    }
    _lastClick = now;
}

} // namespace lw
