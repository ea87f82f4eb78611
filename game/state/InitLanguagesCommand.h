#pragma once

#include "game/core/Command.h"

namespace lw {

/// Chooses the language (stored, else the device's) and switches to it.
class InitLanguagesCommand final : public Command {
public:
    void Execute() override;
};

} // namespace lw
