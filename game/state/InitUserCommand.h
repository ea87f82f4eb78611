#pragma once

#include "game/core/Command.h"

namespace lw {

/// Loads the stored user state (or creates a new user), applies difficulty and sound, counts the start.

class InitUserCommand final : public Command {
public:
    void Execute() override;
};

} // namespace lw
