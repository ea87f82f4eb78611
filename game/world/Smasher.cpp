#include "game/world/Smasher.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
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
    _sequence.Pause();
    TweenHandle sequence = _sequence;
    ExecuteDelayed(*this, initialDelay, [sequence]() mutable { sequence.Play(); });
}

void Smasher::OnImpact() {
    if (ManagedAudioSource* source = audioSource.Get()) source->Play(0);
    if (ParticleSystem* particles = smashParticles.Get()) particles->Play();
}

void Smasher::StopParticles() {
    if (ParticleSystem* particles = smashParticles.Get()) particles->Stop(true, true);
}

} // namespace lw
