#pragma once
// Test signals for the sound tests: pure tones made in memory and the energy of a rendered mix.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace lw::test {

/// The offline device's sample rate in the sound tests.
constexpr int RATE = 44100;

/// A mono sine tone of the given length.
inline std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float hertz = 440,
                                       float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * PI * hertz * static_cast<float>(i) / RATE);
    return AudioClip::FromSamples(name, std::move(s), 1, RATE);
}

/// Mean square of the left channel of interleaved stereo samples.
inline double Energy(const std::vector<float>& stereo) {
    double sum = 0;
    for (size_t f = 0; f < stereo.size() / 2; ++f) sum += double(stereo[f * 2]) * stereo[f * 2];
    return stereo.empty() ? 0 : sum / double(stereo.size() / 2);
}

} // namespace lw::test
