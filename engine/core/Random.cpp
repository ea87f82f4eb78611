/*
 * Drives one process-wide generator, the xoshiro128** algorithm, whose four words of state are
 * filled from a 64-bit seed. Every draw goes through NextUInt, so the same seed and the same
 * sequence of calls repeat the same results, and adding a draw shifts all later ones. There is no
 * lock, so callers on several threads must take turns.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace lw {
namespace {

struct Generator {
  std::uint64_t seed = 0;
  RandomState state{};
};

// Advances x through the reference, so successive calls give different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The mixing is one to one and x differs between the two calls, so a and b cannot both be zero, a
// state the generator could not leave.
RandomState StateFromSeed(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  return {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
          static_cast<std::uint32_t>(b >> 32)};
}

Generator& Instance() {
  static Generator generator{0, StateFromSeed(0)};
  return generator;
}

// k must be 1 to 31, as a shift by 32 is undefined.
std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// 2^24 - 1: Value() divides a 24-bit draw by it so both 0 and 1 come out, each exactly.
constexpr float VALUE_STEPS = 16777215.0f;

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  Generator& generator = Instance();
  // Kept apart from the state, which moves with each draw; SetState leaves this value alone.
  generator.seed = seed;
  generator.state = StateFromSeed(seed);
}

std::uint64_t Random::Seed() { return Instance().seed; }

std::uint32_t Random::NextUInt() {
  RandomState& s = Instance().state;
  const std::uint32_t result = RotateLeft(s[1] * 5, 7) * 9;
  // Saved before s[1] is changed below; the order of these steps defines the sequence.
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

// Keeps the top 24 bits, as many as a float holds exactly.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / VALUE_STEPS; }

float Random::Range(float min, float max) {
  // Works in double so that max - min cannot overflow for far-apart floats.
  const double value = static_cast<double>(Value());
  const float result = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * value);
  // Rounding could step past a bound; min and max are sorted here because they may come reversed.
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
  // Returns without drawing, so the sequence does not advance.
  if (min == maxExclusive) {
    return min;
  }
  // Reversed bounds draw from (maxExclusive, min].
  const std::int64_t low = min < maxExclusive ? min : static_cast<std::int64_t>(maxExclusive) + 1;
  // The 64-bit difference avoids int overflow. Range(5, 2) has low = 3 and span = 3, giving 3, 4
  // or 5.
  const std::uint32_t span =
      static_cast<std::uint32_t>(min < maxExclusive ? static_cast<std::int64_t>(maxExclusive) - min
                                                    : static_cast<std::int64_t>(min) - maxExclusive);
  // Lemire's multiply-and-reject: unbiased, and the same draws everywhere.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  std::uint32_t fraction = static_cast<std::uint32_t>(product);
  // The threshold is below span, so this cheap test usually avoids the modulo.
  if (fraction < span) {
    // Equals 2^32 mod span. For span 3 it is 1, so only a fraction of 0 is drawn again.
    const std::uint32_t threshold = (0u - span) % span;
    while (fraction < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      fraction = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(low + static_cast<std::int64_t>(product >> 32));
}

std::pair<float, float> Random::InsideUnitCircle() {
  // Rejection from the square keeps the points uniform without sin/cos, whose last bits differ between libraries.
  for (;;) {
    // Separate statements fix the order of the two draws. About 79% of pairs are accepted, so the
    // number of draws per call varies.
    const float x = Value() * 2.0f - 1.0f;
    const float y = Value() * 2.0f - 1.0f;
    if (x * x + y * y <= 1.0f) {
      return {x, y};
    }
  }
}

RandomState Random::State() { return Instance().state; }

void Random::SetState(const RandomState& state) {
  // An all-zero state would yield zeros forever, so the state of seed 0 takes its place.
  if (state == RandomState{}) {
    Instance().state = StateFromSeed(0);
    return;
  }
  Instance().state = state;
}

}  // namespace lw
