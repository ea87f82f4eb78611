/*
 * Converts notes to pitches, fits frequencies to a loop and joins the four effect groups into one
 * list.
 */
#include "tools/audiobake/Effects.h"

#include <algorithm>
#include <cmath>

namespace lw::audiobake {

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double LoopHz(double frequency, double loopSeconds) {
  // Halving before rounding keeps the count even: 92 Hz over 3.7 s is 340.4 cycles, so 340.
  const double cycles = std::max(2.0, 2.0 * std::round(frequency * loopSeconds / 2.0));
  return cycles / loopSeconds;
}

std::vector<EffectRecipe> EffectRecipes() {
  std::vector<EffectRecipe> recipes;
  AddInterfaceEffects(recipes);
  AddCreatureEffects(recipes);
  AddWorldEffects(recipes);
  AddLivingEffects(recipes);
  return recipes;
}

}  // namespace lw::audiobake
