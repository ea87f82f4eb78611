#include "game/audio/AudioEffectLowPassFilter.h"

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioEffectLowPassFilter);

void AudioEffectLowPassFilter::Reflect(Reflector& r) {
    r.Field("lowPassFilter", lowPassFilter);
    r.Field("cutOffFrequency", cutOffFrequency);
}

void AudioEffectLowPassFilter::Activate(float transitionDuration) {
    _tween.Kill();
    _filterIsActive = true;
    AudioLowPassFilter* filter = lowPassFilter.Get();
    if (!filter) return;
    filter->SetEnabled(true);
    Ref<AudioLowPassFilter> target = filter;
    _tween.Start(*this, filter->CutoffFrequency(), cutOffFrequency, transitionDuration, [target](float hz) {
        if (target) target->SetCutoffFrequency(hz);
    });
}

void AudioEffectLowPassFilter::Deactivate(float transitionDuration) {
    _tween.Kill();
    _filterIsActive = false;
    AudioLowPassFilter* filter = lowPassFilter.Get();
    if (!filter) return;
    Ref<AudioLowPassFilter> target = filter;
    _tween.Start(
        *this, filter->CutoffFrequency(), OPEN_CUTOFF, transitionDuration,
        [target](float hz) {
            if (target) target->SetCutoffFrequency(hz);
        },
        [target] {
            if (target) target->SetEnabled(false);
        });
}

} // namespace lw
