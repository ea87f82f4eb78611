#pragma once
// Screen settings the game asks for and the application loop honours: the target frame rate and whether the
// display may dim or sleep while the game runs.

namespace lw {

class Screen final {
public:
    /// Frames per second the loop aims at; 0 or less lets the display decide.
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static int TargetFrameRate() { return _targetFrameRate; }
    /// NEVER_SLEEP keeps the display awake for the whole run.
    static constexpr int NEVER_SLEEP = -1;
    static void SetSleepTimeout(int timeout);
    static int SleepTimeout() { return _sleepTimeout; }

private:
    static inline int _targetFrameRate = 60;
    static inline int _sleepTimeout = 0;
};

} // namespace lw
