#pragma once
// The height at which a panel rests, for the panels that slide in and out: its RectTransform's anchored y for an
// interface panel (in canvas units), its local y otherwise.

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace lw {

inline float PanelY(Object& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->anchoredPosition.y;
    return o.GetTransform().LocalPosition().y;
}

inline void SetPanelY(Object& o, float y) {
    if (auto* rt = o.GetComponent<RectTransform>()) {
        rt->anchoredPosition.y = y;
        return;
    }
    Vec3 p = o.GetTransform().LocalPosition();
    o.GetTransform().SetLocalPosition({p.x, y, p.z});
}

/// A tween of the panel's height position to y.
inline TweenHandle MovePanelY(Object& o, float y, float duration) {
    Object* panel = &o;
    return Tweens::To([panel] { return PanelY(*panel); }, [panel](float v) { SetPanelY(*panel, v); }, y, duration)
        .SetLink(o);
}

/// Slides the panel away by `by` units from where it is, then puts it back at restY and switches it off, so it
/// is ready to slide in again.
inline TweenHandle SlidePanelAway(Object& o, float by, float duration, float restY) {
    Object* panel = &o;
    return MovePanelY(o, PanelY(o) + by, duration)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .OnComplete([panel, restY] {
            SetPanelY(*panel, restY);
            panel->SetActive(false);
        });
}

} // namespace lw
