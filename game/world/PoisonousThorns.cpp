/*
 * Makes the guide lose light when it collides with the thorns, with a flicker, a sound and a
 * pooled hit effect. acceptTrigger gates the whole reaction: a hit closes it and a delayed call
 * reopens it. The effect has its own timer, so it can outlast that pause and several effects may
 * be out at once.
 */
#include "game/world/PoisonousThorns.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/behaviours/TemplateInstancePool.h"
#include "game/gameplay/GuideView.h"
#include "game/world/LightController.h"

namespace lw {

LW_REGISTER_COMPONENT(PoisonousThorns);

void PoisonousThorns::Reflect(Reflector& r) {
    r.Field("minTimeBetweenTrigger", minTimeBetweenTrigger);
    r.Field("lightLoss", lightLoss);
    r.Field("hitEffectPool", hitEffectPool);
    r.Field("hitSounds", hitSounds);
    r.Field("hitVolume", hitVolume);
}

void PoisonousThorns::Start() {
    acceptTrigger = true;
}

void PoisonousThorns::OnCollisionEnter2D(const Collision2D& collision) {
    if (!acceptTrigger) return;
    Object& other = collision.GetObject();
    GuideView* guide = other.GetComponent<GuideView>();
    if (!guide) return;
    // The gate closes only after the guide check, so other objects touching the thorns do not use
    // up the pause.
    acceptTrigger = false;
    // This only lowers the reserve; if it reaches 0, LightController::Update raises the event
    // while draining.
    if (LightController* light = guide->LightController.Get()) light->RemoveLightValue(lightLoss);
    guide->Flicker(FLICKER_DURATION);
    // A touch is taken at most every minTimeBetweenTrigger seconds, and so is its sound.
    if (!hitSounds.empty())
        AudioShared<AudioService>().PlayClip(
            hitSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(hitSounds.size())))], hitVolume);
    ShowHitEffect(other);
    ExecuteDelayed(*this, minTimeBetweenTrigger, [this] { acceptTrigger = true; });
}

void PoisonousThorns::ShowHitEffect(Object& at) {
    TemplateInstancePool* pool = hitEffectPool.Get();
    if (!pool) return;
    Object* effect = pool->Get();
    if (!effect) return;
    // The effect is moved before it is activated, so it does not appear at the place of its
    // previous use.
    effect->GetTransform().SetPosition(at.GetTransform().Position());
    effect->SetActive(true);
    ParticleSystem* particles = effect->GetComponentInChildren<ParticleSystem>();
    if (particles) particles->Play();
    // The extra second leaves time for the last particles to fade: a duration of 2 returns the
    // effect after 3 seconds, and one without particles after 1.
    const float lifetime = (particles ? particles->duration : 0.0f) + 1.0f;
    // The effect or its pool may be destroyed before the delay ends, so the callback holds
    // references it can check instead of raw pointers.
    WeakPtr<Object> weakEffect = effect->Weak();
    Ref<TemplateInstancePool> poolRef = hitEffectPool;
    ExecuteDelayed(*this, lifetime, [weakEffect, poolRef] {
        Object* e = weakEffect.Get();
        if (!e) return;
        // Particles are stopped before the return, so the next user of this instance does not
        // inherit a running effect.
        if (auto* p = e->GetComponentInChildren<ParticleSystem>()) p->Stop(true, true);
        if (TemplateInstancePool* pool = poolRef.Get()) pool->Return(*e);
    });
}

} // namespace lw
