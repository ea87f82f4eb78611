#pragma once
// MenuButtonMediator: opens and closes the side menu for its button, and turns the button back to its closed
// look whenever any screen is hidden.

#include "game/core/Mediator.h"
#include "game/ui/MenuButtonView.h"

namespace lw {

class MenuButtonMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;
    void OnShowMenu();
    void OnHideMenu();
    void OnUIScreensHide();

private:
    MenuButtonView& view() const { return ViewAs<MenuButtonView>(); }
    EventHandle _show = 0, _hide = 0;
};

} // namespace lw
