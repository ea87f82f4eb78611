#pragma once
// AudioEffectLowPassFilter: muffles sound by sliding the listener's low-pass cutoff down to cutOffFrequency
// (Activate) and back up to 22,000 Hz, where it lets everything through, before switching the filter off
// (Deactivate).

#include "engine/core/Ref.h"
#include "game/audio/AudioEffectBase.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class AudioLowPassFilter;

class AudioEffectLowPassFilter final : public AudioEffectBase {
    LW_COMPONENT(AudioEffectLowPassFilter)
public:
    static constexpr float OPEN_CUTOFF = 22000;

    Ref<AudioLowPassFilter> lowPassFilter;
    /// Hertz.
    float cutOffFrequency = 1000;

    void Reflect(Reflector& r) override;
    void Activate(float transitionDuration) override;
    void Deactivate(float transitionDuration) override;

    bool filterActive() const { return _filterIsActive; }

private:
    TweenHandle _tween;
    bool _filterIsActive = false;
};

} // namespace lw
