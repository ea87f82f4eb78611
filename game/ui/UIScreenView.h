#pragma once
// UIScreenView: the view half of a full screen. Show and Hide play the screen's animation and must raise
// onShown / onHidden when it has ended; the base versions raise them at once.

#include "engine/core/Event.h"
#include "game/core/View.h"

namespace lw {

class UIScreenView : public View {
public:
    virtual void Show() { onShown.Raise(); }
    virtual void Hide() { onHidden.Raise(); }
    virtual void CancelCurrentTransition() {}

    Event<> onShown;
    Event<> onHidden;
};

} // namespace lw
