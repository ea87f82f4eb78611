/*
 * Forwards to the context, which must be set before Execute runs.
 */
#include "game/core/Command.h"

#include "game/core/GameContext.h"

namespace lw {

void Command::Dispatch(EventId id, std::any data) {
    context->Dispatch(id, std::move(data));
}

} // namespace lw
