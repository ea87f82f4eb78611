#pragma once
// CheckFramework: placed in a scene, makes the game start through the boot scene even when that scene is
// opened directly: without "01_Init" loaded it loads "01_Init" as the only scene.

#include "engine/core/Component.h"

namespace lw {

class CheckFramework final : public Component {
    LW_COMPONENT(CheckFramework)
public:
    void Awake() override;
    /// Set for a solo run (--solo): the scene stays on its own, without the boot scene and its context.
    static inline bool soloRun = false;
};

} // namespace lw
