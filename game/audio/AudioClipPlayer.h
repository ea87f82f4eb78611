#pragma once
// AudioClipPlayer: plays one clip (not an id) once through the audio service's effects source.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace lw {

class AudioClip;

class AudioClipPlayer final : public Component {
    LW_COMPONENT(AudioClipPlayer)
public:
    /// Resource path of the clip.
    std::string clip;
    float volume = 1;
    bool playOnStart = false;

    void Reflect(Reflector& r) override;
    void Start() override;

    void Play();
};

} // namespace lw
