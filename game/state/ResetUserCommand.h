#pragma once

#include "game/core/Command.h"

namespace lw {

/// Deletes every stored key and quits; the next start is a first run.
class ResetUserCommand final : public Command {
public:
    void Execute() override;
};

} // namespace lw
