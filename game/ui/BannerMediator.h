#pragma once

#include "game/core/Mediator.h"
#include "game/ui/BannerModel.h"
#include "game/ui/BannerView.h"

namespace lw {

class BannerMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

    const BannerModel& Model() const { return _model; }

private:
    BannerView& view() const { return ViewAs<BannerView>(); }
    void Report();
    /// Asks the gate, then opens the address; the banner closes in the same step.
    void OpenAndClose(const std::string& url);
    void OnShowBanner();
    void OnClose();

    BannerModel _model;
    EventHandle _rate = 0, _moreApps = 0, _soundtrack = 0, _close = 0, _show = 0;
};

} // namespace lw
