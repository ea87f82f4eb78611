/*
 * Measures and shapes finished clips: level, peaks, dynamics, offset, sample rate, edges and loop
 * seams. Normalise and Compress both start from Measure and work relative to its active level, the
 * loudness of the parts that really sound. FoldLoop and CrossfadeLoop are two ways to make a clip
 * repeat, by adding its ringing tail to the start or by blending its end into its beginning, and
 * SeamRatio and SeamRmsDb judge the join. Samples are interleaved, so a frame's channels lie side
 * by side.
 */
#include "tools/audiobake/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace lw::audiobake {

namespace {

// The floor avoids the logarithm of zero and joins on smoothly, as 1e-10 is exactly -200 dB.
// Callers treat a peak at or below -199 as silence.
double ToDb(double linear) { return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0; }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

// An empty clip returns the default Levels. The offset is one average over all channels together.
Levels Measure(const Clip& clip) {
  Levels levels;
  if (clip.samples.empty()) return levels;
  double peak = 0.0;
  double sumSquares = 0.0;
  double sum = 0.0;
  for (const float s : clip.samples) {
    peak = std::max(peak, double(std::fabs(s)));
    sumSquares += double(s) * s;
    sum += s;
  }
  levels.peakDb = ToDb(peak);
  levels.rmsDb = ToDb(std::sqrt(sumSquares / double(clip.samples.size())));
  levels.dcOffset = sum / double(clip.samples.size());

  // Ten milliseconds of whole frames: 44100 Hz stereo gives 441 * 2 = 882 samples. The last window
  // may be shorter and is averaged over its own length.
  const std::size_t window = std::size_t(clip.sampleRate / 100) * std::size_t(clip.channels);
  std::vector<double> windowSquares;
  for (std::size_t start = 0; start < clip.samples.size(); start += window) {
    const std::size_t end = std::min(clip.samples.size(), start + window);
    double squares = 0.0;
    for (std::size_t i = start; i < end; ++i) squares += double(clip.samples[i]) * clip.samples[i];
    windowSquares.push_back(squares / double(end - start));
  }
  const double loudest = *std::max_element(windowSquares.begin(), windowSquares.end());
  // The windows hold power, so 30 dB below the loudest divides by 10 and gives a factor of 0.001.
  // Leaving out quieter windows stops pauses and long tails from pulling the active level down.
  const double floor = loudest * std::pow(10.0, -30.0 / 10.0);
  double activeSum = 0.0;
  std::size_t activeCount = 0;
  for (const double w : windowSquares) {
    if (w >= floor) {
      activeSum += w;
      ++activeCount;
    }
  }
  levels.activeRmsDb = ToDb(std::sqrt(activeSum / double(std::max<std::size_t>(activeCount, 1))));
  return levels;
}

// Returns the linear gain it applied. The smaller gain wins, so the ceiling has priority over the
// target: if the level needs 6 dB but the peak has only 3 dB of room, the clip gets 3 dB and stays
// under target.
double Normalise(Clip& clip, double targetRmsDb, double ceilingDb) {
  const Levels levels = Measure(clip);
  // Silence has no level to match, and would otherwise ask for an enormous gain.
  if (levels.peakDb <= -199.0) return 1.0;
  const double gainForRms = FromDb(targetRmsDb - levels.activeRmsDb);
  const double gainForPeak = FromDb(ceilingDb - levels.peakDb);
  const double gain = std::min(gainForRms, gainForPeak);
  for (float& s : clip.samples) s = float(s * gain);
  return gain;
}

// Turns down what rises above a threshold set from the clip's own active level, so the same
// settings suit loud and quiet clips. With a ratio above 1 it only lowers levels and adds no
// make-up gain.
void Compress(Clip& clip, double aboveActiveDb, double ratio, double attackSeconds, double releaseSeconds) {
  const Levels levels = Measure(clip);
  if (levels.peakDb <= -199.0) return;
  const double threshold = FromDb(levels.activeRmsDb + aboveActiveDb);
  // Share of the remaining distance covered per frame: after attackSeconds the envelope has gone
  // about 63% of the way to a steady level.
  const double attack = 1.0 - std::exp(-1.0 / (attackSeconds * clip.sampleRate));
  const double release = 1.0 - std::exp(-1.0 / (releaseSeconds * clip.sampleRate));
  const std::size_t ch = std::size_t(clip.channels);
  double envelope = 0.0;
  for (std::size_t f = 0; f < clip.Frames(); ++f) {
    double level = 0.0;
    // The loudest channel drives one gain for the whole frame, which keeps the stereo balance.
    for (std::size_t c = 0; c < ch; ++c) level = std::max(level, double(std::fabs(clip.samples[f * ch + c])));
    // Updated before the threshold test, so the envelope also follows quiet passages.
    envelope += (level > envelope ? attack : release) * (level - envelope);
    if (envelope <= threshold) continue;
    // At ratio 4 an envelope 12 dB over the threshold gets a gain of -9 dB, leaving 3 dB over.
    const double gain = std::pow(threshold / envelope, 1.0 - 1.0 / ratio);
    for (std::size_t c = 0; c < ch; ++c) clip.samples[f * ch + c] = float(clip.samples[f * ch + c] * gain);
  }
}

void RemoveDc(Clip& clip) {
  const std::size_t frames = clip.Frames();
  if (frames == 0) return;
  // Each channel has its own mean removed, since opposite offsets would cancel out in a shared
  // one.
  for (int c = 0; c < clip.channels; ++c) {
    double sum = 0.0;
    for (std::size_t f = 0; f < frames; ++f) sum += clip.samples[f * std::size_t(clip.channels) + std::size_t(c)];
    const float mean = float(sum / double(frames));
    for (std::size_t f = 0; f < frames; ++f) clip.samples[f * std::size_t(clip.channels) + std::size_t(c)] -= mean;
  }
}

// Converts the rate with a windowed sinc filter. For 44100 to 48000 the common divisor is 300, so
// up is 160 and down is 147, and 441 input frames give 480. Equal or non-positive rates return a
// plain copy.
Clip Resample(const Clip& clip, int sampleRate) {
  if (clip.sampleRate == sampleRate || clip.sampleRate <= 0 || sampleRate <= 0) return clip;
  Clip out;
  out.sampleRate = sampleRate;
  out.channels = clip.channels;
  const std::size_t ch = std::size_t(clip.channels);
  // Output frame o sits at input position o * down / up; with the rates' ratio in lowest terms the
  // fractional part takes only `up` values, so the filter taps are computed once per phase.
  const long common = std::gcd(long(clip.sampleRate), long(sampleRate));
  const long up = sampleRate / common;
  const long down = clip.sampleRate / common;
  const double ratio = double(up) / double(down);
  // Cut-off just under the lower of the two Nyquist frequencies, in input-sample units.
  const double cutoff = 0.95 * std::min(1.0, ratio);
  constexpr int HALF_TAPS = 24;
  // A lower cut-off needs a longer filter: halving the rate gives a cut-off of 0.475 and a reach
  // of 51 frames to each side, against 26 when the rate goes up.
  const long reach = long(std::ceil(HALF_TAPS / cutoff));
  std::vector<std::vector<double>> taps(std::size_t(up), std::vector<double>(std::size_t(2 * reach + 1)));
  for (long phase = 0; phase < up; ++phase) {
    const double fraction = double(phase) / double(up);
    for (long k = -reach; k <= reach; ++k) {
      const double x = double(k) - fraction;
      const double arg = x * cutoff;
      const double sinc = std::fabs(arg) < 1e-9 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
      // With a fraction above zero the first tap lies beyond the window, where the cosine would
      // start to rise again, so it is set to zero.
      const double window = std::fabs(x) >= double(reach) ? 0.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * x / double(reach));
      // The sinc taps add up to about 1 / cutoff, so this factor keeps the level unchanged.
      taps[std::size_t(phase)][std::size_t(k + reach)] = sinc * window * cutoff;
    }
  }
  const long inFrames = long(clip.Frames());
  const std::size_t outFrames = std::size_t((inFrames * up) / down);
  out.samples.assign(outFrames * ch, 0.0f);
  for (std::size_t o = 0; o < outFrames; ++o) {
    // Whole input frame and leftover phase. Going from 44100 to 48000, output frame 1 sits at 147
    // / 160, so base is 0 and the phase is 147.
    const long base = long(o) * down / up;
    const std::vector<double>& kernel = taps[std::size_t(long(o) * down % up)];
    for (std::size_t c = 0; c < ch; ++c) {
      double acc = 0.0;
      // The limits skip taps that would reach outside the clip, which treats everything beyond its
      // ends as silence.
      for (long k = std::max(-reach, -base); k <= reach && base + k < inFrames; ++k) {
        acc += clip.samples[std::size_t(base + k) * ch + c] * kernel[std::size_t(k + reach)];
      }
      out.samples[o * ch + c] = float(acc);
    }
  }
  return out;
}

void FadeEdges(Clip& clip, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t frames = clip.Frames();
  const auto fade = [&](std::size_t length, bool atStart) {
    length = std::min(length, frames);
    for (std::size_t f = 0; f < length; ++f) {
      // A raised cosine, exactly 0 on the outermost frame and just under 1 on the innermost. Four
      // frames get 0, 0.15, 0.5 and 0.85.
      const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(f) / double(length));
      const std::size_t frame = atStart ? f : frames - 1 - f;
      for (int c = 0; c < clip.channels; ++c) clip.samples[frame * std::size_t(clip.channels) + std::size_t(c)] *= float(g);
    }
  };
  fade(std::size_t(fadeInSeconds * clip.sampleRate), true);
  fade(std::size_t(fadeOutSeconds * clip.sampleRate), false);
}

// The threshold is an absolute level and not relative to the clip's peak. A clip that never
// reaches it is left as it is.
void TrimSilence(Clip& clip, double thresholdDb, double padSeconds) {
  const std::size_t ch = std::size_t(clip.channels);
  const std::size_t frames = clip.Frames();
  const float threshold = float(FromDb(thresholdDb));
  std::size_t first = frames;
  std::size_t last = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::size_t c = 0; c < ch; ++c) {
      if (std::fabs(clip.samples[f * ch + c]) >= threshold) {
        first = std::min(first, f);
        last = f;
      }
    }
  }
  if (first >= frames) return;
  const std::size_t pad = std::size_t(padSeconds * clip.sampleRate);
  const std::size_t begin = first > pad ? first - pad : 0;
  // last is itself a sounding frame, hence the + 1. With sound from 1000 to 5000 and a pad of 480,
  // frames 520 to 5480 are kept.
  const std::size_t end = std::min(frames, last + pad + 1);
  std::vector<float> kept(clip.samples.begin() + long(begin * ch), clip.samples.begin() + long(end * ch));
  clip.samples = std::move(kept);
  // Fade only across the room kept on either side, so an attack right at the start stays crisp.
  FadeEdges(clip, double(first - begin) / clip.sampleRate, double(end - 1 - last) / clip.sampleRate);
}

// Makes the clip exactly loopFrames long, which must not be zero, and adds whatever rang on past
// that point to the start, so the tail is heard when the loop comes round. A shorter clip is
// padded with silence.
void FoldLoop(Clip& clip, std::size_t loopFrames, std::size_t fadeFrames) {
  const std::size_t ch = std::size_t(clip.channels);
  const std::size_t frames = clip.Frames();
  if (frames < loopFrames) clip.samples.resize(loopFrames * ch, 0.0f);
  const std::size_t tail = frames > loopFrames ? frames - loopFrames : 0;
  fadeFrames = std::min(fadeFrames, tail);
  for (std::size_t f = 0; f < tail; ++f) {
    double g = 1.0;
    // Only the end of the tail is faded. With a tail of 300 and a fade of 100, frames 0 to 200
    // keep full level and the rest sink almost to zero, so the added sound does not stop abruptly.
    if (f + fadeFrames >= tail && fadeFrames > 0) {
      const double x = double(tail - f) / double(fadeFrames);  // 1 → 0 over the last fadeFrames
      g = 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    }
    // A tail longer than the loop wraps round again, just as it would keep ringing in playback.
    const std::size_t target = f % loopFrames;
    for (std::size_t c = 0; c < ch; ++c) clip.samples[target * ch + c] += float(clip.samples[(loopFrames + f) * ch + c] * g);
  }
  clip.samples.resize(loopFrames * ch);
}

// Shortens the clip by fadeFrames: 1000 frames with a fade of 100 loop at 900, with frames 900 to
// 999 blended over 0 to 99. The new start is almost pure old end, which directly follows the last
// kept frame, so playback runs on through the seam. A fade of half the clip or more leaves it
// unchanged.
void CrossfadeLoop(Clip& clip, std::size_t fadeFrames) {
  const std::size_t ch = std::size_t(clip.channels);
  const std::size_t frames = clip.Frames();
  if (fadeFrames * 2 >= frames) return;
  const std::size_t loopFrames = frames - fadeFrames;
  for (std::size_t f = 0; f < fadeFrames; ++f) {
    const double x = (double(f) + 0.5) / double(fadeFrames);
    const double in = 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    // The weights add up to 1, so material that matches at both ends keeps its level through the
    // blend.
    const double out = 1.0 - in;
    for (std::size_t c = 0; c < ch; ++c) {
      const double head = clip.samples[f * ch + c];
      const double end = clip.samples[(loopFrames + f) * ch + c];
      clip.samples[f * ch + c] = float(head * in + end * out);
    }
  }
  clip.samples.resize(loopFrames * ch);
}

// Compares the roughness at the loop point with the usual roughness inside the clip. Near 1 the
// join is like the rest; a large value means a click. Returns 0 for fewer than four frames, or
// when there is no inner roughness to compare with.
double SeamRatio(const Clip& clip) {
  const std::size_t ch = std::size_t(clip.channels);
  const std::size_t frames = clip.Frames();
  if (frames < 4) return 0.0;
  const auto at = [&](std::size_t frame, std::size_t c) { return double(clip.samples[(frame % frames) * ch + c]); };
  // Second differences: how far each sample is from the straight line through its neighbours. A smooth wave
  // keeps them small even where it is steep; a step at the seam shows up as one large value.
  double sumSquares = 0.0;
  for (std::size_t f = 2; f < frames; ++f) {
    for (std::size_t c = 0; c < ch; ++c) {
      const double d = at(f, c) - 2.0 * at(f - 1, c) + at(f - 2, c);
      sumSquares += d * d;
    }
  }
  const double typical = std::sqrt(sumSquares / double((frames - 2) * ch));
  double seam = 0.0;
  for (std::size_t c = 0; c < ch; ++c) {
    // Two differences span the join, one centred on the last frame and one on the first. The sum
    // above leaves both out, so a bad seam cannot hide by raising the typical value.
    seam = std::max(seam, std::fabs(at(0, c) - 2.0 * at(frames - 1, c) + at(frames - 2, c)));
    seam = std::max(seam, std::fabs(at(1, c) - 2.0 * at(0, c) + at(frames - 1, c)));
  }
  return typical > 0.0 ? seam / typical : 0.0;
}

// Level around the loop point against the whole clip, showing a dip or swell that SeamRatio would
// miss. 0 dB means equal loudness, and about -6 dB means a quarter of the power. A silent clip
// also gives 0.
double SeamRmsDb(const Clip& clip) {
  const std::size_t ch = std::size_t(clip.channels);
  const std::size_t frames = clip.Frames();
  // Up to 10 ms on either side of the join, and never over half the clip, so no sample is counted
  // twice.
  const std::size_t half = std::min<std::size_t>(std::size_t(clip.sampleRate / 100), frames / 2);
  double seamSquares = 0.0;
  for (std::size_t f = 0; f < half; ++f) {
    for (std::size_t c = 0; c < ch; ++c) {
      const double a = clip.samples[f * ch + c];
      const double b = clip.samples[(frames - 1 - f) * ch + c];
      seamSquares += a * a + b * b;
    }
  }
  double allSquares = 0.0;
  for (const float s : clip.samples) allSquares += double(s) * s;
  if (allSquares <= 0.0 || half == 0) return 0.0;
  return 10.0 * std::log10((seamSquares / double(2 * half * ch)) / (allSquares / double(clip.samples.size())));
}

}  // namespace lw::audiobake
