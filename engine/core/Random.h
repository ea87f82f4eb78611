#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace lw {

/// The generator's whole state; saving it and setting it back repeats the same numbers from there on.
using RandomState = std::array<std::uint32_t, 4>;

/// The game's one random number generator, so a run with a given seed (and the same input) repeats exactly.
/// The algorithm (xoshiro128**, seeded through splitmix64) and every conversion are spelled out here, never left
/// to the standard library, so a seed gives the same numbers on every machine and compiler.
/// Main thread only. Until SetSeed is called the generator runs from seed 0.
class Random final {
public:
  Random() = delete;

  /// Restarts the sequence from seed.
  static void SetSeed(std::uint64_t seed);
  /// The seed last given to SetSeed (0 at start).
  static std::uint64_t Seed();

  /// Uniform in [0, 1], both ends included.
  static float Value();
  /// Uniform between min and max, both included (the bounds may come in either order).
  static float Range(float min, float max);
  /// Uniform integer in [min, maxExclusive); min when the two are equal. With maxExclusive < min the result lies
  /// in [maxExclusive + 1, min].
  static int Range(int min, int maxExclusive);
  /// A uniform point inside the unit circle (its edge included), as (x, y).
  static std::pair<float, float> InsideUnitCircle();

  /// Raw 32 random bits, the source of everything above.
  static std::uint32_t NextUInt();

  static RandomState State();
  /// Continues from a state taken by State(). An all-zero state (which would only ever give zeros) reseeds
  /// from 0 instead.
  static void SetState(const RandomState& state);
};

}  // namespace lw
