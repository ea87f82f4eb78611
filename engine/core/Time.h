#pragma once
// Game time: a time scale, scaled and real frame times, game time, real time, the fixed step and frame count.
// Inside FixedUpdate, DeltaTime() is the fixed step.

#include <cstdint>

namespace lw {

/// The clocks behind Time.
struct TimeState {
    float timeScale = 1;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    double time = 0;
    double fixedTime = 0;
    double realTime = 0;
    double accumulator = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};


class Time final {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    /// Scaled time a single frame may feed into fixed steps; beyond it the simulation slows instead of
    /// spiralling (at most this / FIXED_DELTA_TIME steps per frame).
    static constexpr float MAX_STEP_CATCH_UP = 0.2f;

    static float TimeScale() { return _s.timeScale; }
    static void SetTimeScale(float scale) { _s.timeScale = scale < 0 ? 0 : scale; }
    /// Scaled seconds of this frame (or the fixed step inside fixed updates).
    static float DeltaTime() { return _s.inFixedStep ? _s.fixedDeltaTime : _s.deltaTime; }
    static float UnscaledDeltaTime() { return _s.unscaledDeltaTime; }
    static float FixedDeltaTime() { return _s.fixedDeltaTime; }
    /// Scaled seconds since start (advances by fixed steps inside fixed updates).
    static double GameTime() { return _s.inFixedStep ? _s.fixedTime : _s.time; }
    static double FixedTime() { return _s.fixedTime; }
    static double RealTime() { return _s.realTime; }
    static uint64_t FrameCount() { return _s.frameCount; }
    static bool InFixedStep() { return _s.inFixedStep; }

    /// Advances the clocks by one frame of realDelta seconds and returns the number of fixed steps to run.
    static int BeginFrame(double realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    static inline TimeState _s{};
};



} // namespace lw
