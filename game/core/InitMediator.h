#pragma once

#include "game/core/Mediator.h"

namespace lw {

/// The boot view's mediator; the boot view needs nothing from the context.
class InitMediator final : public Mediator {};

} // namespace lw
