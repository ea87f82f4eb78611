#pragma once

#include "game/core/Command.h"

namespace lw {

/// Reads the level list.
class InitWorldConfigCommand final : public Command {
public:
    void Execute() override;
};

} // namespace lw
