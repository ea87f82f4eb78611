/*
 * Calls the callback before Run itself returns; an empty callback is skipped.
 */
#include "game/gameplay/LevelIntroAnimationBase.h"

#include "engine/core/ComponentRegistry.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelIntroAnimationBase);

void LevelIntroAnimationBase::Run(std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

} // namespace lw
