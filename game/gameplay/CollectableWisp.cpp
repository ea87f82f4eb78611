/*
 * Takes a wisp from waiting at its spot to being part of the swarm. Start launches a routine that
 * polls the distance to the guide and, once it is near, schedules the steering. GetModifiers
 * supplies the WaitForGuide modifier, whose notify callback lets the swarm prepare and whose
 * cleared callback carries out the collection and ends this component.
 */
#include "game/gameplay/CollectableWisp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/WaitForGuide.h"
#include "game/gameplay/WispParticles.h"

namespace lw {

LW_REGISTER_COMPONENT(CollectableWisp);

void CollectableWisp::Reflect(Reflector& r) {
    BaseWisp::Reflect(r);
    r.Field("id", id);
}

void CollectableWisp::Start() {
    SetLightStrength(VISUAL_LIGHT_STRENGTH);
    StartRoutine(DoDistanceActivationCheck());
}

Routine CollectableWisp::DoDistanceActivationCheck() {
    for (;;) {
        // The guide is looked up anew on each pass, so a wisp that starts before there is a guide
        // simply keeps polling.
        if (lw::GuideView* guide = Guide.Get()) {
            const float d = Vec3::Distance(guide->GetTransform().Position(), GetTransform().Position());
            if (d < ACTIVATION_DISTANCE) {
                Log::Info("[CollectableWisp::DoDistanceActivationCheck] Guide is in range, activating wisp with id={0}",
                          id);
                _activated = true;
                ExecuteDelayed(*this, DRONE_BEHAVIOUR_DELAY, [this] { AddDroneBehaviour(); });
                // Ending the routine here means activation happens once, even if the guide leaves
                // the range again.
                co_return;
            }
        }
        co_await WaitSeconds(ACTIVATION_CHECK_INTERVAL);
    }
}

void CollectableWisp::CollectWisp() {
    Log::Info("[CollectableWisp::CollectWisp] Collected wisp with id={0}", id);
    ExecuteDelayed(*this, DRONE_BEHAVIOUR_DELAY, [this] { AddDroneBehaviour(); });
}

WispStearingBehaviour::ModifierList CollectableWisp::GetModifiers(WispStearingBehaviour& steering) {
    lw::GuideView* guide = Guide.Get();
    // Without a guide there is nothing to wait for, so the list stays empty.
    if (!guide) return {};
    return {MakePooledShared<WaitForGuide>(guide->GetObject(), steering)};
}

void CollectableWisp::HandleModifierNotify(IPhysicModifier& modifier) {
    if (!dynamic_cast<WaitForGuide*>(&modifier)) return;
    if (lw::SwarmView* swarm = SwarmView.Get()) swarm->PrepareCollectWisp(*this);
}

void CollectableWisp::HandleModifierCleared(IPhysicModifier& modifier) {
    if (!dynamic_cast<WaitForGuide*>(&modifier)) return;
    // Once destruction is pending, a further cleared callback must not collect the wisp a second
    // time.
    if (IsPendingDestroy()) return;
    if (auto* particles = GetObject().GetComponent<lw::WispParticles>())
        if (Object* burst = particles->OnCollectParticleSystem.Get()) burst->SetActive(true);
    if (lw::SwarmView* swarm = SwarmView.Get()) swarm->CollectWisp(*this);
    if (lw::GuideView* guide = Guide.Get())
        if (guide->CollectParticles) guide->CollectParticles->Play();
    // Destruction comes last because the swarm is handed this component above; only the component
    // is passed, not its object.
    Engine::Get().Destroy(*this);
}

} // namespace lw
