/*
 * Detects the guide at the level's end and takes over its flight. The trigger handler stores the
 * guide before it calls onTrigger, because StopLevel, called back from there, works on that stored
 * guide. StopLevel then swaps the movement kind and starts two timers, one for the cheer and one
 * for the callback. Guide and swarm are held weakly, so either may disappear first.
 */
#include "game/gameplay/LevelEndView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/gameplay/AutoFlyToFinish.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/world/CameraController.h"
#include "game/world/LightController.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelEndView);

void LevelEndView::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("reachedSound", reachedSound);
    r.Field("reachedVolume", reachedVolume);
    r.Field("cheerSound", cheerSound);
}

void LevelEndView::Awake() {
    View::Awake();
    if (auto* swarm = Engine::Get().FindObjectOfType<SwarmView>()) _swarmView = swarm->WeakAs<SwarmView>();
}

void LevelEndView::OnTriggerEnter2D(Collider2D& other) {
    auto* guide = other.GetObject().GetComponent<GuideView>();
    // A body without a GuideView leaves this empty, and then neither the sound nor onTrigger
    // follows.
    _guide = guide ? guide->WeakAs<GuideView>() : WeakPtr<GuideView>{};
    SwapWispLayer();
    if (_guide && !_reached) {
        // Keeps the arrival sound to the guide's first entry.
        _reached = true;
        AudioShared<AudioService>().PlayClip(reachedSound, reachedVolume);
    }
    if (onTrigger && _guide) onTrigger();
}

void LevelEndView::SwapWispLayer() {
    // Looks again if Awake found no swarm or the one it found has since been destroyed.
    if (!_swarmView)
        if (auto* found = Engine::Get().FindObjectOfType<SwarmView>()) _swarmView = found->WeakAs<SwarmView>();
    SwarmView* swarm = _swarmView.Get();
    if (!swarm) return;
    for (const auto& wisp : swarm->wisps)
        if (auto* w = wisp ? wisp->GetComponent<SwarmWisp>() : nullptr) w->SetCenterLayer(0);
}

void LevelEndView::StopLevel(std::function<void()> onLevelStopped) {
    GuideView* guide = _guide.Get();
    if (!guide) return;
    Rigidbody2D* body = guide->Body();
    // Read before the body is stopped below, since the flight is built from the speed the guide
    // arrived with.
    const Vec2 velocity = body ? body->Velocity() : Vec2{};
    const Vec3 from = guide->GetTransform().Position();
    // Without a target the flight ends where it begins, and the callback still comes after the
    // full duration.
    const Vec3 to = target ? target->GetTransform().Position() : from;
    auto flight = std::make_shared<AutoFlyToFinish>(to, from, velocity, FLIGHT_DURATION);
    // Out of the physics engine's hands: the flight places the guide's object directly.
    if (body) {
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0});
    }
    guide->GuideMovementStrategy = std::move(flight);
    // The camera stays where it is and the light no longer drains, so the level cannot fail from here on.
    if (auto* camera = Engine::Get().FindObjectOfType<CameraController>()) camera->SetEnabled(false);
    if (auto* light = Engine::Get().FindObjectOfType<LightController>()) light->deductLight = false;
    // The cheer rings while the guide flies home, so it ends before the level is left (which cuts one-shots).
    ExecuteDelayed(*this, CHEER_DELAY, [this] { AudioShared<AudioService>().PlayEffect(cheerSound); });
    // Timed by the same constant as the flight, not by a signal from it, so the two must stay
    // equal. The cheer starts at 0.5 seconds and this runs at 3.
    ExecuteDelayed(*this, FLIGHT_DURATION, [done = std::move(onLevelStopped)] {
        if (done) done();
    });
}

} // namespace lw
