#pragma once
// The application's events and what travels with them on the bus.

#include <any>
#include <string>

namespace lw {

/// Every application event. The numbers never leave the process; only identity matters.
enum class EventId {
    INIT_USER,
    SAVE_USER_STATE,
    RESET_USER,
    INIT_CONFIG,
    INIT_WORLD_CONFIG,
    INIT_LANGUAGES,
    UI_POPUP_STATUS_CHANGED,
    UI_TRANSITION_SHOW,
    UI_TRANSITION_HIDE,
    BACK_BUTTON_PRESSED,
    UI_SCREENS_SHOW,
    UI_SCREENS_HIDE,
    CHANGE_LANGUAGE,
    LANGUAGE_CHANGED,
    CLOSE_PAUSE_MENU,
    PAUSE_MENU_CLOSED,
    START_LEVEL,
    STOP_LEVEL,
    LEVEL_FADE_OUT,
    LEVEL_FADE_OUT_CANCEL,
    LEVEL_FAILED,
    RESTART_LEVEL,
    LEVEL_STARTED,
    LEVEL_END_REACHED,
    LEVEL_FINISHED,
    LOAD_LEVEL,
    LEVEL_PROGRESS_UPDATED,
    LOAD_CREDITS_LEVEL,
    SHOW_WORLDMAP,
    TRACK_FUNNEL_STEP,
};

/// Name of an event for log lines ("LOAD_LEVEL").
const char* EventName(EventId id);

/// Runs the four binding commands once, while the context maps its bindings.
enum class GameContextEvent { INIT = 0 };

/// The context's own lifecycle events; START is dispatched once every binding is in place.
enum class ContextEvent { START = 0 };

/// One bus key for all three event kinds.
using EventKey = int;
constexpr EventKey KeyOf(EventId e) {
    return static_cast<int>(e);
}
constexpr EventKey KeyOf(GameContextEvent e) {
    return 10000 + static_cast<int>(e);
}
constexpr EventKey KeyOf(ContextEvent e) {
    return 20000 + static_cast<int>(e);
}

/// A dispatched event and its optional payload, alive for the length of the dispatch.
struct GameEvent {
    EventKey type = 0;
    std::any data;

    /// The payload as T, or null when there is none or it is of another type.
    template <class T> const T* Data() const { return std::any_cast<T>(&data); }
};

/// Payload of TRACK_FUNNEL_STEP: the step's name and number.
struct FunnelStep {
    std::string name;
    int number = 0;
};

} // namespace lw
