#pragma once
// BannerView: the home screen's banners. Every fifth visit one banner of the rotation comes up; one left open
// stays up on later visits (in place) until it is closed, and closing moves the rotation on.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/View.h"
#include "game/ui/Banner.h"

namespace lw {

class BannerView final : public View {
    LW_COMPONENT(BannerView)
public:
    static constexpr int HOMEVIEWS_FOR_BANNER = 5;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    void Setup(int visits, bool alreadyActive);
    void OnRateUS() { onShowRateUs.Raise(); }
    void OnMoreApps() { onMoreApps.Raise(); }
    void OnSoundtrack() { onSoundtrack.Raise(); }
    void Close();

    /// The rotation, in order.
    std::vector<Ref<Banner>> banners;
    /// Each banner's action button and close button (scene data; wired to the operations above).
    std::vector<Ref<Button>> actionButtons;
    std::vector<Ref<Button>> closeButtons;
    int bannerIndex = 0;
    Event<> onMoreApps;
    Event<> onShowRateUs;
    Event<> onClose;
    Event<> onShowBanner;
    Event<> onSoundtrack;
    Banner* activeBanner = nullptr;

private:
    std::vector<std::pair<Button*, EventHandle>> _subscriptions;
};

} // namespace lw
