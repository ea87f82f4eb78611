/*
 * Turns a physics contact into an event carrying the spot's id and passes animation requests on to
 * the flower; with no flower set, those requests do nothing while the event still goes out.
 */
#include "game/gameplay/RespawnSpotView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/RespawnFlowerController.h"

namespace lw {

LW_REGISTER_COMPONENT(RespawnSpotView);

void RespawnSpotView::Reflect(Reflector& r) {
    r.Field("respawnFlower", respawnFlower);
    r.Field("id", id);
}

// Raised on every entry of an object with a GuideView; repeats are not filtered here, so
// subscribers decide what a second entry means.
void RespawnSpotView::OnTriggerEnter2D(Collider2D& other) {
    // Wisps and falling bodies pass through unnoticed.
    if (other.GetObject().GetComponent<GuideView>()) onPlayerEnteredTrigger.Raise(id);
}

void RespawnSpotView::SetRespawnSpotActive() {
    if (auto* flower = respawnFlower.Get()) flower->Activate();
}

void RespawnSpotView::PlayRespawnAnimation() {
    if (auto* flower = respawnFlower.Get()) flower->Respawn();
}

void RespawnSpotView::PlayDissolveAnimation() {
    if (auto* flower = respawnFlower.Get()) flower->Dissolve();
}

} // namespace lw
