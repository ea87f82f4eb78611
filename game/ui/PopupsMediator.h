#pragma once

#include "game/core/Mediator.h"
#include "game/ui/PopupsView.h"

#include <string>

namespace lw {

/// The store page listing the maker's apps, from the global table; empty when none is configured.
std::string DeveloperPageUrl(GameContext& ctx);

class PopupsMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    PopupsView& view() const { return ViewAs<PopupsView>(); }
    EventHandle _moreApps = 0;
    EventHandle _show = 0;
};

} // namespace lw
