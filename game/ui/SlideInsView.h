#pragma once
// SlideInsView: the apps slide-in, opened every seventh game start and shown again, in place, on every later
// load until it is closed.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/View.h"
#include "game/ui/SlideIn.h"

namespace lw {

class SlideInsView final : public View {
    LW_COMPONENT(SlideInsView)
public:
    static constexpr int GAMESTARTS_FOR_APPS_POPUP = 7;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;
    void Setup(int gameStarts, bool alreadyActive);
    void OnMoreApps() { onMoreApps.Raise(); }
    void Close();
    /// Moves an open slide-in out of the way when play begins, without closing it: it is still pending and
    /// appears again in place on the next start.
    void Park();

    Ref<SlideIn> apps;
    /// The slide-in's close button (scene data); its more-apps button is a QMPromoButton with its own gate.
    Ref<Button> closeButton;
    Event<> onMoreApps;
    Event<> onClose;
    Event<> onShowSlideIn;
    SlideIn* activeSlideIn = nullptr;

private:
    Button* _closeButton = nullptr;
    EventHandle _close = 0;
};

} // namespace lw
