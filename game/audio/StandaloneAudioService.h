#pragma once
// StandaloneAudioService: lets a scene run on its own, without the application, by setting up the audio
// service when it is created.

#include "engine/core/Component.h"

namespace lw {

class StandaloneAudioService final : public Component {
    LW_COMPONENT(StandaloneAudioService)
public:
    void Awake() override;
};

} // namespace lw
