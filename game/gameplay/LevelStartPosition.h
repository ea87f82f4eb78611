#pragma once
// Where the guide starts a fresh attempt of the level (one per level scene).

#include "game/core/View.h"

namespace lw {

class LevelStartPosition final : public View {
    LW_COMPONENT(LevelStartPosition)
public:
    /// The level starts inside a zone where the guide flies leftwards; the camera starts with the backward offset.
    bool reverseDirection = false;

    void Reflect(Reflector& r) override;
};

} // namespace lw
