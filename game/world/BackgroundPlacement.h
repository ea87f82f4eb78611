#pragma once
// Depth placement and fog tint of background art: an element's share of the level's depth range sets its z,
// how far its colour is pulled towards the fog colour, and its sorting order (far things draw first).

#include "engine/core/Math.h"

namespace lw {

struct BackgroundPlacement {
    float z = 0;
    Color tint;
    int sortingOrder = 0;
};

/// amount 0 is the nearest (zMin), 1 the farthest (zMax). The tint multiplies the element's colour.
BackgroundPlacement PlaceBackgroundElement(float amount, float zMin, float zMax, Color fogColor,
                                           float colorStartPercentage);

} // namespace lw
