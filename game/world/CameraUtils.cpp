/*
 * Derives the size of a pixel by projecting two neighbouring screen points into the world and
 * measuring between them.
 */
#include "game/world/CameraUtils.h"

#include "engine/render/Camera.h"

namespace lw {

float CameraUtils::UnitsPerPixel(const Camera& camera) {
    const float depth = camera.orthographic ? 0.0f : camera.nearClipPlane;
    const Vec3 a = camera.ScreenToWorldPoint({0, 0, depth});
    const Vec3 b = camera.ScreenToWorldPoint({1, 0, depth});
    return (b - a).Length();
}

float CameraUtils::PixelsPerUnit(const Camera& camera) {
    const float u = UnitsPerPixel(camera);
    // A pixel 0.02 units wide gives 50 pixels per unit.
    return u > 0 ? 1 / u : 0;
}

} // namespace lw
