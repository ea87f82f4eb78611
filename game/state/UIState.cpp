/*
 * Counts the open popups and keeps the back-button actions in a vector used as a stack, newest
 * last. The count changes before the event is raised, so listeners read the new value.
 */
#include "game/state/UIState.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace lw {

void UIState::AddActivePopup() {
    ++_amountActivePopups;
    onPopupStatusChanged.Raise();
    Log::Info("[UIState::AddActivePopup] Added active popup amountActivePopups={0}", _amountActivePopups);
}

void UIState::RemoveActivePopup() {
    // Stopping at 0 keeps a surplus removal from swallowing the next popup, which then still
    // counts as 1.
    _amountActivePopups = std::max(0, _amountActivePopups - 1);
    onPopupStatusChanged.Raise();
    Log::Info("[UIState::RemoveActivePopup] Removed active popup amountActivePopups={0}", _amountActivePopups);
}

void UIState::AddBackButtonAction(const std::string& id, Action callback) {
    _backButtonActions.emplace_back(id, std::move(callback));
}

void UIState::RemoveBackButtonAction(const std::string& id) {
    std::erase_if(_backButtonActions, [&](const auto& p) { return p.first == id; });
}

UIState::Action UIState::PopBackButtonAction() {
    if (_backButtonActions.empty()) return [] {};
    // The action leaves the stack before the caller runs it, so it may itself push or remove
    // actions.
    Action a = std::move(_backButtonActions.back().second);
    _backButtonActions.pop_back();
    // Calling an empty std::function throws, so one that was pushed is replaced by an action that
    // does nothing.
    return a ? a : Action([] {});
}

} // namespace lw
