#pragma once
// Gradient: colour keys over 0..1, evaluated linearly between neighbours and held past the ends
// (colour over a particle's lifetime, colour along a trail).

#include <vector>

#include "engine/core/Math.h"

namespace lw {

class Reflector;

struct GradientKey {
    float time = 0;
    Color color = Color::White();
    void Reflect(Reflector& r);
};

struct Gradient {
    /// Sorted by time on evaluation; empty evaluates to white.
    std::vector<GradientKey> keys;
    Color Evaluate(float t) const;
    static Gradient Of(Color from, Color to) { return {{{0, from}, {1, to}}}; }
    void Reflect(Reflector& r);
};

} // namespace lw
