#pragma once
// UIScreenMediator: the life state of one full screen, driven by UI_SCREENS_SHOW / UI_SCREENS_HIDE with lists
// of screen ids. A request is obeyed only from the states that allow it, and a late completion of an
// interrupted animation never overwrites a newer request.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Mediator.h"
#include "game/ui/UIScreenId.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class UIScreenMediator : public Mediator {
public:
    enum class State : int32_t { None = 0, Showing = 1, Shown = 2, Hiding = 3, Hidden = 4 };

    UIScreenView& uiScreenView() const { return ViewAs<UIScreenView>(); }
    virtual UIScreenId screenId() const { return UIScreenId::None; }
    bool acceptingInput() const { return In(_acceptingInputStates, _state); }
    State state() const { return _state; }

    void OnRegister() override;
    void OnRemove() override;

    void OnUIScreensShow(const GameEvent& e);
    void OnUIScreensHide(const GameEvent& e);
    virtual void Show();
    virtual void Hide();
    virtual void OnShown();
    virtual void OnHidden();

    /// Calls callback with the event's list of ids; nothing without a payload; a logged error for any other.
    static void WithIdsDo(const GameEvent& e, const std::function<void(const std::vector<UIScreenId>&)>& callback);

protected:
    State _state = State::None;

    static constexpr std::array<State, 3> _canShowState = {State::None, State::Hiding, State::Hidden};
    static constexpr std::array<State, 3> _canHideState = {State::None, State::Showing, State::Shown};
    static constexpr std::array<State, 2> _transitionState = {State::Showing, State::Hiding};
    static constexpr std::array<State, 1> _acceptingInputStates = {State::Shown};

    template <size_t N> static bool In(const std::array<State, N>& set, State s) {
        for (State x : set)
            if (x == s) return true;
        return false;
    }

private:
    EventHandle _onShownHandle = 0;
    EventHandle _onHiddenHandle = 0;
};

} // namespace lw
