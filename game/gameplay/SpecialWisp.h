#pragma once
// One of a level's three special wisps: collected like any other, but remembered in the player's progress.

#include "game/gameplay/CollectableWisp.h"

namespace lw {

class SpecialWisp final : public CollectableWisp {
    LW_COMPONENT(SpecialWisp)
};

} // namespace lw
