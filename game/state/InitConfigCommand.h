#pragma once

#include "game/core/Command.h"

namespace lw {

/// Reads the global value table.
class InitConfigCommand final : public Command {
public:
    void Execute() override;
};

} // namespace lw
