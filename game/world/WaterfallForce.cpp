/*
 * Slows bodies at both edges of the zone and swaps the guide's movement strategy while it is
 * inside. Entry stores the current strategy in previousMovement, and exit puts that one back.
 * Colliders without a rigidbody are ignored.
 */
#include "game/world/WaterfallForce.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/StrongWaterfallMovement.h"
#include "game/gameplay/WaterfallMovement.h"

namespace lw {

LW_REGISTER_COMPONENT(WaterfallForce);

// Factor of speed kept at each crossing: 10 becomes 2 on entry, and a body leaving at 2 goes on at
// 0.4.
static constexpr float WATERFALL_EDGE_DAMPING = 0.2f;

void WaterfallForce::Reflect(Reflector& r) {
    r.Field("strongWaterfall", strongWaterfall);
}

void WaterfallForce::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    body->SetVelocity(body->Velocity() * WATERFALL_EDGE_DAMPING);
    GuideView* guide = other.GetObject().GetComponent<GuideView>();
    if (!guide) return;
    // Must be saved before the assignment below replaces it. Each entry creates a new strategy
    // object, so nothing carries over from an earlier visit.
    previousMovement = guide->GuideMovementStrategy;
    if (strongWaterfall)
        guide->GuideMovementStrategy = std::make_shared<StrongWaterfallMovement>();
    else
        guide->GuideMovementStrategy = std::make_shared<WaterfallMovement>();
}

void WaterfallForce::OnTriggerExit2D(Collider2D& other) {
    Rigidbody2D* body = other.AttachedRigidbody();
    if (!body) return;
    body->SetVelocity(body->Velocity() * WATERFALL_EDGE_DAMPING);
    GuideView* guide = other.GetObject().GetComponent<GuideView>();
    if (!guide) return;
    guide->GuideMovementStrategy = previousMovement;
}

} // namespace lw
