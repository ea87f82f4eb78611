#pragma once
// BackgroundMusicItemComponent: one pooled music track object and its audio source.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioTween.h"

namespace lw {

class AudioSource;

class BackgroundMusicItemComponent final : public Component {
    LW_COMPONENT(BackgroundMusicItemComponent)
public:
    Ref<AudioSource> audioSource;

    void Reflect(Reflector& r) override;

    /// The volume fade running on the track's source.
    AudioTween& Tween() { return _tween; }

private:
    AudioTween _tween;
};

} // namespace lw
