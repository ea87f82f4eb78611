/*
 * Ties the context's lifetime to this component, from Awake to OnDestroy.
 */
#include "game/core/GameRoot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Screen.h"
#include "game/core/GameContext.h"

namespace lw {

LW_REGISTER_COMPONENT(GameRoot);

void GameRoot::Awake() {
    Screen::SetTargetFrameRate(60);
    Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
    // Startup runs inside this constructor call, so Context() still returns null until it
    // finishes.
    if (!_context) _context = std::make_unique<GameContext>(this);
}

void GameRoot::OnDestroy() {
    _context.reset();
}

} // namespace lw
