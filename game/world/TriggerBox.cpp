/*
 * Forwards creation and trigger entry to the onAwake and onTrigger events, without looking at
 * which collider came in.
 */
#include "game/world/TriggerBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(TriggerBox);

void TriggerBox::Reflect(Reflector& r) {
    r.Field("connectedObjects", connectedObjects);
    r.Field("color", color);
}

void TriggerBox::Awake() {
    onAwake.Raise();
}

void TriggerBox::OnTriggerEnter2D(Collider2D&) {
    onTrigger.Raise();
}

} // namespace lw
