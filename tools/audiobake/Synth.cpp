/*
 * Builds sounds by adding generated samples onto a signal, so several calls pile up as layers. The
 * adders lengthen the signal as needed, then take pitch, strength or cutoff from curves whose time
 * counts in seconds from the layer's own start. AddBell and AddBubble are recipes on top of
 * AddSine. AddRoom, Soften and Warm rewrite the whole signal in place, so they affect just the
 * layers added before them.
 */
#include "tools/audiobake/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/audiobake/Clip.h"

namespace lw::audiobake {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double DT = 1.0 / SAMPLE_RATE;

// Makes room for a layer and returns its first sample. The signal grows with silence but never
// shrinks, and a negative start counts as 0. Callers compute the same count from seconds, which
// keeps their writes in range.
std::size_t Reserve(Signal& out, double start, double seconds) {
  const std::size_t first = std::size_t(std::max(0.0, start) * SAMPLE_RATE);
  const std::size_t count = std::size_t(seconds * SAMPLE_RATE);
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  return first;
}

// Every voice starts and ends with a short raised-cosine ramp so that no recipe can click.
double EdgeGain(std::size_t i, std::size_t count) {
  // The gain depends on the distance to the nearer end, so i must be below count. With a ramp of
  // 110 samples the gain is 0 at the first and last sample, 0.5 at 55 samples in and 1 from 110
  // on.
  constexpr std::size_t RAMP = SAMPLE_RATE / 400;  // 2.5 ms
  const std::size_t fromEnd = count - 1 - i;
  const std::size_t edge = std::min(i, fromEnd);
  if (edge >= RAMP) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * double(edge) / RAMP);
}

}  // namespace

// A xorshift generator with a final multiplication: the same state always yields the same
// sequence, which makes renders repeatable. A state of 0 would stay 0.
std::uint64_t Rng::Next() {
  _state ^= _state >> 12;
  _state ^= _state << 25;
  _state ^= _state >> 27;
  return _state * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so the
// result can be 0 but never 1.
double Rng::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Range(double low, double high) { return low + (high - low) * Uniform(); }

// Both ends are included: Int(1, 3) takes the remainder by 3 and yields 1, 2 or 3. high must not
// be below low.
int Rng::Int(int low, int high) { return low + int(Next() % std::uint64_t(high - low + 1)); }

void Biquad::Tune(double cutoff) {
  cutoff = std::clamp(cutoff, 10.0, SAMPLE_RATE * 0.45);
  // Process calls this for every sample; a steady cutoff skips the sines and divisions below.
  if (std::fabs(cutoff - _cutoff) < 1e-6) return;
  _cutoff = cutoff;
  const double w = TWO_PI * cutoff / SAMPLE_RATE;
  const double alpha = std::sin(w) / (2.0 * _q);
  const double cosw = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (_kind) {
    case Kind::LowPass: b0 = (1 - cosw) / 2; b1 = 1 - cosw; b2 = b0; break;
    case Kind::HighPass: b0 = (1 + cosw) / 2; b1 = -(1 + cosw); b2 = b0; break;
    case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  // All coefficients are divided by a0, so Process needs no division.
  const double a0 = 1 + alpha;
  _b0 = b0 / a0;
  _b1 = b1 / a0;
  _b2 = b2 / a0;
  _a1 = -2 * cosw / a0;
  _a2 = (1 - alpha) / a0;
}

float Biquad::Process(float x, double cutoff) {
  Tune(cutoff);
  const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
  // The older value has to be moved before the newer one is overwritten. The history holds plain
  // inputs and outputs, so it stays usable when Tune changes the coefficients between samples.
  _x2 = _x1;
  _x1 = x;
  _y2 = _y1;
  _y1 = y;
  return float(y);
}

namespace curve {

Curve Constant(double value) {
  return [value](double) { return value; };
}

// Moves by equal ratios in equal times, which the ear hears as an even slide: from 200 to 800 it
// passes 400 halfway, where Ramp would pass 500. a and b must be non-zero and of the same sign.
Curve Glide(double a, double b, double seconds) {
  return [a, b, seconds](double t) {
    if (t >= seconds) return b;
    return a * std::pow(b / a, t / seconds);
  };
}

Curve Ramp(double a, double b, double seconds) {
  return [a, b, seconds](double t) {
    if (t >= seconds) return b;
    return a + (b - a) * t / seconds;
  };
}

// Rises smoothly to 1, then halves every halfLife seconds. It never quite reaches 0, so the
// layer's length has to end it.
Curve Pluck(double attack, double halfLife) {
  return [attack, halfLife](double t) {
    if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    return std::pow(0.5, (t - attack) / halfLife);
  };
}

Curve Swell(double attack, double hold, double release) {
  return [attack, hold, release](double t) {
    if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (t < attack + hold) return 1.0;
    const double r = (t - attack - hold) / release;
    if (r >= 1.0) return 0.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * r);
  };
}

// Scales the base rather than adding to it: 440 with a depth of 0.01 swings between 435.6 and
// 444.4.
Curve Wobble(Curve base, double rate, double depth) {
  return [base = std::move(base), rate, depth](double t) { return base(t) * (1.0 + depth * std::sin(TWO_PI * rate * t)); };
}

}  // namespace curve

void AddSine(Signal& out, double start, double seconds, const Curve& frequency, const Curve& amplitude) {
  AddHarmonic(out, start, seconds, frequency, amplitude, 1, 1.0);
}

void AddHarmonic(Signal& out, double start, double seconds, const Curve& frequency, const Curve& amplitude,
                 int harmonics, double rolloff) {
  const std::size_t first = Reserve(out, start, seconds);
  const std::size_t count = std::size_t(seconds * SAMPLE_RATE);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) * DT;
    const double f = frequency(t);
    double v = 0.0;
    double norm = 0.0;
    for (int h = 1; h <= harmonics; ++h) {
      // Harmonics close to half the sample rate would fold back as false tones. At 44.1 kHz the
      // limit is 19845 Hz, so a 5000 Hz tone keeps three. Checked per sample because the pitch may
      // glide.
      if (f * h > SAMPLE_RATE * 0.45) break;
      const double g = 1.0 / std::pow(double(h), rolloff);
      v += g * std::sin(phase * h);
      norm += g;
    }
    // Dividing by the summed gains keeps the layer within its amplitude however many harmonics
    // sound. The floor of 1 prevents a division by zero when not even the first one fits.
    out[first + i] += float(v / std::max(norm, 1.0) * amplitude(t) * EdgeGain(i, count));
    // The phase is accumulated instead of computed from t, so a changing pitch causes no jumps.
    // Wrapping at a full turn is harmless because the harmonics are whole multiples.
    phase = std::fmod(phase + TWO_PI * f * DT, TWO_PI);
  }
}

void AddFm(Signal& out, double start, double seconds, const Curve& frequency, double ratio, const Curve& index,
           const Curve& amplitude) {
  const std::size_t first = Reserve(out, start, seconds);
  const std::size_t count = std::size_t(seconds * SAMPLE_RATE);
  double carrier = 0.0;
  double modulator = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) * DT;
    const double f = frequency(t);
    // index is how far, in radians, the modulator pushes the carrier's phase; at 0 a plain sine
    // remains. The modulator keeps its own wrapped phase, so ratio need not be a whole number.
    out[first + i] += float(std::sin(carrier + index(t) * std::sin(modulator)) * amplitude(t) * EdgeGain(i, count));
    carrier = std::fmod(carrier + TWO_PI * f * DT, TWO_PI);
    modulator = std::fmod(modulator + TWO_PI * f * ratio * DT, TWO_PI);
  }
}

void AddNoise(Signal& out, double start, double seconds, NoiseColour colour, Biquad::Kind filter, double q,
              const Curve& cutoff, const Curve& amplitude, Rng& rng) {
  const std::size_t first = Reserve(out, start, seconds);
  const std::size_t count = std::size_t(seconds * SAMPLE_RATE);
  Biquad biquad(filter, q);
  std::array<double, 7> pink{};
  double brown = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) * DT;
    // One draw per sample whatever the colour, so changing a layer's length shifts all later draws
    // from the same generator.
    const double white = rng.Range(-1.0, 1.0);
    double x = white;
    if (colour == NoiseColour::Pink) {
      // Pink noise from white: a sum of one-pole low-passes spaced to give -3 dB per octave.
      pink[0] = 0.99886 * pink[0] + white * 0.0555179;
      pink[1] = 0.99332 * pink[1] + white * 0.0750759;
      pink[2] = 0.96900 * pink[2] + white * 0.1538520;
      pink[3] = 0.86650 * pink[3] + white * 0.3104856;
      pink[4] = 0.55000 * pink[4] + white * 0.5329522;
      pink[5] = -0.7616 * pink[5] - white * 0.0168980;
      x = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + white * 0.5362) * 0.11;
      // Set after the sum on purpose: the next sample adds this one's white value, delayed by one
      // step.
      pink[6] = white * 0.115926;
    } else if (colour == NoiseColour::Brown) {
      // Summing white noise favours low frequencies. The factor 0.998 lets old values leak away,
      // so the sum doesn't drift off.
      brown = std::clamp(brown * 0.998 + white * 0.04, -1.0, 1.0);
      x = brown * 3.0;
    }
    out[first + i] += float(biquad.Process(float(x), cutoff(t)) * amplitude(t) * EdgeGain(i, count));
  }
}

void AddBell(Signal& out, double start, double frequency, double gain, double halfLife) {
  // Partials of a small tuned bar: the fundamental carries the pitch, the upper ones the shimmer.
  constexpr std::array<std::pair<double, double>, 4> PARTIALS{{{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.06}}};
  for (const auto& [ratio, level] : PARTIALS) {
    const double f = frequency * ratio;
    if (f > SAMPLE_RATE * 0.4) continue;
    // Higher partials die sooner, as in a struck bar: the one at ratio 2 has about 0.71 of the
    // fundamental's half-life.
    const double life = halfLife / std::sqrt(ratio);
    // After about seven half-lives the level is below 1 percent, and the end ramp in EdgeGain
    // hides the cut.
    AddSine(out, start, life * 7.0, curve::Constant(f), [=](double t) { return gain * level * curve::Pluck(0.004, life)(t); });
  }
}

void AddBubble(Signal& out, double start, double frequency, double gain) {
  const double life = 0.035;
  // The pitch rises to 1.9 times its start within 0.14 s of the 0.21 s that the sound lasts.
  AddSine(out, start, life * 6.0, curve::Glide(frequency, frequency * 1.9, life * 4.0),
          [=](double t) { return gain * curve::Pluck(0.003, life)(t); });
}

// Adds reverberation: four delay loops run side by side on the dry signal, then two more delays in
// series blur their sum. decay must stay below 1 or the repeats never die out.
void AddRoom(Signal& signal, double wet, double decay, double tailSeconds) {
  // Lengthened first so the repeats can ring on past the end of the dry sound.
  signal.resize(signal.size() + std::size_t(tailSeconds * SAMPLE_RATE), 0.0f);
  constexpr std::array<std::size_t, 4> COMBS{1116, 1188, 1277, 1356};
  constexpr std::array<std::size_t, 2> ALLPASSES{556, 441};
  Signal wetSignal(signal.size(), 0.0f);
  for (const std::size_t length : COMBS) {
    std::vector<double> line(length, 0.0);
    double damp = 0.0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
      // line is a ring buffer: the slot is read before it is overwritten, which delays the signal
      // by exactly length samples. The different lengths keep the repeats from falling together.
      const double delayed = line[pos];
      damp = delayed * 0.6 + damp * 0.4;  // darker repeats, like a soft room
      line[pos] = signal[i] + damp * decay;
      wetSignal[i] += float(delayed * 0.25);
      pos = (pos + 1) % length;
    }
  }
  for (const std::size_t length : ALLPASSES) {
    std::vector<double> line(length, 0.0);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < wetSignal.size(); ++i) {
      const double delayed = line[pos];
      const double input = wetSignal[i];
      line[pos] = input + delayed * 0.5;
      wetSignal[i] = float(delayed - input);
      pos = (pos + 1) % length;
    }
  }
  // The dry part drops by half of what the wet part gains: wet 0.4 mixes 0.8 dry with 0.4
  // reverberation.
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = float(signal[i] * (1.0 - wet * 0.5) + wetSignal[i] * wet);
}

void Soften(Signal& signal, double cutoff) {
  Biquad a(Biquad::Kind::LowPass, 0.7071);
  for (float& s : signal) s = a.Process(s, cutoff);
}

void Warm(Signal& signal, double drive) {
  // Dividing by tanh(drive) keeps full scale at full scale while quieter samples are lifted: with
  // drive 2, 0.5 becomes about 0.79. drive must not be 0.
  for (float& s : signal) s = float(std::tanh(s * drive) / std::tanh(drive));
}

}  // namespace lw::audiobake
