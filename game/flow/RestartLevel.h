/*
 * Command that reloads the current level's scene through SceneSwitch.
 */
#pragma once

#include "game/core/Command.h"

namespace lw {

class RestartLevel final : public Command {
public:
    void Execute() override;
};

} // namespace lw
