#pragma once
// Autoplay: lets the planner fly a level through the real game, headless. It boots the game with the level
// requested, sets the difficulty, presses and releases the primary pointer (the space bar) each frame as the
// planner says, follows failures and restarts, and ends with one summary line:
//   "[Autoplay] w01_01 hard: finished time=63.2 s lowest-light=0.31 wisps=12/13 special=2/3 failures=0
//    length=180 near-misses=2"
// Observing a replay (--replay) reports the same line without steering.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Life.h"
#include "engine/core/Object.h"
#include "game/autopilot/AutopilotPlanner.h"

namespace lw {

class GuideView;
class PhysicsAutopilotWorld;

struct AutoplayOptions {
    std::string level;
    /// "default", "easy", "hard" or "explorer".
    std::string difficulty = "default";
    /// Steer (false: only observe, e.g. while replaying recorded input).
    bool steer = true;
    /// Give up after this many seconds of level time.
    float timeLimit = 400;
    /// Give up after this many failed attempts.
    int maxFailures = 6;
};

struct AutoplayResult {
    bool finished = false;
    float flightTime = 0;
    float lowestLight = 1;
    int wisps = 0;
    int wispsInLevel = 0;
    int specials = 0;
    int specialsInLevel = 0;
    int failures = 0;
    float levelLength = 0;
    /// Times the guide came closer than NEAR_MISS units to something solid or harmful (each approach once).
    int nearMisses = 0;
};

class Autoplay final {
public:
    static constexpr float NEAR_MISS = 0.5f;
    explicit Autoplay(AutoplayOptions options);
    ~Autoplay();
    /// Called once before every engine frame.
    void BeforeFrame();
    bool Done() const { return _done; }
    const AutoplayResult& Result() const { return _result; }
    /// The summary line.
    std::string Summary() const;
    /// 0 when the level was finished.
    int ExitCode() const { return _result.finished ? 0 : 1; }

private:
    void ApplyDifficulty();
    void Steer();
    /// Holds or lifts the finger as the plan wants, or with tap to toggle taps to get there.
    void Hold(const GuideView& guide, bool press);
    void Progress();

    AutoplayOptions _options;
    AutoplayResult _result;
    AutopilotPlanner _planner;
    std::unique_ptr<PhysicsAutopilotWorld> _world;
    bool _difficultyApplied = false;
    bool _listening = false;
    bool _done = false;
    bool _levelRunning = false;
    bool _press = false;
    bool _near = false;
    // Tap to toggle: the finger is down for this one frame of a tap.
    bool _tapDown = false;
    double _startTime = -1;
    double _lastReport = -10;
    float _startX = 0;
    float _endX = 0;
    float _bestX = 0;
    int _frames = 0;
    int _settleFrames = 0;
    uint64_t _listenerHandle = 0;
    WeakPtr<Object> _guideObject;
};

} // namespace lw
