#pragma once
// The autopilot's planner: model-predictive control over the guide's press/release input. Every few fixed
// steps it predicts the guide's own flight for a set of candidate input patterns over a short horizon, scores
// each against the level (blocked paths, clearance from walls, distance gained, the wisp it is heading for),
// and answers the first input of the best one. The real simulation then runs that input and the planner
// replans from the real state, so prediction errors never accumulate.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/gameplay/GuideMotionModel.h"

namespace lw {

/// What the planner may ask of the level.
class IAutopilotWorld {
public:
    virtual ~IAutopilotWorld() = default;
    /// True when a guide moving from a to b would touch something solid or harmful.
    virtual bool Blocked(Vec2 a, Vec2 b) const = 0;
    /// The same for the stretch flown secondsAhead from now, for levels whose hazards move.
    virtual bool BlockedAt(Vec2 a, Vec2 b, float secondsAhead) const {
        (void)secondsAhead;
        return Blocked(a, b);
    }
    /// Free space around p up to maxDistance (the nearest solid thing above or below, in units).
    virtual float Clearance(Vec2 p, float maxDistance) const = 0;
};

struct AutopilotGoal {
    /// The point the planner steers for (a wisp it needs), if any.
    std::optional<Vec2> target;
    /// How much reaching the target matters against flying on (0..1); rises as the light runs low.
    float targetWeight = 0.5f;
    /// The way on (unit length): right in normal flight, up a shaft, left in a reversing stretch.
    Vec2 heading{1, 0};
};

struct AutopilotSettings {
    /// Steps predicted per candidate.
    int horizon = 50;
    /// Steps between two checks of the path against the level (every step is checked near the start).
    int checkEvery = 2;
    /// Steps between two checks of the clearance around the path.
    int clearanceEvery = 4;
    /// Clearance below this counts against a path (units).
    float comfortClearance = 1.2f;
    /// Steps a chosen pattern is followed before the planner looks again.
    int replanEvery = 4;
};

class AutopilotPlanner final {
public:
    explicit AutopilotPlanner(AutopilotSettings settings = {});

    /// The input for the coming step: true = press.
    bool Decide(const GuideMotionModel& model, GuideMotionState state, float dt, const AutopilotGoal& goal,
                const IAutopilotWorld& world);
    /// Forgets the current plan (after a jump of the guide, a reload or a change of movement kind).
    void Reset() { _stepsIntoPlan = -1; }
    /// The score of the last chosen pattern (for diagnostics); very negative when every path collides.
    float LastScore() const { return _lastScore; }

private:
    struct Pattern {
        int firstSteps;
        bool firstPressed;
        int hold;
        int release;
    };
    float Score(const GuideMotionModel& model, GuideMotionState state, float dt, const Pattern& p,
                const AutopilotGoal& goal, const IAutopilotWorld& world) const;
    static bool PressedAt(const Pattern& p, int step);

    AutopilotSettings _settings;
    std::vector<Pattern> _patterns;
    Pattern _plan{};
    int _stepsIntoPlan = -1;
    float _lastScore = 0;
};

} // namespace lw
