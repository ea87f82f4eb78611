/*
 * Toggles between a closed and an open look and tells listeners which way a press went. _menuShown
 * is the single source for both icons; OnMenu changes it and raises an event, while SetMenuShown
 * changes it silently.
 */
#include "game/ui/MenuButtonView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(MenuButtonView);

void MenuButtonView::Reflect(Reflector& r) {
    r.Field("burgerImage", burgerImage);
    r.Field("closeImage", closeImage);
    r.Field("button", button);
}

void MenuButtonView::Start() {
    if (Button* b = button.Get()) _click = b->onClick.Subscribe([this] { OnMenu(); });
}

void MenuButtonView::OnDestroy() {
    if (Button* b = button.Get()) b->onClick.Unsubscribe(_click);
    View::OnDestroy();
}

void MenuButtonView::OnMenu() {
    // The old value picks the event, but _menuShown is flipped before the event goes out. A
    // listener that calls SetMenuShown therefore has the last word, and the icons are updated from
    // its value.
    const bool wasShown = _menuShown;
    _menuShown = !_menuShown;
    if (wasShown) onHideMenu.Raise();
    else onShowMenu.Raise();
    UpdateIcons();
}

void MenuButtonView::SetMenuShown(bool shown) {
    _menuShown = shown;
    UpdateIcons();
}

void MenuButtonView::UpdateIcons(bool immediately) {
    auto fade = [&](Image* image, float to) {
        if (!image) return;
        // Ends a fade still running on this icon, which would otherwise keep changing the alpha
        // set below.
        Tweens::Kill(image);
        if (immediately) image->color.a = to;
        else Tweens::Fade(*image, to, ICON_FADE_DURATION).SetUnscaled();
    };
    fade(burgerImage.Get(), _menuShown ? 0.0f : 1.0f);
    fade(closeImage.Get(), _menuShown ? 1.0f : 0.0f);
}

} // namespace lw
