/*
 * Marks a place by its transform, which LevelView uses when no respawn point matches.
 */
#include "game/gameplay/LevelStartPosition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelStartPosition);

void LevelStartPosition::Reflect(Reflector& r) { r.Field("reverseDirection", reverseDirection); }

} // namespace lw
