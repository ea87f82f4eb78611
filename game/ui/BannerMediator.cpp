/*
 * Joins the banner view to the saved rotation state and to outgoing links. Registration subscribes
 * to the view, counts and saves the visit, then hands index and state to Setup, which can call
 * straight back through onShowBanner. A click on an action button is reported, closes the banner
 * and opens an address.
 */
#include "game/ui/BannerMediator.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/AppInfo.h"
#include "game/core/GameContext.h"
#include "game/core/TrackingService.h"
#include "game/services/OutboundLink.h"
#include "game/state/ConfigService.h"

namespace lw {

void BannerMediator::OnRegister() {
    BannerView& v = view();
    _rate = v.onShowRateUs.Subscribe([this] {
        // Report reads activeBanner, which the close inside OpenAndClose clears, so it has to come
        // first.
        Report();
        auto* config = TryGet<ConfigService>();
        // The store's address holds the app's package identifier in place of {0}.
        OpenAndClose(Format(config ? config->GetGlobalString("url.storeAppFormat", "") : std::string(),
                            std::string(AppInfo::PackageId())));
    });
    _moreApps = v.onMoreApps.Subscribe([this] {
        Report();
        OpenAndClose(OutboundLink::Address(*context, "url.developerPage"));
    });
    _soundtrack = v.onSoundtrack.Subscribe([this] {
        Report();
        OpenAndClose(OutboundLink::Address(*context, "url.soundtrack"));
    });
    _close = v.onClose.Subscribe([this] { OnClose(); });
    // Subscribed before Setup, which raises this event synchronously; otherwise the shown state
    // would not be saved.
    _show = v.onShowBanner.Subscribe([this] { OnShowBanner(); });
    for (const Ref<Banner>& b : v.banners)
        if (b) b->GetObject().SetActive(false);
    _model.Load();
    _model.homeScreenVisits += 1;
    _model.Save();
    Log::Info("[BannerMediator] Homescreen visits: {0}", _model.homeScreenVisits);
    // Setup picks the banner by this index, so it is handed over first.
    v.bannerIndex = _model.bannerIndex;
    v.Setup(_model.homeScreenVisits, _model.showBanner);
}

void BannerMediator::OnRemove() {
    BannerView& v = view();
    v.onShowRateUs.Unsubscribe(_rate);
    v.onMoreApps.Unsubscribe(_moreApps);
    v.onSoundtrack.Unsubscribe(_soundtrack);
    v.onClose.Unsubscribe(_close);
    v.onShowBanner.Unsubscribe(_show);
}

void BannerMediator::Report() {
    if (!view().activeBanner) return;
    if (auto* tracking = TryGet<TrackingService>()) tracking->TrackBanner(BannerTypeName(view().activeBanner->type));
}

void BannerMediator::OpenAndClose(const std::string& url) {
    // Closing raises onClose, so the rotation has moved on and been saved before the address
    // opens.
    view().Close();
    OutboundLink::OpenUrl(url);
}

void BannerMediator::OnShowBanner() {
    _model.showBanner = true;
    _model.bannerAt = _model.homeScreenVisits;
    _model.Save();
}

void BannerMediator::OnClose() {
    _model.showBanner = false;
    const int count = static_cast<int>(view().banners.size());
    // With three banners, index 2 wraps to (2 + 1) % 3 = 0; an empty list gives 0 and avoids a
    // division by zero.
    _model.bannerIndex = count > 0 ? (_model.bannerIndex + 1) % count : 0;
    view().bannerIndex = _model.bannerIndex;
    _model.Save();
}

} // namespace lw
