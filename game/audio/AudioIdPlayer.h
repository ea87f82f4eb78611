#pragma once
// AudioIdPlayer: plays a sound id from a scene, once or as a loop, on its first frame and/or whenever it is
// enabled; disabling it stops its loop.

#include "engine/core/Component.h"
#include "game/audio/AudioId.h"

namespace lw {

class AudioIdPlayer final : public Component {
    LW_COMPONENT(AudioIdPlayer)
public:
    AudioId audioId = AudioId::None;
    bool playOnStart = false;
    bool playOnEnable = false;
    bool loop = false;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
};

} // namespace lw
