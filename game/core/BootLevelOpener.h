#pragma once
// BootLevelOpener: opens one level (or the world map) as soon as the normal boot has brought the home scene up.
// On a tour it first stays on home for TOUR_SECONDS, shows the world map and stays there as long, then opens
// the level.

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
    bool tour = false;
    static constexpr float TOUR_SECONDS = 5;

private:
    enum class Step { Home, Worldmap, Level };
    Step _step = Step::Home;
    double _since = -1;
};

} // namespace lw
