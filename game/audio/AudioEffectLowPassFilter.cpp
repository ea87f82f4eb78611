/*
 * Slides one filter's cutoff, one fade at a time. Each switch kills the running fade and starts
 * from the cutoff reached so far, so turning back halfway makes no jump. filterActive follows the
 * last request, while the filter itself stays enabled until the closing fade ends.
 */
#include "game/audio/AudioEffectLowPassFilter.h"

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioFade.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioEffectLowPassFilter);

void AudioEffectLowPassFilter::Reflect(Reflector& r) {
    r.Field("lowPassFilter", lowPassFilter);
    r.Field("cutOffFrequency", cutOffFrequency);
}

void AudioEffectLowPassFilter::Activate(float transitionDuration) {
    // A Deactivate fade left running would go on raising the cutoff and then switch the filter
    // off.
    _tween.Kill();
    _filterIsActive = true;
    AudioLowPassFilter* filter = lowPassFilter.Get();
    if (!filter) return;
    filter->SetEnabled(true);
    _tween = FadeValue(filter, filter->Life(), filter->CutoffFrequency(), cutOffFrequency, transitionDuration,
                       [filter](float hz) { filter->SetCutoffFrequency(hz); });
}

void AudioEffectLowPassFilter::Deactivate(float transitionDuration) {
    _tween.Kill();
    _filterIsActive = false;
    AudioLowPassFilter* filter = lowPassFilter.Get();
    if (!filter) return;
    // From 1000 Hz over 2 s, the cutoff passes 11,500 Hz after 1 s.
    _tween = FadeValue(filter, filter->Life(), filter->CutoffFrequency(), OPEN_CUTOFF, transitionDuration,
                       [filter](float hz) { filter->SetCutoffFrequency(hz); },
                       [filter] { filter->SetEnabled(false); });
}

} // namespace lw
