#pragma once
// BackgroundMusicItemComponent: one pooled music track object and its audio source.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class AudioSource;

class BackgroundMusicItemComponent final : public Component {
    LW_COMPONENT(BackgroundMusicItemComponent)
public:
    Ref<AudioSource> audioSource;

    void Reflect(Reflector& r) override;
};

} // namespace lw
