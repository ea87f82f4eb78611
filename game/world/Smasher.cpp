/*
 * Builds one looping tween sequence in Awake and starts it after initialDelay. Its callbacks fire
 * the impact sound and dust when the drop ends and stop the dust just before the next drop.
 * PredictLocalY does not read the tween; it recomputes the same cycle from the game time. The
 * stage order, durations and easing must therefore stay equal in both places.
 */
#include "game/world/Smasher.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/audio/ManagedAudioSource.h"

namespace lw {

LW_REGISTER_COMPONENT(Smasher);

void Smasher::Reflect(Reflector& r) {
    r.Field("upYPosition", upYPosition);
    r.Field("smashDuration", smashDuration);
    r.Field("liftDuration", liftDuration);
    r.Field("waitUp", waitUp);
    r.Field("waitDown", waitDown);
    r.Field("initialDelay", initialDelay);
    r.Field("audioSource", audioSource);
    r.Field("smashParticles", smashParticles);
    r.Field("container", container);
}

void Smasher::Awake() {
    Object* moving = container.Get();
    if (!moving) return;
    Transform& t = moving->GetTransform();
    // Must be read before the drop is built, because building it moves the block away from its
    // lowered position.
    _downY = t.LocalPosition().y;
    _firstDropAt = Time::GameTime() + initialDelay;
    // The drop is a from-tween: building it lifts the block to upYPosition at once, and it falls back to where
    // the scene placed it. The lift ends at upYPosition too, so restarting each cycle never jumps.
    TweenHandle drop = Tweens::LocalMoveY(t, upYPosition, smashDuration).From().SetEase(Ease::InOutCubic);
    TweenHandle lift = Tweens::LocalMoveY(t, upYPosition, liftDuration).SetEase(Ease::InOutCubic);
    _sequence = Tweens::Sequence()
                    .Append(drop)
                    .AppendCallback([this] { OnImpact(); })
                    .AppendInterval(waitDown)
                    .Append(lift)
                    .AppendInterval(waitUp)
                    .AppendCallback([this] { StopParticles(); })
                    .SetLoops(-1, LoopType::Restart)
                    .SetLink(*this);
    // Held until the delay has passed; by then the block already stands raised.
    _sequence.Pause();
    TweenHandle sequence = _sequence;
    ExecuteDelayed(*this, initialDelay, [sequence]() mutable { sequence.Play(); });
}

float Smasher::PredictLocalY(float secondsAhead) const {
    // Negative until the first drop begins, when the block is still waiting at the top.
    double at = Time::GameTime() + secondsAhead - _firstDropAt;
    if (!container || at < 0) return upYPosition;
    const double cycle = smashDuration + waitDown + liftDuration + waitUp;
    // With all durations zero there is no cycle, and fmod by zero would give NaN.
    if (cycle <= 0) return upYPosition;
    // Each stage's length is subtracted in turn. With a drop of 0.5, waitDown 1, lift 2 and waitUp
    // 1 the cycle is 4.5; 11 seconds in, the phase is 2, which leaves 0.5 after the first two
    // stages, a quarter of the way through the lift.
    float phase = static_cast<float>(std::fmod(at, cycle));
    auto between = [&](float from, float to, float t) { return from + (to - from) * Eases::Evaluate(Ease::InOutCubic, t); };
    // A stage of zero length fails its comparison, so the division by its duration is never
    // reached.
    if (phase < smashDuration) return between(upYPosition, _downY, phase / smashDuration);
    phase -= smashDuration;
    if (phase < waitDown) return _downY;
    phase -= waitDown;
    if (phase < liftDuration) return between(_downY, upYPosition, phase / liftDuration);
    return upYPosition;
}

// Sound and dust are independent, and either may be missing.
void Smasher::OnImpact() {
    if (ManagedAudioSource* source = audioSource.Get()) source->Play(0);
    if (ParticleSystem* particles = smashParticles.Get()) particles->Play();
}

void Smasher::StopParticles() {
    if (ParticleSystem* particles = smashParticles.Get()) particles->Stop(true, true);
}

} // namespace lw
