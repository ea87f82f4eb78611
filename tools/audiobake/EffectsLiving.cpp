#include <cmath>

#include "tools/audiobake/Clip.h"
#include "tools/audiobake/Effects.h"

namespace lw::audiobake {

namespace {

using namespace curve;

// The small sounds of the living scenery, referenced by file from their templates: a stone knocking on rock,
// a geyser's puff of steam, a butterfly taking off.

Signal StoneKnock(Rng& rng, int variant) {
  Signal s;
  const double f = 180 + 40 * variant;
  // Two knocks, the second a small bounce: a hollow wooden-stone tock, soft at the edge.
  AddSine(s, 0.0, 0.25, Glide(f, f * 0.7, 0.06), Pluck(0.002, 0.03));
  AddHarmonic(s, 0.0, 0.15, Constant(f * 2.3), [](double t) { return 0.18 * Pluck(0.002, 0.015)(t); }, 3, 1.6);
  AddNoise(s, 0.0, 0.12, NoiseColour::Brown, Biquad::Kind::LowPass, 0.9, Constant(1200),
           [](double t) { return 0.35 * Pluck(0.002, 0.02)(t); }, rng);
  AddSine(s, 0.16, 0.18, Glide(f * 1.05, f * 0.75, 0.05), [](double t) { return 0.4 * Pluck(0.002, 0.02)(t); });
  // The dust it throws.
  AddNoise(s, 0.02, 0.5, NoiseColour::Pink, Biquad::Kind::HighPass, 0.7, Constant(2500),
           [](double t) { return 0.05 * Swell(0.05, 0.1, 0.3)(t); }, rng);
  Soften(s, 6000);
  AddRoom(s, 0.2, 0.5, 0.25);
  return s;
}

Signal GeyserPuff(Rng& rng, int) {
  Signal s;
  // A breath of steam: noise that swells and settles, its colour opening then closing, over a low gurgle.
  AddNoise(s, 0.0, 1.4, NoiseColour::Pink, Biquad::Kind::BandPass, 0.6,
           [](double t) { return 900 + 2600 * std::sin(std::min(1.0, t / 1.4) * 3.14159); },
           [](double t) { return 0.5 * Swell(0.12, 0.5, 0.75)(t); }, rng);
  for (int i = 0; i < 5; ++i) AddBubble(s, rng.Range(0.0, 0.3), rng.Range(180, 320), 0.12);
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.2);
  return s;
}

Signal ButterflyFlutter(Rng& rng, int) {
  Signal s;
  // Soft wing beats, quickening as it lifts off: short puffs of band-passed air, no tone.
  double t = 0.0;
  for (int i = 0; i < 9; ++i) {
    const double gap = 0.11 - 0.006 * i;
    AddNoise(s, t, 0.07, NoiseColour::Pink, Biquad::Kind::BandPass, 1.2, Constant(rng.Range(700, 1100)),
             [=](double x) { return (0.35 - 0.02 * i) * Swell(0.015, 0.01, 0.045)(x); }, rng);
    t += gap;
  }
  AddBell(s, 0.05, 2637, 0.03, 0.25); // a glint of its glow
  Soften(s, 6000);
  AddRoom(s, 0.15, 0.5, 0.2);
  return s;
}

}  // namespace

void AddLivingEffects(std::vector<EffectRecipe>& recipes) {
  recipes.push_back({"StoneKnock", "", 1, false, -20.0, StoneKnock});
  recipes.push_back({"GeyserPuff", "", 1, false, -21.0, GeyserPuff});
  recipes.push_back({"ButterflyFlutter", "", 1, false, -22.0, ButterflyFlutter});
}

}  // namespace lw::audiobake
