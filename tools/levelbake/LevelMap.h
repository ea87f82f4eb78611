#pragma once
// A map of an assembled level for the people who build levels: terrain in dark, the open way in light, the easy
// line, wisps, special wisps, flowers, placements and the start and end, seen from the side at a fixed scale.

#include <string>

#include "game/world/LevelAssembler.h"

namespace lw {

/// Draws the part of the level between x0 and x1 (all of it when x1 <= x0) at pixelsPerUnit; false when the
/// file cannot be written.
bool DrawLevelMap(const LevelLayout& layout, const std::string& path, float pixelsPerUnit = 8, float x0 = 0,
                  float x1 = 0);

} // namespace lw
