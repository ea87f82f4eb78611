/*
 * Connects the popup view to the saved user state and the link opener: each showing is recorded
 * and saved, and onMoreApps opens the developer page if an address is configured.
 */
#include "game/ui/PopupsMediator.h"

#include "engine/platform/LinkOpener.h"
#include "game/core/GameContext.h"
#include "game/state/ConfigService.h"
#include "game/state/UserState.h"

namespace lw {

std::string DeveloperPageUrl(GameContext& ctx) {
    auto* config = ctx.injector.TryGet<ConfigService>();
    return config ? config->GetGlobalString("url.developerPage", "") : std::string();
}

void PopupsMediator::OnRegister() {
    auto& user = Get<UserState>();
    _moreApps = view().onMoreApps.Subscribe([this] {
        std::string url = DeveloperPageUrl(*context);
        if (!url.empty()) LinkOpener::Open(url);
    });
    _show = view().onShow.Subscribe([this, &user] {
        user.popupAt = user.gameStarts;
        Dispatch(EventId::SAVE_USER_STATE);
    });
    // Setup comes last because it can raise onShow at once; the subscription above must already
    // exist for popupAt to be updated.
    view().Setup(user.gameStarts);
}

void PopupsMediator::OnRemove() {
    view().onMoreApps.Unsubscribe(_moreApps);
    view().onShow.Unsubscribe(_show);
}

} // namespace lw
