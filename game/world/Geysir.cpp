/*
 * Configures the particle system in Start and, with useTrigger, lets the events of two trigger
 * boxes play and stop it. The subscription handles are kept so that OnDestroy can detach from both
 * boxes.
 */
#include "game/world/Geysir.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/TriggerBox.h"

namespace lw {

LW_REGISTER_COMPONENT(Geysir);

void Geysir::Reflect(Reflector& r) {
    r.Field("useTrigger", useTrigger);
    r.Field("emitInIntervals", emitInIntervals);
    r.Field("particles", particles);
    r.Field("triggerOn", triggerOn);
    r.Field("triggerOff", triggerOff);
}

void Geysir::Start() {
    if (useTrigger) {
        if (ParticleSystem* p = particles.Get()) p->Stop(true, true);
        // The callbacks hold a weak pointer, so an event arriving after this component is gone
        // finds null and does nothing.
        WeakPtr<Geysir> self = WeakAs<Geysir>();
        if (TriggerBox* on = triggerOn.Get())
            _onHandle = on->onTrigger.Subscribe([self] {
                if (auto* me = self.Get())
                    if (ParticleSystem* p = me->particles.Get()) p->Play();
            });
        if (TriggerBox* off = triggerOff.Get())
            _offHandle = off->onTrigger.Subscribe([self] {
                if (auto* me = self.Get())
                    if (ParticleSystem* p = me->particles.Get()) p->Stop(true, false);
            });
    }
    // Applies with or without useTrigger. The bursts are cleared because they would otherwise
    // still fire on top of the steady rate.
    if (!emitInIntervals)
        if (ParticleSystem* p = particles.Get()) {
            p->rateOverTime = 30;
            p->bursts.clear();
        }
}

void Geysir::OnDestroy() {
    // The boxes are resolved again here because either may be unset or already gone.
    if (TriggerBox* on = triggerOn.Get()) on->onTrigger.Unsubscribe(_onHandle);
    if (TriggerBox* off = triggerOff.Get()) off->onTrigger.Unsubscribe(_offHandle);
}

} // namespace lw
