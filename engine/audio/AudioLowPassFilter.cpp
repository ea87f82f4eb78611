#include "engine/audio/AudioLowPassFilter.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioLowPassFilter);

namespace {
// The frequency at which the EFX low-pass shelf sets its gain.
constexpr float SHELF_FREQUENCY = 5000;
} // namespace

void AudioLowPassFilter::Reflect(Reflector& r) {
    r.Field("cutoffFrequency", _cutoffFrequency);
    if (r.IsReading()) Changed();
}

void AudioLowPassFilter::SetCutoffFrequency(float hertz) {
    if (!std::isfinite(hertz)) return;
    _cutoffFrequency = Clamp(hertz, 10.0f, MAX_CUTOFF);
    Changed();
}

float AudioLowPassFilter::GainForCutoff(float hertz) {
    if (hertz >= MAX_CUTOFF) return 1;
    float ratio = SHELF_FREQUENCY / std::max(hertz, 1.0f);
    return 1.0f / (1.0f + ratio * ratio);
}

float AudioLowPassFilter::HighFrequencyGain() const {
    if (!IsActiveAndEnabled()) return 1;
    return GainForCutoff(_cutoffFrequency);
}

void AudioLowPassFilter::OnEnable() {
    Changed();
}

void AudioLowPassFilter::OnDisable() {
    Changed();
}

void AudioLowPassFilter::OnDestroy() {
    // Already disabled; the filter is gone once the object is freed, so refresh again without it.
    Changed();
}

void AudioLowPassFilter::Changed() {
    if (!Engine::Exists()) return;
    if (auto* sys = Engine::Get().FindSystem<AudioSystem>()) sys->RefreshFilters();
}

} // namespace lw
