#pragma once
// BootLevelOpener: opens one level (or the world map) as soon as the normal boot has brought the home scene up.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class BootLevelOpener final : public Component {
    LW_COMPONENT(BootLevelOpener)
public:
    void Update() override;

    /// A level id ("w01_03") or a level scene path.
    std::string levelId;
    /// Opens the world map instead of a level.
    bool worldmap = false;
};

} // namespace lw
