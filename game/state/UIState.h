#pragma once
// UIState: what screens and scene switches share: the pending continuation of a transition, flags one screen
// leaves for the next, the count of open popups and the back-button action stack. Never stored.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace lw {

class UIState {
public:
    using Action = std::function<void()>;

    /// Raised whenever the popup count changes.
    Event<> onPopupStatusChanged;
    /// The continuation of the running scene switch; empty for none.
    Action continueAction;
    std::optional<std::string> currentScene;
    bool autoPlayWorldmap = false;
    bool showWorldmapUnlockAnimation = false;
    /// Screens asked for before any scene that holds them was loaded (the rating prompt of start-up): a screen
    /// whose id is listed shows itself when it registers.
    std::vector<int32_t> pendingScreens;
    /// The cutscene shown by the last LOAD_LEVEL; null after a level was loaded without one.
    std::optional<std::string> lastPlayedCutscene = std::string();

    bool popupActive() const { return _amountActivePopups > 0; }
    int AmountActivePopups() const { return _amountActivePopups; }
    void AddActivePopup();
    /// Never goes below 0; raises the notification either way.
    void RemoveActivePopup();

    /// Pushes an action; the same id may be pushed more than once.
    void AddBackButtonAction(const std::string& id, Action callback);
    /// Removes every action pushed under id.
    void RemoveBackButtonAction(const std::string& id);
    /// Takes the most recent action off the stack; an action that does nothing when the stack is empty.
    Action PopBackButtonAction();
    size_t BackButtonActionCount() const { return _backButtonActions.size(); }

private:
    int _amountActivePopups = 0;
    std::vector<std::pair<std::string, Action>> _backButtonActions;
};

} // namespace lw
