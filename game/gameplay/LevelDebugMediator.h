#pragma once
// LevelDebugMediator: the level debug panel's screen. START_LEVEL starts its labels, STOP_LEVEL stops them; its
// finish button dispatches LEVEL_FINISHED at once (the level's flight into the goal is skipped). F2 in a
// developer run asks for the panel to be shown or hidden.

#include "engine/core/Event.h"
#include "game/gameplay/LevelDebugView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class LevelDebugMediator final : public UIScreenMediator {
public:
    UIScreenId screenId() const override { return UIScreenId::LevelDebugView; }
    void OnRegister() override;
    void OnRemove() override;

private:
    LevelDebugView& levelDebugView() const { return ViewAs<LevelDebugView>(); }
    EventHandle _finish = 0, _toggle = 0;
};

} // namespace lw
