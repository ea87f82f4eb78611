/*
 * Hides target on enable and starts a routine that shows it after a random delay; disabling hides
 * it again and cancels the wait.
 */
#include "game/ui/DelayedSwitchOn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(DelayedSwitchOn);

void DelayedSwitchOn::Reflect(Reflector& r) {
    r.Field("durationMin", durationMin);
    r.Field("durationMax", durationMax);
    r.Field("target", target);
}

void DelayedSwitchOn::OnEnable() {
    if (target) target->SetActive(false);
    _wait = StartRoutine(SwitchOn(Random::Range(durationMin, durationMax)));
}

void DelayedSwitchOn::OnDisable() {
    if (target) target->SetActive(false);
    if (_wait) StopRoutine(_wait);
    _wait = 0;
}

Routine DelayedSwitchOn::SwitchOn(float delay) {
    co_await WaitSeconds(delay);
    // The wait is over, so the id is cleared first and a later OnDisable does not try to stop it.
    _wait = 0;
    if (target) target->SetActive(true);
}

} // namespace lw
