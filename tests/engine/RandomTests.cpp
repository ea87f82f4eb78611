/*
 * Checks the shared random generator: repeatability from a seed or a saved state, the exact bits
 * of the sequence, and the bounds of its float, integer and disc draws. The generator's state is
 * static, so each test sets a seed or a state before it draws and does not depend on what ran
 * earlier. Bounds are not left to luck: a state is computed backwards from the wanted raw output
 * and a single draw is made from it. Seeded loops then check the ranges over thousands of draws.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace lw {
namespace {

// The inverse of an odd number modulo 2^32 (Newton's iteration), to build a state that yields a chosen output.
std::uint32_t InverseOdd(std::uint32_t a) {
  // For odd a, a * a is 1 modulo 8, so a itself is already its inverse in the lowest 3 bits. An
  // even a has no inverse.
  std::uint32_t x = a;
  for (int i = 0; i < 5; ++i) {
    // If a * x is 1 + e, the new product is 1 - e * e, so the correct low bits double each round:
    // 3, 6, 12, 24, then all 32.
    x *= 2u - a * x;
  }
  return x;
}

// A state whose next NextUInt() is exactly output: the first output depends on s[1] alone.
RandomState StateYielding(std::uint32_t output) {
  // Undoes rotl(s[1] * 5, 7) * 9 from the outside in: divide by 9, rotate right by 7, divide by 5.
  const std::uint32_t rotated = output * InverseOdd(9);
  const std::uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * InverseOdd(5);
  // For output 0, s1 is 0 as well; the leading 1 keeps the state from being all zeros.
  return {1, s1, 0, 0};
}

struct Draws {
  std::vector<float> values;
  std::vector<int> ints;
  std::vector<float> ranges;
  std::vector<std::pair<float, float>> points;
  // Compares element by element and in order, so floats must match exactly.
  bool operator==(const Draws&) const = default;
};

Draws DrawMix(int count) {
  Draws d;
  for (int i = 0; i < count; ++i) {
    d.values.push_back(Random::Value());
    d.ints.push_back(Random::Range(-5, 17));
    d.ranges.push_back(Random::Range(-2.5f, 4.0f));
    d.points.push_back(Random::InsideUnitCircle());
  }
  return d;
}

TEST(RandomTest, SameSeedRepeatsAndOtherSeedsDiffer) {
  Random::SetSeed(1234);
  EXPECT_EQ(Random::Seed(), 1234u);
  const Draws first = DrawMix(200);
  Random::SetSeed(1234);
  EXPECT_EQ(DrawMix(200), first);
  Random::SetSeed(1235);
  EXPECT_NE(DrawMix(200), first);
}

TEST(RandomTest, SequenceIsFixedAcrossMachines) {
  // Recorded runs replay only if a seed gives these exact bits everywhere (splitmix64 seeding, xoshiro128**).
  Random::SetSeed(42);
  const std::uint32_t expected42[] = {0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6};
  for (const std::uint32_t value : expected42) {
    EXPECT_EQ(Random::NextUInt(), value);
  }
  Random::SetSeed(0);
  EXPECT_EQ(Random::NextUInt(), 0xdec9045du);
}

TEST(RandomTest, StateRestoreRepeatsFromThatPoint) {
  Random::SetSeed(7);
  DrawMix(13);
  const RandomState saved = Random::State();
  const Draws after = DrawMix(100);
  Random::SetSeed(999);
  Random::SetState(saved);
  EXPECT_EQ(DrawMix(100), after);

  // All zeros is a fixed point of xoshiro that would yield zeros forever, so SetState has to store
  // something else.
  Random::SetState(RandomState{});
  EXPECT_NE(Random::State(), RandomState{});
  EXPECT_NE(Random::NextUInt() | Random::NextUInt(), 0u);
}

TEST(RandomTest, FloatBoundsAreBothReachable) {
  Random::SetState(StateYielding(0xFFFFFFFFu));
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::SetState(StateYielding(0));
  EXPECT_EQ(Random::Value(), 0.0f);

  Random::SetState(StateYielding(0xFFFFFFFFu));
  // Computing min + (max - min) * 1 in floats can round past max, so exact equality matters here.
  EXPECT_EQ(Random::Range(-3.0f, 0.7f), 0.7f);
  Random::SetState(StateYielding(0));
  EXPECT_EQ(Random::Range(-3.0f, 0.7f), -3.0f);
  Random::SetState(StateYielding(0xFFFFFFFFu));
  EXPECT_EQ(Random::Range(5.0f, 1.0f), 1.0f);

  Random::SetSeed(3);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = Random::Range(0.1f, 0.3f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.3f);
    const float reversed = Random::Range(2.0f, -1.0f);
    ASSERT_GE(reversed, -1.0f);
    ASSERT_LE(reversed, 2.0f);
  }
}

TEST(RandomTest, IntRangeExcludesMax) {
  // The largest raw draw gives the last value below max, never max itself.
  Random::SetState(StateYielding(0xFFFFFFFFu));
  EXPECT_EQ(Random::Range(0, 10), 9);
  Random::SetState(StateYielding(0));
  EXPECT_EQ(Random::Range(-4, 10), -4);

  // An empty range returns its min.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MIN), INT_MIN);

  Random::SetSeed(11);
  std::set<int> seen;
  std::set<int> seenReversed;
  for (int i = 0; i < 3000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
    // With reversed arguments the second one is still the excluded end, which leaves 3, 4 and 5.
    const int r = Random::Range(5, 2);
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 5);
    seenReversed.insert(r);
    // This width is 2^32 - 1, which does not fit in an int.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(seenReversed, (std::set<int>{3, 4, 5}));
}

TEST(RandomTest, InsideUnitCircleCoversTheDisc) {
  Random::SetSeed(5);
  int quadrants[4] = {};
  for (int i = 0; i < 4000; ++i) {
    const auto [x, y] = Random::InsideUnitCircle();
    ASSERT_LE(x * x + y * y, 1.0f);
    // A negative x adds 1 and a negative y adds 2, so (-0.2, 0.3) counts in slot 1.
    ++quadrants[(x < 0 ? 1 : 0) + (y < 0 ? 2 : 0)];
  }
  for (const int count : quadrants) {
    // An even spread gives about 1000 per quadrant with a deviation near 27, so 850 allows for
    // chance but not for a skewed disc.
    EXPECT_GT(count, 850);
  }
}

}  // namespace
}  // namespace lw
