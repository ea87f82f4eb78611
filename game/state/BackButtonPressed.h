#pragma once

#include "game/core/Command.h"

namespace lw {

/// Runs the most recent back-button action.
class BackButtonPressed final : public Command {
public:
    void Execute() override;
};

} // namespace lw
