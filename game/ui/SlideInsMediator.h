/*
 * Ties the slide-in view to the saved user state; the handles from OnRegister are kept so that
 * OnRemove can unsubscribe those same handlers.
 */
#pragma once

#include "game/core/Mediator.h"
#include "game/ui/PopupsMediator.h"
#include "game/ui/SlideInsView.h"

namespace lw {

class SlideInsMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    SlideInsView& view() const { return ViewAs<SlideInsView>(); }
    EventHandle _moreApps = 0;
    EventHandle _close = 0;
    EventHandle _show = 0;
};

} // namespace lw
