#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "tools/audiobake/Synth.h"

namespace lw::audiobake {

/// One synthesised sound: its clip name, the sound id it serves (empty for clips that scenes reference by
/// file, such as the wisp chime), how many random variants to bake, whether it must loop seamlessly, and the
/// level it is normalised to.
struct EffectRecipe final {
  std::string_view name;
  std::string_view audioId;
  int variants = 1;
  bool loop = false;
  double targetRmsDb = -18.0;
  std::function<Signal(Rng& rng, int variant)> make;
};

/// Every effect the game plays, in manifest order.
std::vector<EffectRecipe> EffectRecipes();

/// The groups the list above is assembled from.
void AddInterfaceEffects(std::vector<EffectRecipe>& recipes);
void AddCreatureEffects(std::vector<EffectRecipe>& recipes);
void AddWorldEffects(std::vector<EffectRecipe>& recipes);
void AddLivingEffects(std::vector<EffectRecipe>& recipes);

/// Frequency of a MIDI note number.
double NoteHz(double note);

/// Looping recipes render LOOP_CROSSFADE seconds more than they loop; that overlap is cross-faded into the start.
inline constexpr double LOOP_CROSSFADE = 0.3;

/// The nearest frequency (or modulation rate) that completes an even number of cycles in loopSeconds, so a
/// steady tone continues across the loop seam in phase.
double LoopHz(double frequency, double loopSeconds);

}  // namespace lw::audiobake
