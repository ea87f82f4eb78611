/*
 * Connects a wisp to its scene and its steering. Awake fills the references that are still empty,
 * and AddDroneBehaviour then configures the steering component and listens to its modifier events.
 * Those events arrive at virtual handlers that do nothing here, so a derived kind overrides them
 * together with GetModifiers.
 */
#include "game/gameplay/BaseWisp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "game/gameplay/GameplayVisuals.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelSettings.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/WispParticles.h"

namespace lw {

LW_REGISTER_COMPONENT(BaseWisp);

void BaseWisp::Reflect(Reflector& r) {
    r.Field("Guide", Guide);
    r.Field("SwarmView", SwarmView);
    r.Field("LevelSettings", LevelSettings);
    r.Field("AttractionAggressivity", AttractionAggressivity);
    r.Field("AttractionRadius", AttractionRadius);
    r.Field("LightRecharge", LightRecharge);
    r.Field("superCharge", superCharge);
    r.Field("superChargeLimit", superChargeLimit);
    r.Field("LightRenderer", LightRenderer);
    r.Field("WispParticles", WispParticles);
}

void BaseWisp::Awake() {
    Engine& e = Engine::Get();
    // Only empty references are searched for; one that is already set is kept.
    if (!Guide) Guide = e.FindObjectOfType<lw::GuideView>();
    if (!SwarmView) SwarmView = e.FindObjectOfType<lw::SwarmView>();
    if (!LevelSettings) LevelSettings = e.FindObjectOfType<lw::LevelSettings>();
    if (!LightRenderer) LightRenderer = GameplayVisuals::FindLightRenderer(GetObject());
    if (!WispParticles) WispParticles = GetObject().GetComponentInChildren<lw::WispParticles>(true);
}

// The subscribed handlers capture this, so they must be removed before the wisp goes away.
void BaseWisp::OnDestroy() { Unsubscribe(); }

void BaseWisp::Unsubscribe() {
    // The steering component may already be gone; then only the handles are reset. Resetting them
    // makes a repeated call harmless to the bookkeeping.
    if (WispStearingBehaviour* s = _steering.Get()) {
        s->onModifierCleared.Unsubscribe(_clearedHandle);
        s->onModifierNotify.Unsubscribe(_notifyHandle);
    }
    _clearedHandle = _notifyHandle = 0;
}

void BaseWisp::AddDroneBehaviour() {
    auto* steering = GetObject().GetComponent<WispStearingBehaviour>();
    if (!steering) steering = &GetObject().AddComponent<WispStearingBehaviour>();
    // The values are copied, so later changes to the wisp's fields reach the steering only through
    // another call. They are set before GetModifiers runs, so an override can read them from the
    // steering.
    steering->attractionAggressivity = AttractionAggressivity;
    steering->attractionRadius = AttractionRadius;
    steering->SetModifiers(GetModifiers(*steering));
    // A second call replaces the list; the handlers stay subscribed once.
    Unsubscribe();
    // Replaced only after Unsubscribe, which needs the old reference to find the component the
    // handles belong to.
    _steering = steering;
    _clearedHandle = steering->onModifierCleared.Subscribe([this](IPhysicModifier& m) { HandleModifierCleared(m); });
    _notifyHandle = steering->onModifierNotify.Subscribe([this](IPhysicModifier& m) { HandleModifierNotify(m); });
}

void BaseWisp::SetLightStrength(float value) {
    // Remembered even if no light renderer was found.
    _lightStrength = value;
    GameplayVisuals::SetLightStrength(LightRenderer.Get(), value);
}

void BaseWisp::HandleModifierCleared(IPhysicModifier&) {}
void BaseWisp::HandleModifierNotify(IPhysicModifier&) {}

WispStearingBehaviour::ModifierList BaseWisp::GetModifiers(WispStearingBehaviour&) { return {}; }

} // namespace lw
