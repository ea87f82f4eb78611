/*
 * Turns an application event into its printable name through a switch with one case per
 * enumerator. It holds no state, and the returned text is a string literal, so callers neither
 * free it nor need to copy it to keep it.
 */
#include "game/core/EventId.h"

namespace lw {

// Cases match by enumerator, so reordering the enum does not change a name. A new event needs a
// case here as well, or it prints as "?". Only EventId is covered: the context's own events have
// separate enums and bus keys, such as 20000 for START.
const char* EventName(EventId id) {
    switch (id) {
    case EventId::INIT_USER:
        return "INIT_USER";
    case EventId::SAVE_USER_STATE:
        return "SAVE_USER_STATE";
    case EventId::RESET_USER:
        return "RESET_USER";
    case EventId::INIT_CONFIG:
        return "INIT_CONFIG";
    case EventId::INIT_WORLD_CONFIG:
        return "INIT_WORLD_CONFIG";
    case EventId::INIT_LANGUAGES:
        return "INIT_LANGUAGES";
    case EventId::UI_POPUP_STATUS_CHANGED:
        return "UI_POPUP_STATUS_CHANGED";
    case EventId::UI_TRANSITION_SHOW:
        return "UI_TRANSITION_SHOW";
    case EventId::UI_TRANSITION_HIDE:
        return "UI_TRANSITION_HIDE";
    case EventId::BACK_BUTTON_PRESSED:
        return "BACK_BUTTON_PRESSED";
    case EventId::UI_SCREENS_SHOW:
        return "UI_SCREENS_SHOW";
    case EventId::UI_SCREENS_HIDE:
        return "UI_SCREENS_HIDE";
    case EventId::CHANGE_LANGUAGE:
        return "CHANGE_LANGUAGE";
    case EventId::LANGUAGE_CHANGED:
        return "LANGUAGE_CHANGED";
    case EventId::CLOSE_PAUSE_MENU:
        return "CLOSE_PAUSE_MENU";
    case EventId::PAUSE_MENU_CLOSED:
        return "PAUSE_MENU_CLOSED";
    case EventId::START_LEVEL:
        return "START_LEVEL";
    case EventId::STOP_LEVEL:
        return "STOP_LEVEL";
    case EventId::LEVEL_FADE_OUT:
        return "LEVEL_FADE_OUT";
    case EventId::LEVEL_FADE_OUT_CANCEL:
        return "LEVEL_FADE_OUT_CANCEL";
    case EventId::LEVEL_FAILED:
        return "LEVEL_FAILED";
    case EventId::RESTART_LEVEL:
        return "RESTART_LEVEL";
    case EventId::LEVEL_STARTED:
        return "LEVEL_STARTED";
    case EventId::LEVEL_END_REACHED:
        return "LEVEL_END_REACHED";
    case EventId::LEVEL_FINISHED:
        return "LEVEL_FINISHED";
    case EventId::LOAD_LEVEL:
        return "LOAD_LEVEL";
    case EventId::LEVEL_PROGRESS_UPDATED:
        return "LEVEL_PROGRESS_UPDATED";
    case EventId::LOAD_CREDITS_LEVEL:
        return "LOAD_CREDITS_LEVEL";
    case EventId::SHOW_WORLDMAP:
        return "SHOW_WORLDMAP";
    case EventId::TRACK_FUNNEL_STEP:
        return "TRACK_FUNNEL_STEP";
    }
    // Reached when the value matches no case, for example an integer cast to EventId that no
    // enumerator has. The result is therefore never null.
    return "?";
}

} // namespace lw
