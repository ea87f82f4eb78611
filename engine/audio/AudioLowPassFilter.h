#pragma once
// AudioLowPassFilter: cuts frequencies above a cutoff. On the listener's object it reaches every source that
// does not bypass listener effects; on a source's object, that source unless it bypasses source effects.
// The component's enabled flag switches it; at 22000 Hz or more it lets everything through.
// Inside it is the EFX direct low-pass of OpenAL Soft (a shelf at 5 kHz): the cutoff sets the shelf's gain
// to what a second-order low-pass at that cutoff gives at 5 kHz.

#include "engine/core/Component.h"

namespace lw {

class AudioLowPassFilter final : public Component {
    LW_COMPONENT(AudioLowPassFilter)
public:
    static constexpr float MAX_CUTOFF = 22000;

    void Reflect(Reflector& r) override;

    float CutoffFrequency() const { return _cutoffFrequency; }
    void SetCutoffFrequency(float hertz);
    /// The high-frequency gain this filter gives (1 when it is switched off or fully open).
    float HighFrequencyGain() const;
    /// The gain at 5 kHz of a second-order low-pass at the cutoff.
    static float GainForCutoff(float hertz);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Changed();
    float _cutoffFrequency = 5000;
};

} // namespace lw
