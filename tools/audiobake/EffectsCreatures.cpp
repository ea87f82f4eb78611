/*
 * Builds the sounds of two robot families, healthy and broken, by layering voices into one Signal
 * per sound. Small helpers add a voice at a start time in seconds; Sputter instead scales what is
 * already there, so it has to run after the voice it breaks up and before those that should stay
 * whole. Each recipe then softens the finished mix, and the one-shots add a room last.
 * AddCreatureEffects stores the recipe functions as callbacks, so building the list renders
 * nothing.
 */
#include <algorithm>
#include <cmath>

#include "tools/audiobake/Clip.h"
#include "tools/audiobake/Effects.h"

namespace lw::audiobake {

namespace {

using namespace curve;

// The mining robots speak in servo whirrs and small FM beeps; their broken versions stutter and droop.

void Servo(Signal& s, double start, double seconds, double from, double to, double gain) {
  // The three envelope parts add up to the full length, so the whirr fades out just as it ends.
  // That needs more than 0.09 s; the shortest call, 0.16 s, leaves 0.07 s for the middle.
  AddHarmonic(s, start, seconds, Wobble(Glide(from, to, seconds), 38.0, 0.02),
              [=](double t) { return gain * Swell(0.03, seconds - 0.09, 0.06)(t); }, 6, 1.3);
}

void Beep(Signal& s, double start, double seconds, double from, double to, double gain) {
  // The pitch arrives after 60% of the length, so the ear catches the target note before the beep
  // ends.
  AddFm(s, start, seconds, Glide(from, to, seconds * 0.6), 2.0, Constant(0.6),
        [=](double t) { return gain * Swell(0.01, seconds - 0.05, 0.04)(t); });
}

void Crackle(Signal& s, double start, double seconds, int count, double gain, Rng& rng) {
  for (int i = 0; i < count; ++i) {
    // A burst may start at the very end of the span and ring 25 ms past it.
    AddNoise(s, start + rng.Range(0.0, seconds), 0.025, NoiseColour::White, Biquad::Kind::BandPass, 3.0,
             Constant(rng.Range(1500, 4000)), [=](double t) { return gain * Pluck(0.001, 0.004)(t); }, rng);
  }
}

// Gates a span of a signal on and off, the sound of a motor that keeps losing its power.
void Sputter(Signal& s, double start, double seconds, double rate, Rng& rng) {
  const std::size_t first = std::size_t(start * SAMPLE_RATE);
  // Clamped to the samples that exist: a span starting beyond the end gives a count of zero and
  // changes nothing.
  const std::size_t count = std::min(s.size() - std::min(s.size(), first), std::size_t(seconds * SAMPLE_RATE));
  double level = 1.0;
  double target = 1.0;
  for (std::size_t i = 0; i < count; ++i) {
    // Draws a new target every 1/rate seconds, with a 35% chance of a dropout to 0.15. The rate
    // has to stay below SAMPLE_RATE, or the divisor becomes zero.
    if (i % std::size_t(SAMPLE_RATE / rate) == 0) target = rng.Uniform() < 0.35 ? 0.15 : 1.0;
    // Closes 0.4% of the gap per sample, so the gate slides between levels; a hard jump would
    // click.
    level += (target - level) * 0.004;
    s[first + i] *= float(level);
  }
}

Signal BotWakeUp(Rng&, int) {
  Signal s;
  Servo(s, 0.0, 0.55, 110, 320, 0.35);
  Beep(s, 0.5, 0.1, 880, 880, 0.3);
  Beep(s, 0.64, 0.14, 1320, 1320, 0.3);
  AddBell(s, 0.82, 1760, 0.12, 0.15);
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.3);
  return s;
}

Signal BotShutDown(Rng&, int) {
  Signal s;
  Beep(s, 0.0, 0.1, 1320, 1320, 0.3);
  Beep(s, 0.13, 0.1, 990, 990, 0.3);
  Beep(s, 0.26, 0.18, 660, 600, 0.3);
  Servo(s, 0.35, 0.7, 320, 70, 0.35);
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.3);
  return s;
}

Signal BotLook(Rng& rng, int variant) {
  Signal s;
  // The second variant is the same gesture about two semitones higher.
  const double lift = variant == 0 ? 1.0 : 1.12;
  Servo(s, 0.0, 0.16, 200 * lift, 330 * lift, 0.3);
  Servo(s, 0.24, 0.16, 330 * lift, 220 * lift, 0.3);
  // A curious "boop-beep?" that rises at the end like a question.
  Beep(s, 0.46, 0.09, 740 * lift, 740 * lift, 0.25);
  Beep(s, 0.58, 0.16, 880 * lift, 1180 * lift * rng.Range(0.98, 1.02), 0.25);
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.25);
  return s;
}

Signal BrokenBotIdle(Rng& rng, int) {
  Signal s;
  const double seconds = 4.0;
  const double loop = seconds - LOOP_CROSSFADE;
  // The loop is 3.7 s, so 0.7 Hz becomes two wobbles per round, about 0.54 Hz. The gain stays
  // constant because a fade would be heard as a dip at the seam.
  AddHarmonic(s, 0.0, seconds, Wobble(Constant(LoopHz(92, loop)), LoopHz(0.7, loop), 0.03), Constant(0.18), 7, 1.4);
  Sputter(s, 0.0, seconds, 7.0, rng);
  Crackle(s, 0.0, seconds, 14, 0.2, rng);
  // Both beeps stay clear of the first and last 0.3 s, which are blended together at the seam.
  Beep(s, 1.3, 0.2, 640, 560, 0.12);
  Beep(s, 3.1, 0.2, 600, 520, 0.1);
  Soften(s, 6000);
  return s;
}

Signal BrokenBotWakeUp(Rng& rng, int) {
  Signal s;
  Servo(s, 0.0, 0.8, 90, 300, 0.35);
  Sputter(s, 0.0, 0.8, 12.0, rng);
  Crackle(s, 0.0, 0.9, 6, 0.22, rng);
  // The ratio just off 2 makes the beep waver: at 880 Hz the lower sideband folds back to 888.8 Hz
  // and beats against the carrier, where exactly 2 would land on it.
  AddFm(s, 0.85, 0.3, Wobble(Constant(880), 9.0, 0.04), 2.01, Constant(0.8), [](double t) { return 0.25 * Swell(0.01, 0.22, 0.07)(t); });
  // A loose spring: the "sproing" of a part that did not quite click into place.
  AddSine(s, 1.1, 0.45, Wobble(Constant(420), 16.0, 0.08), [](double t) { return 0.22 * Pluck(0.004, 0.08)(t); });
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.3);
  return s;
}

Signal BrokenBotShutDown(Rng& rng, int) {
  Signal s;
  Servo(s, 0.0, 0.9, 300, 60, 0.35);
  Sputter(s, 0.0, 0.9, 10.0, rng);
  Crackle(s, 0.2, 0.8, 5, 0.18, rng);
  // A sad, drooping beep.
  AddFm(s, 0.7, 0.6, Glide(800, 380, 0.55), 2.0, Constant(0.5), [](double t) { return 0.25 * Swell(0.01, 0.45, 0.14)(t); });
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.3);
  return s;
}

Signal BrokenBotLook(Rng& rng, int) {
  Signal s;
  Servo(s, 0.0, 0.2, 190, 300, 0.3);
  // Only the first turn of the head stutters; the second servo is added afterwards and stays
  // steady.
  Sputter(s, 0.0, 0.2, 20.0, rng);
  Servo(s, 0.28, 0.2, 300, 180, 0.3);
  AddFm(s, 0.55, 0.25, Wobble(Glide(760, 980, 0.2), 11.0, 0.03), 2.02, Constant(0.7),
        [](double t) { return 0.25 * Swell(0.01, 0.18, 0.06)(t); });
  Crackle(s, 0.1, 0.6, 4, 0.18, rng);
  Soften(s, 7000);
  AddRoom(s, 0.15, 0.5, 0.25);
  return s;
}

// The squid robots: quick whooshing stabs with a metallic ring, electric hums.

void Whoosh(Signal& s, double start, double seconds, double from, double to, double gain, Rng& rng) {
  // Loudness peaks at 60% of the length with no hold, so a 0.14 s stab is loudest at 84 ms and is
  // already fading when the ping strikes at 0.12 s.
  AddNoise(s, start, seconds, NoiseColour::Pink, Biquad::Kind::BandPass, 1.4, Glide(from, to, seconds),
           [=](double t) { return gain * Swell(seconds * 0.6, 0.0, seconds * 0.4)(t); }, rng);
}

void Ping(Signal& s, double start, double frequency, double gain, double halfLife) {
  // Six half-lives bring the level down to 1/64, quiet enough to stop there. The FM index decays
  // faster than the loudness, so the ring starts bright and metallic and ends nearly pure.
  AddFm(s, start, halfLife * 6, Constant(frequency), 1.41, [=](double t) { return 2.5 * std::pow(0.5, t / (halfLife * 0.7)); },
        [=](double t) { return gain * Pluck(0.002, halfLife)(t); });
}

Signal SquidStab(Rng& rng, int variant) {
  Signal s;
  const double pitch = variant == 0 ? 660 : 740;
  Whoosh(s, 0.0, 0.14, 600, 3000, 0.4, rng);
  Ping(s, 0.12, pitch, 0.3, 0.07);
  AddSine(s, 0.12, 0.2, Glide(160, 90, 0.1), [](double t) { return 0.4 * Pluck(0.002, 0.03)(t); });
  Soften(s, 7000);
  AddRoom(s, 0.18, 0.55, 0.3);
  return s;
}

Signal SquidStandLight(Rng& rng, int) {
  Signal s;
  // A lamp coming on: a rising "vwoom" that settles into a soft electric hum with a glint on top.
  AddHarmonic(s, 0.0, 1.2, Glide(180, 540, 0.5), [](double t) { return 0.3 * Swell(0.15, 0.6, 0.45)(t); }, 4, 1.8);
  // The hum reaches full level at 0.5 s, just as the rising tone above arrives at 540 Hz, and both
  // end together at 1.2 s.
  AddHarmonic(s, 0.3, 0.9, Wobble(Constant(120), 50.0, 0.01), [](double t) { return 0.12 * Swell(0.2, 0.4, 0.3)(t); }, 5, 1.2);
  AddBell(s, 0.45, 1568, 0.15, 0.2);
  Whoosh(s, 0.0, 0.5, 400, 1800, 0.12, rng);
  Soften(s, 7000);
  AddRoom(s, 0.2, 0.6, 0.4);
  return s;
}

Signal SquidFlattenedStab(Rng& rng, int) {
  Signal s;
  Whoosh(s, 0.0, 0.12, 400, 1600, 0.35, rng);
  Ping(s, 0.1, 440, 0.25, 0.05);
  // Squashed flat: a low wobbling "boing".
  AddSine(s, 0.12, 0.55, Wobble(Glide(260, 200, 0.4), 11.0, 0.1), [](double t) { return 0.35 * Pluck(0.004, 0.1)(t); });
  Soften(s, 6000);
  AddRoom(s, 0.18, 0.55, 0.3);
  return s;
}

Signal SquidBrokeStab(Rng& rng, int) {
  Signal s;
  Whoosh(s, 0.0, 0.14, 600, 2400, 0.35, rng);
  Ping(s, 0.12, 620, 0.25, 0.06);
  // The droop and the crackle below share the same 0.6 s, so the sparks belong to the failing
  // tone.
  AddFm(s, 0.25, 0.6, Glide(500, 180, 0.5), 1.5, Constant(1.0), [](double t) { return 0.2 * Swell(0.01, 0.3, 0.29)(t); });
  Crackle(s, 0.25, 0.6, 8, 0.2, rng);
  Soften(s, 6500);
  AddRoom(s, 0.18, 0.55, 0.3);
  return s;
}

Signal SquidBrokenIdle(Rng& rng, int) {
  Signal s;
  const double seconds = 4.0;
  const double loop = seconds - LOOP_CROSSFADE;
  // Ratio 1.5 relies on LoopHz giving an even number of cycles: the modulator then completes a
  // whole number too and also meets itself in phase at the seam.
  AddFm(s, 0.0, seconds, Wobble(Constant(LoopHz(110, loop)), LoopHz(0.5, loop), 0.02), 1.5,
        Wobble(Constant(0.9), LoopHz(0.8, loop), 0.5), Constant(0.14));
  // Bubbles start no later than 3.7 s, where the overlap begins.
  for (int i = 0; i < 10; ++i) AddBubble(s, rng.Range(0.0, seconds - 0.3), rng.Range(300, 700), 0.12);
  Crackle(s, 0.0, seconds, 10, 0.16, rng);
  Soften(s, 6000);
  return s;
}

}  // namespace

// The loop flag has to be true for exactly those recipes that render LOOP_CROSSFADE extra, here
// the two idles, which are also levelled 4 dB below most one-shots. Recipes with two variants only
// tell 0 from the rest, so a higher count would need new cases in them.
void AddCreatureEffects(std::vector<EffectRecipe>& recipes) {
  recipes.push_back({"GameMiningBotWakeUp", "GameMiningBotWakeUp", 1, false, -18.0, BotWakeUp});
  recipes.push_back({"GameMiningBotShutDown", "GameMiningBotShutDown", 1, false, -18.0, BotShutDown});
  recipes.push_back({"GameMiningBotBrokenIdle", "GameMiningBotBrokenIdle", 1, true, -22.0, BrokenBotIdle});
  recipes.push_back({"GameMiningBotBrokenWakeUp", "GameMiningBotBrokenWakeUp", 1, false, -18.0, BrokenBotWakeUp});
  recipes.push_back({"GameMiningBotBrokenShutDown", "GameMiningBotBrokenShutDown", 1, false, -18.0, BrokenBotShutDown});
  recipes.push_back({"GameMiningBotLook", "GameMiningBotLook", 2, false, -18.0, BotLook});
  recipes.push_back({"GameMiningBotBrokenLook", "GameMiningBotBrokenLook", 1, false, -18.0, BrokenBotLook});
  recipes.push_back({"GameCalamariBotStab", "GameCalamariBotStab", 2, false, -18.0, SquidStab});
  recipes.push_back({"GameCalamariBotStandLight", "GameCalamariBotStandLight", 1, false, -19.0, SquidStandLight});
  recipes.push_back({"GameCalamariBotFlattenedStab", "GameCalamariBotFlattenedStab", 1, false, -18.0, SquidFlattenedStab});
  recipes.push_back({"GameCalamariBotBrokeStab", "GameCalamariBotBrokeStab", 1, false, -18.0, SquidBrokeStab});
  recipes.push_back({"GameCalamariBotBrokenIdle", "GameCalamariBotBrokenIdle", 1, true, -22.0, SquidBrokenIdle});
}

}  // namespace lw::audiobake
