/*
 * Passes pointer presses and releases on an object to subscribers as events, and warns on waking
 * if the object has no 2D collider.
 */
#include "game/gameplay/TouchTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace lw {

LW_REGISTER_COMPONENT(TouchTrigger);

void TouchTrigger::Awake() {
    _collider = GetObject().GetComponent<Collider2D>();
    if (!_collider) Log::Warning("[TouchTrigger] Collider2D missing on object {0}", GetObject().Name());
}

void TouchTrigger::OnPointerDown(const PointerEventData&) {
    // Subscribers of onTouched run before those of onTouchEvent, on the same press.
    onTouched.Raise();
    onTouchEvent.Raise();
}

void TouchTrigger::OnPointerUp(const PointerEventData&) {
    onTouchReleasedEvent.Raise();
}

} // namespace lw
