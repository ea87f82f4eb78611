#pragma once
// SoundTrigger: plays a sound id (or, without one, a clip by its resource path) whenever a collider enters its
// trigger. It does not restart the sound while it still plays, nor within minRetriggerInterval seconds, so a
// swarm flying through gives one sound.

#include <string>

#include "engine/core/Component.h"
#include "game/audio/AudioId.h"
#include "game/audio/RetriggerGuard.h"

namespace lw {

class SoundTrigger final : public Component {
    LW_COMPONENT(SoundTrigger)
public:
    AudioId audioId = AudioId::None;
    std::string clip;
    float volume = 0.9f;
    float minRetriggerInterval = 0.25f;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    /// What an entering collider does.
    void Entered();

private:
    RetriggerGuard _guard;
};

} // namespace lw
