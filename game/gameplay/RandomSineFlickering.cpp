#include "game/gameplay/RandomSineFlickering.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace lw {

RandomSineFlickering::RandomSineFlickering(float periodMin, float periodMax, float amplitudeMin, float amplitudeMax)
    : _periodMin(periodMin), _periodMax(periodMax), _amplitudeMin(amplitudeMin), _amplitudeMax(amplitudeMax) {
    Generate();
}

void RandomSineFlickering::Generate() {
    _period = Random::Range(_periodMin, _periodMax);
    _amplitude = Random::Range(_amplitudeMin, _amplitudeMax);
}

void RandomSineFlickering::Advance(float dt) {
    _time += dt;
    if (_time > _period) {
        Generate();
        // A wave without a positive period has no shape: it stays flat instead of turning into NaN.
        _time = _period > 0 ? std::fmod(_time, _period) : 0;
    }
    _value = _period > 0 ? _amplitude * std::sin(2 * PI * _time / _period) : 0;
}

} // namespace lw
