#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lw::audiobake {

/// Mono signal at the bake rate.
using Signal = std::vector<float>;
/// A value over time in seconds from the start of a voice (frequency in Hz, amplitude, cut-off, ...).
using Curve = std::function<double(double)>;

/// Small deterministic generator (64-bit xorshift*), so a bake is identical on every machine.
class Rng final {
 public:
  explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next();
  double Uniform();                     ///< [0, 1)
  double Range(double low, double high);
  int Int(int low, int high);           ///< inclusive
 private:
  std::uint64_t _state;
};

/// Two-pole filter (the usual audio-EQ biquad formulas) whose cut-off may move per sample.
class Biquad final {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double q) : _kind(kind), _q(q) {}
  float Process(float x, double cutoff);
 private:
  void Tune(double cutoff);
  Kind _kind;
  double _q;
  double _cutoff = -1.0;
  double _b0 = 0, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
  double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

namespace curve {
Curve Constant(double value);
/// Exponential glide from a to b over seconds, then holds b (pitch sweeps).
Curve Glide(double a, double b, double seconds);
/// Linear ramp from a to b over seconds, then holds b.
Curve Ramp(double a, double b, double seconds);
/// Soft percussive envelope: raised-cosine attack, exponential decay with the given half-life.
Curve Pluck(double attack, double halfLife);
/// Attack, hold at 1, release (all raised-cosine), total length attack + hold + release.
Curve Swell(double attack, double hold, double release);
/// value * (1 + depth * sin(2 pi rate t)).
Curve Wobble(Curve base, double rate, double depth);
}  // namespace curve

/// Voices are added into a signal at a start time; the signal grows as needed.
void AddSine(Signal& out, double start, double seconds, const Curve& frequency, const Curve& amplitude);
/// Sine with a few harmonics (1/n^rolloff), softer than a square but brighter than a sine.
void AddHarmonic(Signal& out, double start, double seconds, const Curve& frequency, const Curve& amplitude,
                 int harmonics, double rolloff);
/// Two-operator FM: carrier at frequency, modulator at frequency * ratio with modulation index over time.
void AddFm(Signal& out, double start, double seconds, const Curve& frequency, double ratio, const Curve& index,
           const Curve& amplitude);
enum class NoiseColour { White, Pink, Brown };
/// Filtered noise; cutoff is the filter's centre or corner over time.
void AddNoise(Signal& out, double start, double seconds, NoiseColour colour, Biquad::Kind filter, double q,
              const Curve& cutoff, const Curve& amplitude, Rng& rng);
/// A bell-like tone: a few inharmonic partials with their own decays.
void AddBell(Signal& out, double start, double frequency, double gain, double halfLife);
/// A rising bubble: short sine whose pitch jumps up as it decays.
void AddBubble(Signal& out, double start, double frequency, double gain);

/// Gentle room: a small comb/all-pass reverb mixed in (wet 0..1); adds tailSeconds of room.
void AddRoom(Signal& signal, double wet, double decay, double tailSeconds);
/// Low-pass the whole signal with a fixed cut-off (removes any edge a recipe left).
void Soften(Signal& signal, double cutoff);
/// Soft saturation for warmth (full scale stays full scale).
void Warm(Signal& signal, double drive);

}  // namespace lw::audiobake
