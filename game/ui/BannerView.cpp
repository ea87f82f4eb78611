/*
 * Decides on which visits a banner comes up and turns button clicks into events for its
 * subscribers. Start wires the buttons, Setup chooses and shows a banner, and Close announces the
 * closing before hiding it. activeBanner is null while none is up.
 */
#include "game/ui/BannerView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/audio/UISounds.h"

namespace lw {

LW_REGISTER_COMPONENT(BannerView);

void BannerView::Reflect(Reflector& r) {
    r.Field("banners", banners);
    r.Field("actionButtons", actionButtons);
    r.Field("closeButtons", closeButtons);
}

void BannerView::Start() {
    // Buttons and banners pair by position; the shorter list ends the loop, and an empty slot is
    // skipped without shifting later pairs.
    for (size_t i = 0; i < actionButtons.size() && i < banners.size(); ++i) {
        Button* b = actionButtons[i].Get();
        Banner* banner = banners[i].Get();
        if (!b || !banner) continue;
        const Banner::BannerType type = banner->type;
        _subscriptions.emplace_back(b, b->onClick.Subscribe([this, type] {
            PlayClick();
            if (type == Banner::BannerType::Rating) OnRateUS();
            else if (type == Banner::BannerType::MoreApps) OnMoreApps();
            else if (type == Banner::BannerType::Soundtrack) OnSoundtrack();
        }));
    }
    for (const Ref<Button>& ref : closeButtons)
        if (Button* b = ref.Get()) _subscriptions.emplace_back(b, b->onClick.Subscribe([this] {
            PlayClick();
            Close();
        }));
}

void BannerView::OnDestroy() {
    for (auto& [button, handle] : _subscriptions)
        if (button && button->GetObject().Life()->alive) button->onClick.Unsubscribe(handle);
    _subscriptions.clear();
    View::OnDestroy();
}

void BannerView::Setup(int visits, bool alreadyActive) {
    activeBanner = nullptr;
    if (banners.empty()) return;
    // Visits 5 and 10 bring a banner up; visit 6 does so only if one was left open.
    if (visits % HOMEVIEWS_FOR_BANNER == 0 || alreadyActive) {
        // The modulo keeps a saved index valid for a shorter list: index 4 with three banners
        // gives 1.
        const size_t i = static_cast<size_t>(bannerIndex) % banners.size();
        activeBanner = banners[i].Get();
    }
    if (!activeBanner) return;
    activeBanner->Show(alreadyActive);
    onShowBanner.Raise();
}

void BannerView::Close() {
    // Raised while activeBanner is still set; a handler may move bannerIndex on, yet Hide still
    // reaches the banner that was open.
    onClose.Raise();
    if (activeBanner) activeBanner->Hide();
    activeBanner = nullptr;
}

} // namespace lw
