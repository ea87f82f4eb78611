#include "game/ui/CutsceneMediator.h"

#include "game/state/UIState.h"
#include "game/ui/CutsceneView.h"

namespace lw {

void CutsceneMediator::OnRegister() {
    uiState = &Get<UIState>();
    auto& view = ViewAs<CutsceneView>();
    // Subscribed before the film starts, so a film that cannot play still leads on to the level.
    _endHandle = view.onEnd.Subscribe([this] { Dispatch(EventId::LOAD_LEVEL); });
    view.Init();
}

void CutsceneMediator::OnRemove() {
    ViewAs<CutsceneView>().onEnd.Unsubscribe(_endHandle);
}

} // namespace lw
