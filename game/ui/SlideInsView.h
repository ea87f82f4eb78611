#pragma once
// SlideInsView: the apps slide-in, opened every seventh game start and shown again, in place, on every later
// load until it is closed.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/View.h"
#include "game/ui/SlideIn.h"

namespace lw {

class SlideInsView final : public View {
    LW_COMPONENT(SlideInsView)
public:
    static constexpr int GAMESTARTS_FOR_APPS_POPUP = 7;

    void Reflect(Reflector& r) override;
    void Setup(int gameStarts, bool alreadyActive);
    void OnMoreApps() { onMoreApps.Raise(); }
    void Close();

    Ref<SlideIn> apps;
    Event<> onMoreApps;
    Event<> onClose;
    Event<> onShowSlideIn;
    SlideIn* activeSlideIn = nullptr;
};

} // namespace lw
