#include "game/ui/OutroMediator.h"

#include "game/state/UIState.h"
#include "game/ui/OutroView.h"

namespace lw {

void OutroMediator::OnRegister() {
    uiState = &Get<UIState>();
    auto& view = ViewAs<OutroView>();
    view.Init();
    _closeHandle = view.onClose.Subscribe([this] {
        // A second press while the cover comes down must not start a second switch.
        if (_closed) return;
        _closed = true;
        Dispatch(EventId::LOAD_CREDITS_LEVEL);
    });
}

void OutroMediator::OnRemove() {
    ViewAs<OutroView>().onClose.Unsubscribe(_closeHandle);
}

} // namespace lw
