#pragma once
// AudioListener: the ear of the scene; positioned sources are heard relative to its object. One per run: a
// second one logs a warning and the first stays in charge. Its object may carry an AudioLowPassFilter that
// muffles every source taking listener effects. The global volume scales everything heard.

#include "engine/core/Component.h"

namespace lw {

class AudioListener final : public Component {
    LW_COMPONENT(AudioListener)
public:
    /// The volume of everything heard, 0..1 (kept by the audio system, so it outlives listeners).
    static float Volume();
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace lw
