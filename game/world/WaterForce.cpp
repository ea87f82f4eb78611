/*
 * Slows bodies as they cross the water's edge and swaps the guide's movement strategy while it is
 * inside. Entry saves the current strategy in previousMovement and installs a WaterMovement with
 * this water's flow; exit puts the saved one back, so it relies on an entry having come first.
 */
#include "game/world/WaterForce.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/WaterMovement.h"

namespace lw {

LW_REGISTER_COMPONENT(WaterForce);

static constexpr float WATER_EDGE_DAMPING = 0.8f;

void WaterForce::Reflect(Reflector& r) {
    r.Field("flow", flow);
}

void WaterForce::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    // The damping applies in both directions: a speed of 10 drops to 8 on entry, and if unchanged
    // inside, to 6.4 on exit.
    body->SetVelocity(body->Velocity() * WATER_EDGE_DAMPING);
    GuideView* guide = other.GetObject().GetComponent<GuideView>();
    if (!guide) return;
    Log::Info("[WaterForce] Activating");
    previousMovement = guide->GuideMovementStrategy;
    // Any strategy other than a ForwardMovement, including none at all, is taken as backward.
    const bool forward = dynamic_cast<ForwardMovement*>(previousMovement.get()) != nullptr;
    guide->GuideMovementStrategy = std::make_shared<WaterMovement>(
        forward ? WaterMovement::Direction::Forward : WaterMovement::Direction::Backward, flow);
}

void WaterForce::OnTriggerExit2D(Collider2D& other) {
    Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    body->SetVelocity(body->Velocity() * WATER_EDGE_DAMPING);
    GuideView* guide = other.GetObject().GetComponent<GuideView>();
    if (!guide) return;
    Log::Info("[WaterForce] Deactivating");
    guide->GuideMovementStrategy = previousMovement;
}

} // namespace lw
