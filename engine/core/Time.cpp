/*
 * Turns each frame's real duration into scaled clocks and a count of fixed steps; the caller
 * brackets each step with BeginFixedStep and EndFixedStep, whose flag switches what DeltaTime and
 * GameTime report.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace lw {

int Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    _s.frameCount++;
    _s.unscaledDeltaTime = static_cast<float>(realDelta);
    _s.realTime += realDelta;
    double scaled = realDelta * _s.timeScale;
    _s.deltaTime = static_cast<float>(scaled);
    _s.time += scaled;
    // With 0.02 s steps, a 0.05 s frame gives two and carries about 0.01 s over.
    _s.accumulator += std::min(scaled, static_cast<double>(MAX_STEP_CATCH_UP));
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    int steps = 0;
    while (_s.accumulator + 1e-9 >= _s.fixedDeltaTime) {
        _s.accumulator -= _s.fixedDeltaTime;
        ++steps;
    }
    return steps;
}

void Time::BeginFixedStep() {
    _s.fixedTime += _s.fixedDeltaTime;
    _s.inFixedStep = true;
}

void Time::EndFixedStep() { _s.inFixedStep = false; }

void Time::Reset() { _s = TimeState{}; }

} // namespace lw
