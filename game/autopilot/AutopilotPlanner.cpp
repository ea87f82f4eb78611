#include "game/autopilot/AutopilotPlanner.h"

#include <cmath>
#include <limits>

namespace lw {

AutopilotPlanner::AutopilotPlanner(AutopilotSettings settings) : _settings(settings) {
    // A first run of one input, then a steady duty cycle: together they cover climbing, diving, levelling off
    // and every mix in between at a few dozen candidates.
    const int firsts[] = {2, 5, 10, 18};
    const int cycles[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {3, 1}, {1, 3}};
    for (int f : firsts)
        for (bool pressed : {true, false})
            for (auto& c : cycles) _patterns.push_back({f, pressed, c[0], c[1]});
}

bool AutopilotPlanner::PressedAt(const Pattern& p, int step) {
    if (step < p.firstSteps) return p.firstPressed;
    int period = p.hold + p.release;
    if (period == 0) return false;
    return (step - p.firstSteps) % period < p.hold;
}

float AutopilotPlanner::Score(const GuideMotionModel& model, GuideMotionState state, float dt, const Pattern& p,
                              const AutopilotGoal& goal, const IAutopilotWorld& world) const {
    const Vec2 start = state.position;
    Vec2 lastChecked = start;
    float closest = std::numeric_limits<float>::max();
    float discomfort = 0;
    for (int step = 0; step < _settings.horizon; ++step) {
        state = model.Step(state, PressedAt(p, step), dt);
        bool check = step < 6 || step % _settings.checkEvery == 0 || step == _settings.horizon - 1;
        if (check) {
            if (world.BlockedAt(lastChecked, state.position, static_cast<float>(step + 1) * dt)) {
                // A collision late in the horizon is less certain and less bad than one right ahead.
                return -10000.0f + static_cast<float>(step) * 100.0f;
            }
            lastChecked = state.position;
        }
        if (step % _settings.clearanceEvery == 0) {
            float c = world.Clearance(state.position, _settings.comfortClearance * 2);
            if (c < _settings.comfortClearance) {
                float weight = 1.0f - static_cast<float>(step) / static_cast<float>(_settings.horizon) * 0.5f;
                discomfort += (_settings.comfortClearance - c) * weight;
            }
        }
        if (goal.target) closest = std::min(closest, Vec2::Distance(state.position, *goal.target));
    }
    float progress = Vec2::Dot(state.position - start, goal.heading);
    float score = progress * (1.0f - goal.targetWeight) - discomfort * 4.0f;
    if (goal.target) score -= closest * goal.targetWeight * 2.0f;
    // Ending with a fast fall or climb leaves little room to react: prefer calm ends.
    score -= std::fabs(state.velocity.y) * 0.15f;
    return score;
}

bool AutopilotPlanner::Decide(const GuideMotionModel& model, GuideMotionState state, float dt,
                              const AutopilotGoal& goal, const IAutopilotWorld& world) {
    if (_stepsIntoPlan >= 0 && _stepsIntoPlan < _settings.replanEvery) return PressedAt(_plan, _stepsIntoPlan++);
    float best = -std::numeric_limits<float>::max();
    for (const Pattern& p : _patterns) {
        float s = Score(model, state, dt, p, goal, world);
        if (s > best) {
            best = s;
            _plan = p;
        }
    }
    _lastScore = best;
    _stepsIntoPlan = 1;
    return PressedAt(_plan, 0);
}

} // namespace lw
