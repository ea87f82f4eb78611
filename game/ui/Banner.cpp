/*
 * Slides a banner panel between its rest height and a point 300 units lower, keeping the running
 * tween in _move so a new one replaces it. Awake records the rest height that Show and Hide both
 * work from, so it has to run before them.
 */
#include "game/ui/Banner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/ui/PanelMove.h"

namespace lw {

LW_REGISTER_COMPONENT(Banner);

const char* BannerTypeName(Banner::BannerType type) {
    switch (type) {
    case Banner::BannerType::Rating: return "Rating";
    case Banner::BannerType::MoreApps: return "MoreApps";
    case Banner::BannerType::Soundtrack: return "Soundtrack";
    default: return "None";
    }
}

void Banner::Reflect(Reflector& r) { r.Field("type", type); }

void Banner::Awake() { _restY = PanelY(GetObject()); }

void Banner::Show(bool alreadyActive) {
    GetObject().SetActive(true);
    _move.Kill();
    // A killed slide leaves the panel partway, so it is put back at rest before the early return
    // for an open banner.
    SetPanelY(GetObject(), _restY);
    if (alreadyActive) return;
    _move = MovePanelY(GetObject(), _restY, UI_TRANSITION_DURATION)
                .FromValue(_restY - SLIDE_DISTANCE)
                .SetEase(Ease::OutBack)
                .SetDelay(0.75f)
                .SetUnscaled();
}

void Banner::Hide() {
    _move.Kill();
    _move = SlidePanelAway(GetObject(), -SLIDE_DISTANCE, UI_TRANSITION_DURATION, _restY);
}

} // namespace lw
