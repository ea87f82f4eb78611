#pragma once
// CameraUtils: the size of one screen pixel in world units for a camera, and its inverse.

namespace lw {

class Camera;

class CameraUtils final {
public:
    CameraUtils() = delete;
    /// World distance between the screen points (0, 0) and (1, 0), taken at the near clip plane for a
    /// perspective camera (at depth 0 every screen point of a perspective camera is the camera itself).
    static float UnitsPerPixel(const Camera& camera);
    /// 1 / UnitsPerPixel, or 0 when a pixel has no size.
    static float PixelsPerUnit(const Camera& camera);
};

} // namespace lw
