#pragma once
// The shapes behind shakes and path moves: the shake's zig-zag of offsets and the even-speed sampling of a
// Catmull-Rom curve through waypoints.

#include <vector>

#include "engine/core/Math.h"

namespace lw {

struct Tween;

class TweenShapes final {
public:
    /// Fills tween.points with vibrato x duration offsets (at least 2 segments) around zero, each turning
    /// about half way round from the last by up to +-randomness degrees, shrinking towards the end with fadeOut;
    /// the first and last are zero.
    static void BuildShake(Tween& tween);
    /// The shake's offset at progress p in [0, 1].
    static Vec3 ShakeOffset(const Tween& tween, float p);
    /// Samples the curve through tween.points (resolution samples per segment) into points and lengths.
    static void BuildPath(Tween& tween, const std::vector<Vec3>& controlPoints);
    /// The point at fraction p of the path's length.
    static Vec3 PathPoint(const Tween& tween, float p);
    /// The Catmull-Rom point between p1 and p2 at t in [0, 1].
    static Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
};

} // namespace lw
