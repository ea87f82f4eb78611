/*
 * Keeps pressed, hovered and group-allowed flags and turns them into a tint on the target graphic.
 * PointerDown arms a click and PointerUp completes it through OnClick, while Submit goes there
 * directly. Flags change first and UpdateVisual follows, since it reads them.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace lw {

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.Field("targetGraphic", targetGraphic);
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetObject().GetComponent<Graphic>();
    UpdateVisual();
}

void Selectable::OnDisable() {
    _pressed = false;
    _hovered = false;
    UpdateVisual();
}

void Selectable::SetGroupsAllow(bool allow) {
    if (allow == _groupsAllow) return;
    _groupsAllow = allow;
    // Drops a press under way, so a release after the group allows input again does not click.
    if (!allow) _pressed = false;
    UpdateVisual();
}

void Selectable::UpdateVisual() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled outranks pressed, and pressed outranks hovered.
    if (!IsInteractable())
        g->stateTint = disabledColor;
    else if (_pressed)
        g->stateTint = pressedColor;
    else if (_hovered)
        g->stateTint = highlightedColor;
    else
        g->stateTint = normalColor;
}

void Selectable::PointerDown() {
    if (!IsInteractable()) return;
    _pressed = true;
    UpdateVisual();
}

void Selectable::PointerUp(bool inside) {
    bool wasPressed = _pressed;
    _pressed = false;
    UpdateVisual();
    // The flag is already cleared, so OnClick sees IsPressed false and the released tint.
    if (wasPressed && inside && IsInteractable() && IsActiveAndEnabled()) OnClick();
}

void Selectable::Submit() {
    if (IsInteractable() && IsActiveAndEnabled()) OnClick();
}

void Selectable::PointerEnter() {
    _hovered = true;
    UpdateVisual();
}

void Selectable::PointerExit() {
    _hovered = false;
    UpdateVisual();
}

} // namespace lw
