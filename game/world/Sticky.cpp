/*
 * Holds the guide with a FixedJoint2D on contact and lets it go by lowering the joint's break
 * force step by step. OnCollisionEnter2D builds the joint, plays the catch effects and starts
 * Weaken, which runs until the joint is gone, broken or out of force and then plays the release
 * effects. The two sounds have separate guards, so a recent catch does not silence the release.
 */
#include "game/world/Sticky.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/gameplay/GuideView.h"

namespace lw {

LW_REGISTER_COMPONENT(Sticky);

void Sticky::Reflect(Reflector& r) {
    r.Field("breakForce", breakForce);
    r.Field("particles", particles);
    r.Field("collisionSound", collisionSound);
    r.Field("releaseSound", releaseSound);
    r.Field("releaseVolume", releaseVolume);
    r.Field("minRetriggerInterval", minRetriggerInterval);
}

void Sticky::OnCollisionEnter2D(const Collision2D& collision) {
    Object& other = collision.GetObject();
    if (!other.GetComponent<GuideView>()) return;
    // A second joint would also start a second Weaken routine, so an existing one ends the contact
    // here.
    if (GetComponent<FixedJoint2D>()) return;
    Rigidbody2D* guideBody = collision.rigidbody;
    if (!guideBody) return;
    if (ParticleSystem* p = particles.Get()) p->Play();
    FixedJoint2D& j = GetObject().AddComponent<FixedJoint2D>();
    j.connectedBody = guideBody;
    // The anchor is set by hand to where the guide is now, so the slime holds it where it touched instead of
    // pulling it onto the slime's origin.
    const Vec3 local = GetTransform().InverseTransformPoint(other.GetTransform().Position());
    j.anchor = {local.x, local.y};
    j.connectedAnchor = {0, 0};
    j.autoConfigureConnectedAnchor = false;
    j.breakForce = breakForce;
    j.breakTorque = 0;
    joint = &j;
    if (_guard.Ready())
        _guard.Started(AudioShared<AudioService>().PlayEffectTimed(collisionSound), minRetriggerInterval);
    StartRoutine(Weaken());
}

// The joint is looked up afresh on each pass because it can vanish during a wait. A breakForce of
// 1 takes about 20 passes of 0.1 seconds, so roughly 2 seconds.
Routine Sticky::Weaken() {
    while (true) {
        FixedJoint2D* j = joint.Get();
        if (!j || j->IsBroken() || j->breakForce <= 0) break;
        j->breakForce -= 0.05f;
        co_await WaitSeconds(0.1f);
    }
    if (_releaseGuard.Ready())
        _releaseGuard.Started(AudioShared<AudioService>().PlayClip(releaseSound, releaseVolume), minRetriggerInterval);
    // Emission stops; the live particles run out on their own.
    if (ParticleSystem* p = particles.Get()) p->Stop(true, false);
}

} // namespace lw
