/*
 * Makes the connected bodies kinematic in Awake and turns that off when something enters the
 * trigger, playing the sound if at least one body was released.
 */
#include "game/world/FallingTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(FallingTrigger);

void FallingTrigger::Reflect(Reflector& r) {
    r.Field("connectedObjects", connectedObjects);
    r.Field("fallSound", fallSound);
    r.Field("fallVolume", fallVolume);
}

void FallingTrigger::Awake() {
    for (auto& ref : connectedObjects)
        if (Rigidbody2D* body = ref.Get()) body->SetIsKinematic(true);
}

void FallingTrigger::OnTriggerEnter2D(Collider2D&) {
    // Stays false when no connected body is still kinematic, so entering again after the fall does
    // not repeat the sound.
    bool released = false;
    for (auto& ref : connectedObjects)
        if (Rigidbody2D* body = ref.Get(); body && body->IsKinematic()) {
            body->SetIsKinematic(false);
            released = true;
        }
    if (released) AudioShared<AudioService>().PlayClip(fallSound, fallVolume);
}

} // namespace lw
