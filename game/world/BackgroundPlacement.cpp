/*
 * Turns a depth share into z, fog tint and sorting order.
 */
#include "game/world/BackgroundPlacement.h"

#include <cmath>

namespace lw {

BackgroundPlacement PlaceBackgroundElement(float amount, float zMin, float zMax, Color fog, float colorStart) {
    BackgroundPlacement p;
    p.z = zMin + (zMax - zMin) * amount;
    // The fog share starts at colorStart and reaches 1 at the far end: amount 0.5 with colorStart
    // 0.2 gives 0.6.
    float f = Clamp01((1 - amount) * colorStart + amount);
    p.tint = {(fog.r - 1) * f + 1, (fog.g - 1) * f + 1, (fog.b - 1) * f + 1, 1};
    // With zMax 20 and z 5.25: 200 - 52 = 148.
    p.sortingOrder = static_cast<int>(std::trunc(zMax)) * 10 - static_cast<int>(std::trunc(p.z * 10));
    return p;
}

} // namespace lw
