/*
 * Connects the debug panel to the context in both directions: level events start and stop its
 * tracking, and its own events go out as dispatches. The two subscriptions live from registration
 * to removal.
 */
#include "game/gameplay/LevelDebugMediator.h"

#include <vector>

namespace lw {

void LevelDebugMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    AddContextListener(EventId::START_LEVEL, [this] { levelDebugView().StartTrackingLevel(); });
    AddContextListener(EventId::STOP_LEVEL, [this] { levelDebugView().StopTrackingLevel(); });
    _finish = levelDebugView().onFinishLevel.Subscribe([this] { Dispatch(EventId::LEVEL_FINISHED); });
    _toggle = levelDebugView().onToggle.Subscribe([this] {
        // A panel still opening counts as shown, so a second press during the opening hides it.
        bool shown = state() == State::Shown || state() == State::Showing;
        Dispatch(shown ? EventId::UI_SCREENS_HIDE : EventId::UI_SCREENS_SHOW,
                 std::vector<UIScreenId>{UIScreenId::LevelDebugView});
    });
}

void LevelDebugMediator::OnRemove() {
    levelDebugView().onFinishLevel.Unsubscribe(_finish);
    levelDebugView().onToggle.Unsubscribe(_toggle);
    UIScreenMediator::OnRemove();
}

} // namespace lw
