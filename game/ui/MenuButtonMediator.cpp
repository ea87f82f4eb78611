/*
 * Passes the menu button's events on as requests to show or hide the Menu screen, each with a
 * click sound, and resets the button when screens are hidden.
 */
#include "game/ui/MenuButtonMediator.h"

#include <vector>

#include "game/audio/UISounds.h"
#include "game/ui/UIScreenId.h"

namespace lw {

void MenuButtonMediator::OnRegister() {
    _show = view().onShowMenu.Subscribe([this] { OnShowMenu(); });
    _hide = view().onHideMenu.Subscribe([this] { OnHideMenu(); });
    AddContextListener(EventId::UI_SCREENS_HIDE, [this] { OnUIScreensHide(); });
    // This call starts the timed fades; the immediate update after it kills them and sets the
    // final look at once.
    view().SetMenuShown(false);
    view().UpdateIcons(true);
}

void MenuButtonMediator::OnRemove() {
    view().onShowMenu.Unsubscribe(_show);
    view().onHideMenu.Unsubscribe(_hide);
}

void MenuButtonMediator::OnShowMenu() {
    PlayClick();
    Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Menu});
}

void MenuButtonMediator::OnHideMenu() {
    PlayClick();
    Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu});
}

// SetMenuShown raises no event, so the reset cannot send out another hide request.
void MenuButtonMediator::OnUIScreensHide() { view().SetMenuShown(false); }

} // namespace lw
