#pragma once

#include "game/core/Command.h"

namespace lw {

/// Writes the whole user state to the store.
class SaveUserStateCommand final : public Command {
public:
    void Execute() override;
};

} // namespace lw
