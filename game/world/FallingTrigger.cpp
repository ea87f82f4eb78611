#include "game/world/FallingTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

LW_REGISTER_COMPONENT(FallingTrigger);

void FallingTrigger::Reflect(Reflector& r) {
    r.Field("connectedObjects", connectedObjects);
}

void FallingTrigger::Awake() {
    for (auto& ref : connectedObjects)
        if (Rigidbody2D* body = ref.Get()) body->SetIsKinematic(true);
}

void FallingTrigger::OnTriggerEnter2D(Collider2D&) {
    for (auto& ref : connectedObjects)
        if (Rigidbody2D* body = ref.Get()) body->SetIsKinematic(false);
}

} // namespace lw
