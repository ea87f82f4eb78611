/*
 * Passes physics contacts on to scene events. Each callback builds a TriggerFilter from the
 * component's current settings, asks it about the other collider, and invokes the matching event
 * only if it passes. Enter and exit each hand the filter their own flag, kept in the component
 * between calls.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collision2D.h"
#include "game/behaviours/CollisionEventRelay.h"
#include "game/behaviours/TriggerEventRelay.h"
#include "game/behaviours/TriggerFilter.h"

namespace lw {

LW_REGISTER_COMPONENT(TriggerEventRelay);
LW_REGISTER_COMPONENT(CollisionEventRelay);

void TriggerEventRelay::Reflect(Reflector& r) {
    r.Field("onTriggerEnter", onTriggerEnter);
    r.Field("onTriggerExit", onTriggerExit);
    r.Field("triggerOnlyGuide", triggerOnlyGuide);
    r.Field("ignoreGuideAndWisps", ignoreGuideAndWisps);
    r.Field("triggerOnlyOnce", triggerOnlyOnce);
}

void TriggerEventRelay::OnTriggerEnter2D(Collider2D& other) {
    if (TriggerFilter{triggerOnlyGuide, ignoreGuideAndWisps, triggerOnlyOnce}.Passes(other, _hasTriggeredEnter))
        onTriggerEnter.Invoke();
}

// Uses the exit flag, not the enter one, so an earlier enter does not use up the exit when
// triggerOnlyOnce is set.
void TriggerEventRelay::OnTriggerExit2D(Collider2D& other) {
    if (TriggerFilter{triggerOnlyGuide, ignoreGuideAndWisps, triggerOnlyOnce}.Passes(other, _hasTriggeredExit))
        onTriggerExit.Invoke();
}

void CollisionEventRelay::Reflect(Reflector& r) {
    r.Field("onCollisionEnter", onCollisionEnter);
    r.Field("onCollisionExit", onCollisionExit);
    r.Field("triggerOnlyGuide", triggerOnlyGuide);
    r.Field("ignoreGuideAndWisps", ignoreGuideAndWisps);
    r.Field("triggerOnlyOnce", triggerOnlyOnce);
}

void CollisionEventRelay::OnCollisionEnter2D(const Collision2D& collision) {
    // The filter takes a reference, so a collision without a collider has to be dropped before the
    // pointer is followed.
    if (!collision.collider) return;
    if (TriggerFilter{triggerOnlyGuide, ignoreGuideAndWisps, triggerOnlyOnce}.Passes(*collision.collider,
                                                                                     _hasTriggeredEnter))
        onCollisionEnter.Invoke();
}

void CollisionEventRelay::OnTriggerExit2D(Collider2D& other) {
    if (TriggerFilter{triggerOnlyGuide, ignoreGuideAndWisps, triggerOnlyOnce}.Passes(other, _hasTriggeredExit))
        onCollisionExit.Invoke();
}

} // namespace lw
