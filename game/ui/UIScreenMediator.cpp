/*
 * Turns show and hide events into calls on one screen's view and follows them with a small state
 * machine. An event passes through WithIdsDo, is matched against screenId and the current state,
 * and then reaches Show or Hide; the view answers with onShown or onHidden, which settles the
 * state. Derived mediators supply the id, and the default id None never takes part in the pending
 * check.
 */
#include "game/ui/UIScreenMediator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/state/UIState.h"

namespace lw {

void UIScreenMediator::OnRegister() {
    Mediator::OnRegister();
    _onShownHandle = uiScreenView().onShown.Subscribe([this] { OnShown(); });
    _onHiddenHandle = uiScreenView().onHidden.Subscribe([this] { OnHidden(); });
    AddContextListener(EventId::UI_SCREENS_SHOW, [this](const GameEvent& e) { OnUIScreensShow(e); });
    AddContextListener(EventId::UI_SCREENS_HIDE, [this](const GameEvent& e) { OnUIScreensHide(e); });
    // A show request may have been stored before this screen registered; it is served now, after
    // the view's events are subscribed, so that its completion is heard.
    if (auto* ui = TryGet<UIState>()) {
        const int32_t id = static_cast<int32_t>(screenId());
        if (screenId() != UIScreenId::None &&
            std::find(ui->pendingScreens.begin(), ui->pendingScreens.end(), id) != ui->pendingScreens.end())
            Show();
    }
}

void UIScreenMediator::OnRemove() {
    uiScreenView().onShown.Unsubscribe(_onShownHandle);
    uiScreenView().onHidden.Unsubscribe(_onHiddenHandle);
    Mediator::OnRemove();
}

void UIScreenMediator::WithIdsDo(const GameEvent& e,
                                 const std::function<void(const std::vector<UIScreenId>&)>& callback) {
    if (!e.data.has_value()) return;
    const auto* ids = e.Data<std::vector<UIScreenId>>();
    if (!ids) {
        Log::Error("[UIScreenMediator::WithIdsDo] Failed to parse ids " + std::string("payload of type ") +
                   e.data.type().name() + " is not a list of screen ids");
        return;
    }
    callback(*ids);
}

void UIScreenMediator::OnUIScreensShow(const GameEvent& e) {
    WithIdsDo(e, [this](const std::vector<UIScreenId>& ids) {
        if (std::find(ids.begin(), ids.end(), screenId()) != ids.end() && In(_canShowState, _state)) Show();
    });
}

void UIScreenMediator::OnUIScreensHide(const GameEvent& e) {
    WithIdsDo(e, [this](const std::vector<UIScreenId>& ids) {
        if (std::find(ids.begin(), ids.end(), screenId()) != ids.end() && In(_canHideState, _state)) Hide();
    });
}

void UIScreenMediator::Show() {
    // Showing uses up the stored request, otherwise the next registration would open the screen
    // again.
    if (auto* ui = TryGet<UIState>()) std::erase(ui->pendingScreens, static_cast<int32_t>(screenId()));
    const char* name = EnumName(screenId());
    Log::Info("[UIScreenMediator::OnUIScreensShow] Showing screen with id={0}", std::string(name ? name : "?"));
    if (In(_transitionState, _state)) uiScreenView().CancelCurrentTransition();
    // The state must change before the view is called: the base view raises onShown inside Show,
    // and OnShown accepts it only in Showing.
    _state = State::Showing;
    uiScreenView().Show();
}

void UIScreenMediator::Hide() {
    if (In(_transitionState, _state)) uiScreenView().CancelCurrentTransition();
    _state = State::Hiding;
    uiScreenView().Hide();
}

void UIScreenMediator::OnShown() {
    if (_state == State::Showing) _state = State::Shown;
}

void UIScreenMediator::OnHidden() {
    if (_state == State::Hiding) _state = State::Hidden;
}

} // namespace lw
