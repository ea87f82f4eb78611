#pragma once
// LevelDarkOverlayMediator: LEVEL_FADE_OUT (seconds of light left) darkens the level over those seconds;
// LEVEL_FADE_OUT_CANCEL (a wisp was gathered) lifts the darkness in half a second.

#include "game/core/Mediator.h"

namespace lw {

class LevelDarkOverlayMediator final : public Mediator {
public:
    void OnRegister() override;
};

} // namespace lw
