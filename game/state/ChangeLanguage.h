#pragma once

#include "game/core/Command.h"

namespace lw {

/// Switches the language to the payload code: stores it, loads its texts and voice library.
class ChangeLanguage final : public Command {
public:
    void Execute() override;
};

} // namespace lw
