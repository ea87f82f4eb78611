#include "game/autopilot/Autoplay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/autopilot/PhysicsAutopilotWorld.h"
#include "game/core/GameContext.h"
#include "game/gameplay/ClampedGuideMovement.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelStartPosition.h"
#include "game/gameplay/SpecialWisp.h"
#include "game/state/AssistOptions.h"
#include "game/state/Configuration.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"
#include "game/gameplay/SpecialSpot.h"
#include "game/world/FlightLine.h"
#include "game/world/LevelLayers.h"
#include "game/world/LightController.h"

namespace lw {

Autoplay::Autoplay(AutoplayOptions options) : _options(std::move(options)) {
    // Solid for the planner: everything but the guide's own layer and the lights.
    uint32_t mask = ~((1u << LevelLayers::GUIDE) | (1u << LevelLayers::LIGHT));
    _world = std::make_unique<PhysicsAutopilotWorld>(0.45f, mask);
}

Autoplay::~Autoplay() {
    if (GameContext* ctx = GameContext::Current(); ctx && _listening) ctx->RemoveListener(EventId::LEVEL_FINISHED, _listenerHandle);
}

void Autoplay::ApplyDifficulty() {
    GameContext* ctx = GameContext::Current();
    if (!ctx) return;
    auto* game = ctx->injector.TryGet<Game>();
    auto* config = ctx->injector.TryGet<Configuration>();
    auto* user = ctx->injector.TryGet<UserState>();
    if (!game || !config || !user) return;
    const std::string& d = _options.difficulty;
    game->explorerMode = d == "explorer";
    if (d == "easy") {
        user->difficulty = Difficulty::Easy;
        game->lightDuration = config->settings.easyLightDuration;
    } else if (d == "hard") {
        user->difficulty = Difficulty::Hard;
        game->lightDuration = config->settings.hardLightDuration;
    } else {
        user->difficulty = d == "explorer" ? Difficulty::Explorer : Difficulty::Default;
        game->lightDuration = config->settings.defaultLightDuration;
    }
    _difficultyApplied = true;
    _listenerHandle = ctx->AddListener(EventId::LEVEL_FINISHED, [this](const GameEvent&) {
        _result.finished = true;
        _done = true;
    });
    ctx->AddListener(EventId::LEVEL_FAILED, [this](const GameEvent&) {
        ++_result.failures;
        _planner.Reset();
        Log::Info("[Autoplay] Attempt failed at {0}%", static_cast<int>(100 * std::clamp(
            (_bestX - _startX) / std::max(1.0f, _endX - _startX), 0.0f, 1.0f)));
        if (_result.failures >= _options.maxFailures) _done = true;
    });
    _listening = true;
}

void Autoplay::BeforeFrame() {
    ++_frames;
    if (!_difficultyApplied) ApplyDifficulty();
    if (_done) return;
    GuideView* guide = Engine::Get().FindObjectOfType<GuideView>();
    if (!guide || !guide->Body()) {
        if (_options.steer) Input::InjectSpace(false);
        return;
    }
    if (!_levelRunning || _guideObject.Get() != &guide->GetObject()) {
        // A new attempt (the first, or a reload after a failure): take the level's measures again.
        _levelRunning = true;
        _guideObject = guide->GetObject().Weak();
        _planner.Reset();
        if (auto* start = Engine::Get().FindObjectOfType<LevelStartPosition>())
            _startX = start->GetTransform().Position().x;
        if (Object* end = Engine::Get().FindByName("LevelEnd")) _endX = end->GetTransform().Position().x;
        _result.levelLength = _endX - _startX;
        // Count the level's spots, not its wisps: after a reload at a flower the wisps gathered before it are
        // not spawned again, but they are still the level's.
        _result.wispsInLevel = 0;
        _result.specialsInLevel = 0;
        for (CollectSpot* spot : Engine::Get().FindObjectsOfType<CollectSpot>(true)) {
            if (dynamic_cast<SpecialSpot*>(spot)) ++_result.specialsInLevel;
            else ++_result.wispsInLevel;
        }
    }
    if (guide->Started && _startTime < 0) _startTime = Time::GameTime();
    int waiting = 0;
    for (CollectableWisp* w : Engine::Get().FindObjectsOfType<CollectableWisp>(true))
        if (!dynamic_cast<SpecialWisp*>(w)) ++waiting;
    _result.wisps = _result.wispsInLevel - waiting;
    if (GameContext* ctx = GameContext::Current())
        if (auto* user = ctx->injector.TryGet<UserState>())
            _result.specials = static_cast<int>(user->progress.GetLevel(_options.level).specialWispsCollected.size());
    if (guide->LightController && guide->Started)
        _result.lowestLight = std::min(_result.lowestLight, guide->LightController->lightValue());
    _bestX = std::max(_bestX, guide->Body()->Position().x);
    // The moving things as they are now, for the near-miss measure and the plan alike (a replay measures the same).
    _world->Refresh();
    if (guide->Started) {
        // The planner's world keeps a wider margin (0.45) than the guide's own radius (0.3): measure from the
        // guide's rim.
        float clearance = _world->Clearance(guide->Body()->Position(), 1.0f) + (0.45f - 0.3f);
        bool near = clearance < Autoplay::NEAR_MISS;
        if (near && !_near) ++_result.nearMisses;
        _near = near;
    }
    if (_startTime >= 0) _result.flightTime = static_cast<float>(Time::GameTime() - _startTime);
    if (_result.flightTime > _options.timeLimit) _done = true;
    if (_options.steer) Steer();
    Progress();
}

void Autoplay::Steer() {
    GuideView* guide = Engine::Get().FindObjectOfType<GuideView>();
    Rigidbody2D* body = guide->Body();
    if (!guide->Started) {
        // The level waits for the first touch: give it one press, then let go.
        _press = !_press && ++_settleFrames > 40;
        Input::InjectSpace(_press);
        _tapDown = _press;
        if (_press) _settleFrames = 0;
        return;
    }
    auto* movement = dynamic_cast<ClampedGuideMovement*>(guide->GuideMovementStrategy.get());
    if (!movement) {
        // Flown by the level end or a zone without a model: keep still.
        Input::InjectSpace(false);
        return;
    }
    GuideMotionModel model(movement->Rule(), GuideBodyModel::FromBody(*body, PhysicsWorld::Get().Gravity()));
    Vec2 pos = body->Position();
    // Head along the level's easy line (up a shaft, left through a reversing stretch), and for the nearest
    // wisp ahead on it that is not yet gathered; the lower the light, the more the wisp matters.
    AutopilotGoal goal;
    const FlightLine* line = Engine::Get().FindObjectOfType<FlightLine>();
    float here = line ? line->Along(pos) : pos.x;
    if (line) {
        Vec2 ahead = line->PointAt(here + 4.0f) - pos;
        if (ahead.Length() > 0.5f) goal.heading = ahead.Normalized();
    }
    float light = guide->LightController ? guide->LightController->lightValue() : 1.0f;
    float bestDx = 1e9f;
    for (CollectableWisp* w : Engine::Get().FindObjectsOfType<CollectableWisp>()) {
        if (w->IsActivated() && !dynamic_cast<SpecialWisp*>(w)) continue;
        Vec2 wp = w->GetTransform().Position().XY();
        float dx = line ? line->Along(wp) - here : wp.x - pos.x;
        if (dx < -0.5f || dx > 22.0f) continue;
        // Special wisps only while the light allows a detour.
        if (dynamic_cast<SpecialWisp*>(w) && light < 0.35f) continue;
        if (dx < bestDx) {
            bestDx = dx;
            goal.target = wp;
        }
    }
    goal.targetWeight = goal.target ? std::clamp(0.35f + (1.0f - light) * 0.5f, 0.35f, 0.8f) : 0.0f;
    bool press = _planner.Decide(model, {pos, body->Velocity()}, Time::FixedDeltaTime(), goal, *_world);
    Hold(*guide, press);
}

void Autoplay::Hold(const GuideView& guide, bool press) {
    if (!AssistOptions::TapToToggle()) {
        Input::InjectSpace(press);
        return;
    }
    // With tap to toggle a press flips the climb: lift the finger after each tap, and tap only when the guide's
    // climb differs from the plan.
    if (_tapDown) {
        Input::InjectSpace(false);
        _tapDown = false;
    } else if (press != guide.ClimbToggledOn()) {
        Input::InjectSpace(true);
        _tapDown = true;
    }
}

void Autoplay::Progress() {
    if (_startTime < 0 || _endX <= _startX) return;
    if (_result.flightTime - _lastReport < 5.0) return;
    _lastReport = _result.flightTime;
    int share = static_cast<int>(100 * std::clamp((_bestX - _startX) / (_endX - _startX), 0.0f, 1.0f));
    Vec2 at{};
    if (GuideView* guide = Engine::Get().FindObjectOfType<GuideView>(); guide && guide->Body()) at = guide->Body()->Position();
    std::printf("autoplay %s: %3d%% of the level, %.0f s, at (%.1f, %.1f)\n", _options.level.c_str(), share,
                _result.flightTime, static_cast<double>(at.x), static_cast<double>(at.y));
    std::fflush(stdout);
}

std::string Autoplay::Summary() const {
    // Gathered wisps are the ones that joined the swarm: the level's total less those still waiting.
    char line[256];
    std::snprintf(line, sizeof line,
                  "[Autoplay] %s %s: %s time=%.1f s lowest-light=%.2f wisps=%d/%d special=%d/%d failures=%d length=%.0f near-misses=%d",
                  _options.level.c_str(), _options.difficulty.c_str(), _result.finished ? "finished" : "not finished",
                  _result.flightTime, _result.lowestLight, _result.wisps, _result.wispsInLevel, _result.specials,
                  _result.specialsInLevel, _result.failures, _result.levelLength, _result.nearMisses);
    return line;
}

} // namespace lw
