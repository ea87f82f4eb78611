/*
 * Command that switches to the credits scene as a level.
 */
#pragma once

#include "game/core/Command.h"

namespace lw {

class LoadCreditsLevel final : public Command {
public:
    void Execute() override;
};

} // namespace lw
