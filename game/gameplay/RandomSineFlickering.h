#pragma once
// A flicker signal: a sine wave whose period and amplitude are drawn anew at random after every full period,
// so a flickering light never settles into a visible rhythm. Draws from the game's one random generator.

namespace lw {

class RandomSineFlickering final {
public:
    /// Ranges include both ends; draws the first period and amplitude at once.
    RandomSineFlickering(float periodMin, float periodMax, float amplitudeMin, float amplitudeMax);

    /// Moves the wave on by dt seconds and updates Value().
    void Advance(float dt);
    /// amplitude x sin(2 pi x time / period), as of the last Advance (0 before the first).
    float Value() const { return _value; }
    float Period() const { return _period; }
    float Amplitude() const { return _amplitude; }
    float Time() const { return _time; }

private:
    void Generate();

    float _periodMin;
    float _periodMax;
    float _period = 0;
    float _amplitudeMin;
    float _amplitudeMax;
    float _amplitude = 0;
    float _time = 0;
    float _value = 0;
};

} // namespace lw
