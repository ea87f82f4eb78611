/*
 * Command that replaces the content scene with the world map.
 */
#pragma once

#include "game/core/Command.h"

namespace lw {

class ShowWorlmap final : public Command {
public:
    void Execute() override;
};

} // namespace lw
