/*
 * Declares the startup command that fills the context's event-to-command table.
 */
#pragma once

#include "game/core/Command.h"

namespace lw {

class BindCommands final : public Command {
public:
    void Execute() override;
};

} // namespace lw
