#pragma once
// SoundTrigger: plays a sound id whenever a collider enters its trigger.

#include "engine/core/Component.h"
#include "game/audio/AudioId.h"

namespace lw {

class SoundTrigger final : public Component {
    LW_COMPONENT(SoundTrigger)
public:
    AudioId audioId = AudioId::None;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lw
