/*
 * Keeps one language's on-look and off-look opposite to each other and reports a press on the
 * off-look. SetOn and SetOff change the looks silently; SwitchOn also raises onStatusChange.
 */
#include "game/ui/LanguageButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace lw {

LW_REGISTER_COMPONENT(LanguageButton);

void LanguageButton::Reflect(Reflector& r) {
    r.Field("locale", locale);
    r.Field("on", on);
    r.Field("off", off);
}

void LanguageButton::Awake() {
    if (off)
        if ((_offButton = off->GetComponent<Button>())) _offClick = _offButton->onClick.Subscribe([this] { SwitchOn(); });
    // Applies the state held so far, so a SetOn made before Awake is kept.
    SetActive(_isActive);
}

void LanguageButton::OnDestroy() {
    if (_offButton) _offButton->onClick.Unsubscribe(_offClick);
    _offButton = nullptr;
}

void LanguageButton::SetActive(bool active) {
    _isActive = active;
    if (on) on->SetActive(active);
    if (off) off->SetActive(!active);
}

void LanguageButton::SwitchOn() {
    // The look changes first, so listeners of the event already find IsActive() true.
    SetActive(true);
    onStatusChange.Raise(*this, locale);
}

} // namespace lw
