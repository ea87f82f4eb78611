/*
 * Builds one-shot world sounds and looping beds by mixing simple layers: sines, harmonics, FM,
 * noise, bubbles and bells. A recipe starts with an empty Signal, adds layers at offsets in
 * seconds, and usually ends with Soften and then AddRoom over the whole mix. The layers draw from
 * one Rng in turn, so adding, dropping or moving one that draws changes the random values of those
 * after it. AddWorldEffects appends the recipes to the caller's list.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/audiobake/Clip.h"
#include "tools/audiobake/Effects.h"

namespace lw::audiobake {

namespace {

using namespace curve;

// Size divides the main pitches and multiplies the noise's times, so a bigger splash is lower and
// longer. At size 1.2 the noise lasts 0.54 s and falls from about 2667 to 583 Hz; at 0.6 it lasts
// 0.27 s and falls from about 5333 to 1167 Hz.
Signal WaterSplash(Rng& rng, int variant) {
  Signal s;
  // Each variant has its own size: a drop, a plop, a splash, a big splash, a skim.
  constexpr std::array<double, 5> SIZES{0.6, 0.8, 1.0, 1.2, 0.9};
  // The modulo keeps the index inside the table: variant 5 would take the size of variant 0 again.
  const double size = SIZES[std::size_t(variant) % SIZES.size()];
  AddNoise(s, 0.0, 0.45 * size, NoiseColour::Pink, Biquad::Kind::BandPass, 0.9,
           Glide(3200 / size, 700 / size, 0.25 * size), [=](double t) { return 0.55 * Pluck(0.004, 0.06 * size)(t); }, rng);
  AddSine(s, 0.0, 0.12, Glide(500 / size, 220 / size, 0.08), [](double t) { return 0.3 * Pluck(0.002, 0.02)(t); });
  // The count follows the variant and not the size: 4, 6, 8, 10 and 12 for variants 0 to 4.
  const int bubbles = 4 + variant * 2;
  for (int i = 0; i < bubbles; ++i) AddBubble(s, rng.Range(0.03, 0.4 * size), rng.Range(450, 1300) / size, rng.Range(0.08, 0.2));
  // Droplets falling back.
  for (int i = 0; i < 3; ++i) AddBubble(s, rng.Range(0.2, 0.5) * size, rng.Range(1500, 2600), 0.06);
  Soften(s, 8000);
  AddRoom(s, 0.15, 0.55, 0.25);
  return s;
}

Signal Slime(Rng& rng, int variant) {
  Signal s;
  // The filter's half sine climbs from 250 to 1350 Hz and returns within 0.4 s times stretch, just
  // before the noise ends. The min holds it there; past that point the sine would turn negative
  // and pull the cut-off below 250 Hz.
  const double stretch = 1.0 + 0.15 * variant;
  // A wet squelch: brown noise through a resonant low-pass that opens and closes.
  AddNoise(s, 0.0, 0.45 * stretch, NoiseColour::Brown, Biquad::Kind::LowPass, 5.0,
           [=](double t) { return 250 + 1100 * std::sin(std::min(1.0, t / (0.4 * stretch)) * 3.14159); },
           [=](double t) { return 0.6 * Swell(0.04, 0.2 * stretch, 0.2 * stretch)(t); }, rng);
  // Variants 0 to 2 get three, four and five blips, each rising by a factor of 1.6, so one at 200
  // Hz ends at 320.
  for (int i = 0; i < 3 + variant; ++i) {
    const double f = rng.Range(140, 320);
    AddSine(s, rng.Range(0.05, 0.4 * stretch), 0.12, Glide(f, f * 1.6, 0.08), [](double t) { return 0.3 * Pluck(0.004, 0.025)(t); });
  }
  Soften(s, 4000);
  AddRoom(s, 0.1, 0.5, 0.2);
  return s;
}

Signal SmasherDown(Rng& rng, int variant) {
  Signal s;
  // Depth lowers only the two pitched layers. Variant 2 scales them by 0.84, so the 95 to 42 Hz
  // drop becomes about 80 to 35 Hz.
  const double depth = 1.0 - 0.08 * variant;
  // Heavy but round: a low drop in pitch, a rumble, then the dust settling.
  AddSine(s, 0.0, 0.7, Glide(95 * depth, 42 * depth, 0.25), Pluck(0.004, 0.09));
  AddHarmonic(s, 0.0, 0.4, Glide(190 * depth, 80 * depth, 0.15), [](double t) { return 0.25 * Pluck(0.003, 0.04)(t); }, 4, 1.5);
  AddNoise(s, 0.0, 0.6, NoiseColour::Brown, Biquad::Kind::LowPass, 0.8, Constant(500), [](double t) { return 0.5 * Pluck(0.003, 0.07)(t); }, rng);
  AddNoise(s, 0.05, 0.9, NoiseColour::Pink, Biquad::Kind::HighPass, 0.7, Constant(2200),
           [](double t) { return 0.07 * Swell(0.08, 0.2, 0.6)(t); }, rng);
  Soften(s, 5000);
  AddRoom(s, 0.2, 0.6, 0.4);
  return s;
}

Signal RockFall(Rng& rng, int) {
  Signal s;
  // Six impacts 0.09 s apart. The jitter of up to 0.05 s is smaller than that spacing, so they
  // stay in order while the tone's level steps down from 0.5 to 0.2.
  for (int i = 0; i < 6; ++i) {
    const double t = 0.05 + 0.09 * i + rng.Range(0.0, 0.05);
    const double f = rng.Range(110, 200);
    AddSine(s, t, 0.3, Glide(f, f * 0.6, 0.12), [=](double x) { return (0.5 - 0.06 * i) * Pluck(0.002, 0.035)(x); });
    AddNoise(s, t, 0.12, NoiseColour::Brown, Biquad::Kind::LowPass, 1.0, Constant(900), [](double x) { return 0.3 * Pluck(0.002, 0.02)(x); }, rng);
  }
  Soften(s, 5000);
  AddRoom(s, 0.2, 0.6, 0.3);
  return s;
}

Signal SlimeRelease(Rng& rng, int) {
  Signal s;
  // Pulling free: a short wet pop that rises, lighter than the catch.
  AddNoise(s, 0.0, 0.25, NoiseColour::Brown, Biquad::Kind::LowPass, 4.0, Glide(300, 1400, 0.15),
           [](double t) { return 0.5 * Swell(0.02, 0.06, 0.12)(t); }, rng);
  // The tone waits 0.12 s, when the filter's 0.15 s rise is nearly done, so the pop comes at the
  // end of the pull.
  AddSine(s, 0.12, 0.15, Glide(220, 520, 0.07), [](double t) { return 0.35 * Pluck(0.003, 0.03)(t); });
  Soften(s, 4500);
  AddRoom(s, 0.1, 0.5, 0.15);
  return s;
}

// The noise band rises here, where in WaterSplash it falls; that direction is what tells leaving
// from entering.
Signal WaterExit(Rng& rng, int) {
  Signal s;
  // Leaving the water: a light upward drip-splash and a few drops falling back.
  AddNoise(s, 0.0, 0.25, NoiseColour::Pink, Biquad::Kind::BandPass, 1.0, Glide(900, 2600, 0.18),
           [](double t) { return 0.35 * Pluck(0.006, 0.05)(t); }, rng);
  for (int i = 0; i < 5; ++i) AddBubble(s, 0.08 + rng.Range(0.0, 0.3), rng.Range(1400, 2800), 0.06);
  Soften(s, 8000);
  AddRoom(s, 0.15, 0.55, 0.25);
  return s;
}

// Beds and scene loops are made a little longer than they loop and cross-faded into themselves.

Signal MachineHum(Rng& rng, int) {
  Signal s;
  const double seconds = 5.0;
  // The length that remains once the crossfade has taken its share. Hum pitches and wobble rates
  // are fitted to this and not to seconds, because this is the period that repeats.
  const double loop = seconds - LOOP_CROSSFADE;
  AddHarmonic(s, 0.0, seconds, Constant(LoopHz(55, loop)), Constant(0.25), 8, 1.2);
  AddHarmonic(s, 0.0, seconds, Constant(LoopHz(110.5, loop)), Wobble(Constant(0.08), LoopHz(0.4, loop), 0.5), 5, 1.5);
  AddNoise(s, 0.0, seconds, NoiseColour::Pink, Biquad::Kind::LowPass, 0.7, Constant(800), Constant(0.08), rng);
  Soften(s, 3000);
  return s;
}

Signal WaterfallLoop(Rng& rng, int) {
  Signal s;
  const double seconds = 5.0;
  AddNoise(s, 0.0, seconds, NoiseColour::Pink, Biquad::Kind::LowPass, 0.6, Wobble(Constant(1800), 0.23, 0.15), Constant(0.5), rng);
  AddNoise(s, 0.0, seconds, NoiseColour::Brown, Biquad::Kind::LowPass, 0.7, Constant(300), Constant(0.3), rng);
  // Starting no later than 0.3 s before the end leaves each bubble room to sound.
  for (int i = 0; i < 16; ++i) AddBubble(s, rng.Range(0.0, seconds - 0.3), rng.Range(600, 1800), 0.05);
  return s;
}

Signal CogTurning(Rng& rng, int) {
  Signal s;
  // Eight soft ticks a cycle; a brass ping every fourth, like a gear tooth catching.
  for (int i = 0; i < 9; ++i) {
    // Ticks fall at 0, 0.3 and so on up to 2.4 s. The ninth has an even index divisible by four,
    // so it repeats the first one's pitches and bell, as the start of the next cycle should.
    const double t = 0.3 * i;
    AddNoise(s, t, 0.05, NoiseColour::White, Biquad::Kind::BandPass, 4.0, Constant(i % 2 == 0 ? 2200 : 1800),
             [](double x) { return 0.3 * Pluck(0.001, 0.006)(x); }, rng);
    AddSine(s, t, 0.08, Constant(i % 2 == 0 ? 420 : 380), [](double x) { return 0.2 * Pluck(0.001, 0.012)(x); });
    if (i % 4 == 0) AddBell(s, t, 1180, 0.06, 0.08);
  }
  // Fixes the length at 2.7 s, one tick spacing after the last tick, whatever the layers' tails
  // came to.
  s.resize(std::size_t(2.7 * SAMPLE_RATE), 0.0f);
  Soften(s, 6000);
  AddRoom(s, 0.15, 0.5, 0.0);
  return s;
}

// Scatters bells at random times, leaving the last second free for ringing, so seconds must be
// more than 1.
void Sparkles(Signal& s, double seconds, int count, int root, double gain, Rng& rng) {
  constexpr std::array<int, 5> STEPS{0, 2, 4, 7, 9};
  for (int i = 0; i < count; ++i) {
    // The steps form a major pentatonic scale, so random notes do not clash. Root 81 with step 7
    // and the upper octave gives 81 + 7 + 12 = 100. The upper bound 4 must follow the size of
    // STEPS.
    const int note = root + STEPS[std::size_t(rng.Int(0, 4))] + 12 * rng.Int(0, 1);
    AddBell(s, rng.Range(0.0, seconds - 1.0), NoteHz(note), gain * rng.Range(0.5, 1.0), 0.25);
  }
}

// A sustained chord with one harmonic layer per note. Gain applies to each note and is not shared
// out, so a chord with more notes is louder.
void Pad(Signal& s, double seconds, std::initializer_list<int> notes, double gain) {
  const double loop = seconds - LOOP_CROSSFADE;
  for (const int note : notes) {
    // The remainder gives pitch wobbles of 0.2, 0.25 or 0.3 Hz before fitting, so that notes do
    // not all waver together.
    AddHarmonic(s, 0.0, seconds, Wobble(Constant(LoopHz(NoteHz(note), loop)), LoopHz(0.2 + 0.05 * (note % 3), loop), 0.002),
                Wobble(Constant(gain), LoopHz(0.13, loop), 0.3), 4, 2.0);
  }
}

Signal CutsceneForest(Rng& rng, int) {
  Signal s;
  const double seconds = 11.0;
  AddNoise(s, 0.0, seconds, NoiseColour::Pink, Biquad::Kind::LowPass, 0.7, Wobble(Constant(600), 0.11, 0.4), Constant(0.25), rng);
  for (int i = 0; i < 18; ++i) {
    // Crickets: short bursts of a high chirp.
    const double t = rng.Range(0.0, seconds - 0.5);
    // Three 30 ms pulses, 45 ms apart, make one chirp of 0.12 s, well inside the half second kept
    // free at the end.
    for (int k = 0; k < 3; ++k) {
      AddFm(s, t + 0.045 * k, 0.03, Constant(4200), 0.05, Constant(2.0), [](double x) { return 0.04 * Swell(0.005, 0.015, 0.01)(x); });
    }
  }
  // Root 81 lies two octaves above the pad's lowest note, 57, which keeps the bells in the chord's
  // key. The lake and the finale also place the root whole octaves above their lowest note.
  Sparkles(s, seconds, 10, 81, 0.1, rng);
  Pad(s, seconds, {57, 64, 69}, 0.03);
  Soften(s, 7000);
  AddRoom(s, 0.3, 0.75, 0.0);
  return s;
}

Signal CutsceneCave(Rng& rng, int) {
  Signal s;
  const double seconds = 11.0;
  const double loop = seconds - LOOP_CROSSFADE;
  AddHarmonic(s, 0.0, seconds, Wobble(Constant(LoopHz(55, loop)), LoopHz(0.1, loop), 0.004),
              Wobble(Constant(0.15), LoopHz(0.09, loop), 0.3), 6, 1.6);
  AddNoise(s, 0.0, seconds, NoiseColour::Brown, Biquad::Kind::LowPass, 0.7, Constant(200), Wobble(Constant(0.3), 0.07, 0.5), rng);
  for (int i = 0; i < 9; ++i) AddBubble(s, rng.Range(0.2, seconds - 0.5), rng.Range(900, 1700), 0.25);
  Soften(s, 6000);
  AddRoom(s, 0.45, 0.85, 0.0);
  return s;
}

Signal CutsceneLake(Rng& rng, int) {
  Signal s;
  const double seconds = 11.0;
  AddNoise(s, 0.0, seconds, NoiseColour::Pink, Biquad::Kind::BandPass, 0.8, Wobble(Constant(550), 0.18, 0.35),
           Wobble(Constant(0.35), 0.22, 0.5), rng);
  Pad(s, seconds, {63, 67, 70, 74}, 0.025);
  Sparkles(s, seconds, 8, 75, 0.09, rng);
  Soften(s, 7000);
  AddRoom(s, 0.35, 0.8, 0.0);
  return s;
}

Signal CutsceneMachine(Rng& rng, int) {
  Signal s;
  const double seconds = 10.5 + LOOP_CROSSFADE;  // fourteen clanks of 0.75 s
  const double loop = seconds - LOOP_CROSSFADE;
  AddHarmonic(s, 0.0, seconds, Constant(LoopHz(60, loop)), Constant(0.12), 6, 1.3);
  for (int i = 0; i < 14; ++i) {
    // Keeps the beat across the seam: the last clank falls at 10.15 s, and the next would fall at
    // 10.9, which is 0.4 s into the next 10.5 s loop. The count must stay even so that the two
    // pitches keep alternating there.
    const double t = 0.4 + 0.75 * i;
    // The modulation depth starts at 2 and dies quickly, to about 0.74 after 0.05 s, so the strike
    // is bright and the ring after it plainer.
    AddFm(s, t, 0.5, Constant(i % 2 == 0 ? 392 : 294), 1.41, [](double x) { return 2.0 * std::exp(-x * 20.0); },
          [](double x) { return 0.12 * Pluck(0.002, 0.06)(x); });
  }
  for (int i = 0; i < 3; ++i) {
    AddNoise(s, 1.0 + 3.3 * i, 1.4, NoiseColour::White, Biquad::Kind::HighPass, 0.7, Constant(3000),
             [](double x) { return 0.06 * Swell(0.4, 0.4, 0.6)(x); }, rng);
  }
  Soften(s, 6500);
  AddRoom(s, 0.3, 0.7, 0.0);
  return s;
}

Signal CutsceneFinale(Rng& rng, int) {
  Signal s;
  const double seconds = 11.0;
  Pad(s, seconds, {53, 60, 65, 69, 72}, 0.035);
  AddNoise(s, 0.0, seconds, NoiseColour::Pink, Biquad::Kind::LowPass, 0.7, Wobble(Constant(900), 0.09, 0.5), Constant(0.12), rng);
  Sparkles(s, seconds, 16, 77, 0.1, rng);
  Soften(s, 8000);
  AddRoom(s, 0.35, 0.8, 0.0);
  return s;
}

}  // namespace

// The number in each entry must suit its recipe: the 5 for GameWaterSplash matches the five
// entries of SIZES. The flag is true for just the recipes built as loops.
void AddWorldEffects(std::vector<EffectRecipe>& recipes) {
  recipes.push_back({"GameSmasherDown", "GameSmasherDown", 3, false, -17.0, SmasherDown});
  recipes.push_back({"GameWaterSplash", "GameWaterSplash", 5, false, -18.0, WaterSplash});
  recipes.push_back({"Slime", "Slime", 3, false, -19.0, Slime});
  recipes.push_back({"SFXCutscene1", "SFXCutscene1", 1, true, -24.0, CutsceneForest});
  recipes.push_back({"SFXCutscene2", "SFXCutscene2", 1, true, -24.0, CutsceneCave});
  recipes.push_back({"SFXCutscene3", "SFXCutscene3", 1, true, -24.0, CutsceneLake});
  recipes.push_back({"SFXCutscene4", "SFXCutscene4", 1, true, -24.0, CutsceneMachine});
  recipes.push_back({"SFXCutscene5", "SFXCutscene5", 1, true, -24.0, CutsceneFinale});
  // RockFall ignores its variant, so its takes can differ only through the Rng.
  recipes.push_back({"RockFall", "", 2, false, -18.0, RockFall});
  recipes.push_back({"SlimeRelease", "", 1, false, -20.0, SlimeRelease});
  recipes.push_back({"WaterExit", "", 1, false, -20.0, WaterExit});
  recipes.push_back({"MachineHum", "", 1, true, -24.0, MachineHum});
  recipes.push_back({"WaterfallLoop", "", 1, true, -24.0, WaterfallLoop});
  recipes.push_back({"CogTurning", "", 1, true, -22.0, CogTurning});
}

}  // namespace lw::audiobake
