#pragma once
// Slime that catches the guide with a fixed joint whose break force melts away, so the guide always escapes in
// the end: with the default 5 the needed pull falls by 0.5 per second and reaches 0 after about 10 seconds.
// While it holds, a second contact is ignored; once the joint is gone the next contact catches again.
// A catch squelches and pulling free pops, each at most once per minRetriggerInterval and never over itself.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioId.h"
#include "game/audio/RetriggerGuard.h"

namespace lw {

class Sticky final : public Component {
    LW_COMPONENT(Sticky)
public:
    /// Break force of a new joint.
    float breakForce = 5;
    /// Plays while the guide is held.
    Ref<ParticleSystem> particles;
    AudioId collisionSound = AudioId::Slime;
    /// Clip played when the guide pulls free.
    std::string releaseSound = "audio/effects/SlimeRelease";
    float releaseVolume = 0.8f;
    /// The catch and release sounds never restart while they play, nor sooner than this after they started.
    float minRetriggerInterval = 1.0f;
    /// The joint made by the last catch.
    Ref<FixedJoint2D> joint;

    void Reflect(Reflector& r) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Routine Weaken();
    RetriggerGuard _guard;
    RetriggerGuard _releaseGuard;
};

} // namespace lw
