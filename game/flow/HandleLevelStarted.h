/*
 * Command that marks the current level as started and saves.
 */
#pragma once

#include "game/core/Command.h"

namespace lw {

class HandleLevelStarted final : public Command {
public:
    void Execute() override;
};

} // namespace lw
