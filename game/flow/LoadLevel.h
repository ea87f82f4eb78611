/*
 * Command that opens the current level, or first its cutscene.
 */
#pragma once

#include "game/core/Command.h"

namespace lw {

class LoadLevel final : public Command {
public:
    void Execute() override;
};

} // namespace lw
