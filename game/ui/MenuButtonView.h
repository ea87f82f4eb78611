#pragma once
// MenuButtonView: the button that opens and closes the side menu. It shows three bars while the menu is
// closed and a cross while it is open, cross-fading between them.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/View.h"

namespace lw {

class MenuButtonView final : public View {
    LW_COMPONENT(MenuButtonView)
public:
    static constexpr float ICON_FADE_DURATION = 1;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    /// The button's press: toggles the menu.
    void OnMenu();
    /// Any screen was hidden: back to the closed look.
    void SetMenuShown(bool shown);
    bool MenuShown() const { return _menuShown; }
    void UpdateIcons(bool immediately = false);

    Ref<Image> burgerImage;
    Ref<Image> closeImage;
    Ref<Button> button;
    Event<> onShowMenu, onHideMenu;

private:
    bool _menuShown = false;
    EventHandle _click = 0;
};

} // namespace lw
