#include "engine/platform/Screen.h"

#include <SDL.h>

namespace lw {

void Screen::SetSleepTimeout(int timeout) {
    _sleepTimeout = timeout;
    // SDL keeps the screen saver off by default once video is up; state the wish explicitly either way.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (timeout == NEVER_SLEEP)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

} // namespace lw
