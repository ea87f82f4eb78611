#pragma once
// A heavy block that drops, waits, lifts and waits, for ever. The moving part (container) is placed in the
// scene at its lowered, impact position; the block stands raised at upYPosition until its first drop.
// Whatever lies under it is pushed away by the physics response to the moving colliders.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"
#include "game/audio/ManagedAudioSource.h"

namespace lw {

class Smasher final : public Component {
    LW_COMPONENT(Smasher)
public:
    /// Local Y of the raised position of container.
    float upYPosition = 0;
    float smashDuration = 0;
    float liftDuration = 0;
    float waitUp = 0;
    float waitDown = 0;
    /// Seconds before the first cycle.
    float initialDelay = 0;
    /// Plays the impact sound.
    Ref<ManagedAudioSource> audioSource;
    /// The impact dust.
    Ref<ParticleSystem> smashParticles;
    /// The moving part with its colliders.
    Ref<Object> container;

    void Reflect(Reflector& r) override;
    void Awake() override;

    /// The endless drop-and-lift sequence (inactive when there is no container).
    TweenHandle Sequence() const { return _sequence; }
    /// Where the container's local y will be secondsAhead from now, from the cycle's known timing (the
    /// autopilot plans its way through with it).
    float PredictLocalY(float secondsAhead) const;

private:
    void OnImpact();
    void StopParticles();

    TweenHandle _sequence;
    /// Scaled game time at which the first drop begins; the lowered local y.
    double _firstDropAt = 0;
    float _downY = 0;
};

} // namespace lw
