#include "game/gameplay/LevelEndView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/AutoFlyToFinish.h"
#include "game/world/CameraController.h"
#include "game/world/LightController.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelEndView);

LevelEndView::LinkHooks& LevelEndView::Links() {
    static LinkHooks hooks;
    return hooks;
}

void LevelEndView::Reflect(Reflector& r) { r.Field("target", target); }

void LevelEndView::OnTriggerEnter2D(Collider2D& other) {
    Object& o = other.GetObject();
    _guide = o.CompareTag("Guide") ? o.Weak() : WeakPtr<Object>{};
    SwapWispLayer();
    if (onTrigger && _guide) onTrigger();
}

void LevelEndView::SwapWispLayer() {
    if (Links().setSwarmWispCenterLayer) Links().setSwarmWispCenterLayer(0);
}

void LevelEndView::StopLevel(std::function<void()> onLevelStopped) {
    Object* guide = _guide.Get();
    if (!guide) return;
    auto* body = guide->GetComponent<Rigidbody2D>();
    const Vec2 velocity = body ? body->Velocity() : Vec2{};
    const Vec3 from = guide->GetTransform().Position();
    const Vec3 to = target ? target->GetTransform().Position() : from;
    auto flight = std::make_shared<AutoFlyToFinish>(to, from, velocity, FLIGHT_DURATION);
    // Out of the physics engine's hands: the flight places the guide's object directly.
    if (body) {
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0});
    }
    if (Links().setGuideMovement) Links().setGuideMovement(*guide, std::move(flight));
    // The camera stays where it is and the light no longer drains, so the level cannot fail from here on.
    if (auto* camera = Engine::Get().FindObjectOfType<CameraController>()) camera->SetEnabled(false);
    if (auto* light = Engine::Get().FindObjectOfType<LightController>()) light->deductLight = false;
    ExecuteDelayed(*this, FLIGHT_DURATION, [done = std::move(onLevelStopped)] {
        if (done) done();
    });
}

} // namespace lw
