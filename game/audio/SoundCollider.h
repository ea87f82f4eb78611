#pragma once
// SoundCollider: plays a sound id when a collision of its object begins, optionally only the first time. It
// does not restart the sound while it still plays, nor within minRetriggerInterval seconds.

#include "engine/core/Component.h"
#include "game/audio/AudioId.h"
#include "game/audio/RetriggerGuard.h"

namespace lw {

class SoundCollider final : public Component {
    LW_COMPONENT(SoundCollider)
public:
    AudioId audioId = AudioId::None;
    bool playOnce = false;
    float minRetriggerInterval = 0.25f;

    void Reflect(Reflector& r) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    /// What a beginning collision does (public so code without a physics contact can trigger it).
    void CollisionBegan();
    bool SoundPlayed() const { return _soundPlayed; }

private:
    bool _soundPlayed = false;
    RetriggerGuard _guard;
};

} // namespace lw
