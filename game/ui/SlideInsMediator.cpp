#include "game/ui/SlideInsMediator.h"

#include "game/core/GameContext.h"
#include "game/services/OutboundLink.h"
#include "game/state/UserState.h"

namespace lw {

void SlideInsMediator::OnRegister() {
    auto& user = Get<UserState>();
    // The slide-in's button leaves the game, so it asks the parental gate like every other link.
    _moreApps = view().onMoreApps.Subscribe([this] { OutboundLink::Open(*context, "url.developerPage"); });
    _close = view().onClose.Subscribe([this, &user] {
        user.showSlideIn = false;
        Dispatch(EventId::SAVE_USER_STATE);
    });
    _show = view().onShowSlideIn.Subscribe([this, &user] {
        user.showSlideIn = true;
        user.slideInAt = user.gameStarts;
        Dispatch(EventId::SAVE_USER_STATE);
    });
    // The advert belongs to the home screen: it never stays over a film or a level.
    AddContextListener(EventId::LOAD_LEVEL, [this] { view().Park(); });
    view().Setup(user.gameStarts, user.showSlideIn);
}

void SlideInsMediator::OnRemove() {
    view().onMoreApps.Unsubscribe(_moreApps);
    view().onClose.Unsubscribe(_close);
    view().onShowSlideIn.Unsubscribe(_show);
}

} // namespace lw
