#include <array>
#include <cmath>

#include "tools/audiobake/Effects.h"

namespace lw::audiobake {

namespace {

using namespace curve;

// Major pentatonic steps: any run of them sounds friendly, whatever is playing underneath.
constexpr std::array<int, 5> PENTATONIC{0, 2, 4, 7, 9};

double PentatonicNote(int root, int step) {
  const int octave = step >= 0 ? step / 5 : -((4 - step) / 5);
  const int index = step - octave * 5;
  return root + 12 * octave + PENTATONIC[std::size_t(index)];
}

Signal ButtonClick(Rng& rng, int) {
  Signal s;
  // A small wooden "tok": a quick downward blip over a round body, with a breath of noise for the contact.
  AddSine(s, 0.0, 0.08, Glide(1250, 720, 0.03), Pluck(0.002, 0.010));
  AddSine(s, 0.0, 0.12, Constant(330), [](double t) { return 0.7 * Pluck(0.002, 0.018)(t); });
  AddNoise(s, 0.0, 0.02, NoiseColour::White, Biquad::Kind::BandPass, 1.2, Constant(3200),
           [](double t) { return 0.25 * Pluck(0.001, 0.004)(t); }, rng);
  AddRoom(s, 0.12, 0.5, 0.1);
  return s;
}

void BrassNote(Signal& s, double start, double seconds, double note, double gain) {
  // FM with ratio 1 and a falling index is the classic bright-brass colour; vibrato arrives late.
  const double f = NoteHz(note);
  AddFm(s, start, seconds, Wobble(Constant(f), 5.5, 0.004), 1.0,
        [](double t) { return 0.8 + 1.6 * std::exp(-t * 8.0); },
        [=](double t) { return gain * Swell(0.02, seconds - 0.2, 0.18)(t); });
}

Signal KidsCheer(Rng& rng, int variant) {
  Signal s;
  const int root = variant == 0 ? 72 : 74;  // C5 or D5
  const std::array<int, 4> arpeggio{0, 4, 7, 12};
  for (std::size_t i = 0; i < arpeggio.size(); ++i) BrassNote(s, 0.11 * double(i), 0.16, root + arpeggio[i], 0.3);
  for (const int interval : {0, 4, 7, 12}) BrassNote(s, 0.46, 1.15, root + interval, 0.17);
  // A rising "hooray" of breathy noise stands in for the cheering children.
  AddNoise(s, 0.35, 1.3, NoiseColour::Pink, Biquad::Kind::BandPass, 1.5, Glide(900, 2400, 0.6),
           [](double t) { return 0.45 * Swell(0.25, 0.5, 0.55)(t); }, rng);
  for (int i = 0; i < 10; ++i) {
    AddBell(s, 0.5 + rng.Range(0.0, 1.0), NoteHz(PentatonicNote(root + 12, rng.Int(0, 7))), 0.07, 0.12);
  }
  AddRoom(s, 0.25, 0.7, 0.6);
  return s;
}

Signal StartAnimation(Rng& rng, int) {
  Signal s;
  const int root = 65;  // F4
  for (int i = 0; i < 12; ++i) AddBell(s, 0.12 * i, NoteHz(PentatonicNote(root, i)), 0.18 + 0.01 * i, 0.25);
  AddNoise(s, 0.0, 2.0, NoiseColour::Pink, Biquad::Kind::BandPass, 0.9, Glide(500, 4200, 1.6),
           [](double t) { return 0.25 * Swell(1.0, 0.3, 0.7)(t); }, rng);
  for (const int interval : {0, 7, 16}) {
    AddSine(s, 0.6, 2.2, Wobble(Constant(NoteHz(root - 12 + interval)), 4.0, 0.002),
            [](double t) { return 0.12 * Swell(0.9, 0.5, 0.8)(t); });
  }
  AddRoom(s, 0.35, 0.75, 0.8);
  return s;
}

void SoftString(Signal& s, double start, double seconds, double note, double gain, double tremolo) {
  AddHarmonic(s, start, seconds, Wobble(Constant(NoteHz(note)), 5.0, 0.003),
              Wobble([=](double t) { return gain * Swell(seconds * 0.35, seconds * 0.3, seconds * 0.35)(t); }, tremolo, 0.35),
              6, 1.6);
}

Signal Cliffhanger(Rng&, int) {
  Signal s;
  // A soft question: a minor chord with a raised sixth that never resolves, then a celesta rising a half step.
  for (const int note : {45, 52, 57, 60, 66}) SoftString(s, 0.0, 2.6, note, 0.1, 7.0);
  AddBell(s, 1.2, NoteHz(76), 0.25, 0.35);
  AddBell(s, 1.75, NoteHz(77), 0.28, 0.5);
  Soften(s, 5000);
  AddRoom(s, 0.35, 0.8, 1.0);
  return s;
}

Signal CutsceneCliffhanger(Rng& rng, int) {
  Signal s;
  for (const int note : {38, 45, 50, 53, 56}) SoftString(s, 0.0, 5.5, note, 0.08, 5.0);
  // A slow, soft heartbeat under the chord.
  for (int beat = 0; beat < 6; ++beat) {
    const double t = 0.4 + beat * 0.85;
    AddSine(s, t, 0.3, Glide(75, 48, 0.15), Pluck(0.006, 0.05));
    AddSine(s, t + 0.22, 0.3, Glide(65, 45, 0.15), [](double x) { return 0.6 * Pluck(0.006, 0.05)(x); });
  }
  AddNoise(s, 0.0, 5.5, NoiseColour::Pink, Biquad::Kind::LowPass, 0.7, Wobble(Constant(700), 0.3, 0.4),
           [](double t) { return 0.15 * Swell(2.0, 2.0, 1.5)(t); }, rng);
  AddBell(s, 3.9, NoteHz(74), 0.2, 0.6);
  AddBell(s, 4.4, NoteHz(75), 0.22, 0.8);
  Soften(s, 5000);
  AddRoom(s, 0.35, 0.8, 1.2);
  return s;
}

Signal WispGathered(Rng&, int variant) {
  Signal s;
  // Three chimes rising a fifth and an octave; the variants start on neighbouring pentatonic steps so a
  // quick row of gathered wisps climbs like a little tune.
  const double base = PentatonicNote(79, variant);  // from G5
  AddBell(s, 0.0, NoteHz(base), 0.35, 0.12);
  AddBell(s, 0.055, NoteHz(base + 7), 0.3, 0.14);
  AddBell(s, 0.11, NoteHz(base + 12), 0.28, 0.22);
  AddSine(s, 0.0, 0.5, Glide(NoteHz(base - 12), NoteHz(base), 0.12), [](double t) { return 0.12 * Pluck(0.01, 0.08)(t); });
  Soften(s, 9000);
  AddRoom(s, 0.22, 0.6, 0.45);
  return s;
}

Signal SpecialWispGathered(Rng& rng, int) {
  Signal s;
  const int root = 74;
  for (int i = 0; i < 6; ++i) AddBell(s, 0.07 * i, NoteHz(PentatonicNote(root, i * 2)), 0.3, 0.22);
  for (const int interval : {0, 4, 7, 12}) {
    AddSine(s, 0.35, 1.3, Wobble(Constant(NoteHz(root + interval)), 5.0, 0.003), [](double t) { return 0.1 * Swell(0.1, 0.4, 0.8)(t); });
  }
  for (int i = 0; i < 8; ++i) AddBell(s, 0.4 + rng.Range(0.0, 0.8), NoteHz(PentatonicNote(root + 12, rng.Int(0, 6))), 0.08, 0.1);
  Soften(s, 9000);
  AddRoom(s, 0.3, 0.7, 0.7);
  return s;
}

Signal RespawnFlowerGrowing(Rng& rng, int variant) {
  Signal s;
  const double root = variant == 0 ? 67 : 69;
  // The stem: a soft sine that rises while the flower unfolds.
  AddHarmonic(s, 0.0, 1.3, Wobble(Glide(NoteHz(root - 12), NoteHz(root + 7), 1.1), 6.0, 0.006),
              [](double t) { return 0.22 * Swell(0.25, 0.6, 0.45)(t); }, 3, 2.0);
  for (int i = 0; i < 6; ++i) AddBell(s, 0.15 + 0.17 * i, NoteHz(PentatonicNote(int(root), i)), 0.18, 0.2);
  // Leaves rustling open.
  AddNoise(s, 0.0, 1.2, NoiseColour::Pink, Biquad::Kind::BandPass, 1.0, Glide(1500, 4500, 1.0),
           [](double t) { return 0.08 * Swell(0.3, 0.4, 0.5)(t); }, rng);
  Soften(s, 8000);
  AddRoom(s, 0.3, 0.7, 0.6);
  return s;
}

Signal ThornHit(Rng& rng, int variant) {
  Signal s;
  const double pitch = variant == 0 ? 900 : 780;
  // A soft prick and a little "oh": nothing that startles.
  AddNoise(s, 0.0, 0.06, NoiseColour::White, Biquad::Kind::BandPass, 2.0, Constant(2400),
           [](double t) { return 0.35 * Pluck(0.001, 0.01)(t); }, rng);
  AddHarmonic(s, 0.01, 0.35, Glide(pitch, pitch * 0.45, 0.25), [](double t) { return 0.4 * Pluck(0.005, 0.06)(t); }, 3, 2.0);
  Soften(s, 6000);
  AddRoom(s, 0.15, 0.5, 0.2);
  return s;
}


Signal LightLow(Rng&, int) {
  Signal s;
  // Two soft, slightly falling chimes a minor third apart: "hurry, find a wisp", never an alarm.
  AddBell(s, 0.0, NoteHz(76), 0.3, 0.35);
  AddBell(s, 0.22, NoteHz(73), 0.28, 0.5);
  AddSine(s, 0.0, 0.9, Wobble(Constant(NoteHz(64)), 6.0, 0.004), [](double t) { return 0.1 * Swell(0.05, 0.3, 0.5)(t); });
  Soften(s, 7000);
  AddRoom(s, 0.22, 0.6, 0.4);
  return s;
}

Signal LightOut(Rng& rng, int) {
  Signal s;
  // The glow going out: a gentle descending sigh of bells over a fading breath.
  for (int i = 0; i < 5; ++i) AddBell(s, 0.1 * i, NoteHz(PentatonicNote(74, 4 - i)), 0.22 - 0.02 * i, 0.35);
  AddSine(s, 0.0, 1.3, Glide(NoteHz(67), NoteHz(55), 1.1), [](double t) { return 0.16 * Swell(0.05, 0.4, 0.8)(t); });
  AddNoise(s, 0.0, 1.0, NoiseColour::Pink, Biquad::Kind::BandPass, 0.8, Glide(2400, 500, 0.9),
           [](double t) { return 0.12 * Swell(0.1, 0.3, 0.6)(t); }, rng);
  Soften(s, 6000);
  AddRoom(s, 0.3, 0.7, 0.8);
  return s;
}

Signal LevelEndReached(Rng& rng, int) {
  Signal s;
  // The goal: a warm rising arpeggio that opens into a held chord with a shimmer on top.
  const int root = 72;
  const std::array<int, 5> steps{0, 4, 7, 12, 16};
  for (std::size_t i = 0; i < steps.size(); ++i) AddBell(s, 0.08 * double(i), NoteHz(root + steps[i]), 0.3, 0.5);
  for (const int interval : {0, 4, 7}) {
    AddSine(s, 0.3, 1.4, Wobble(Constant(NoteHz(root - 12 + interval)), 4.5, 0.003), [](double t) { return 0.12 * Swell(0.2, 0.5, 0.7)(t); });
  }
  AddNoise(s, 0.2, 1.2, NoiseColour::Pink, Biquad::Kind::BandPass, 1.2, Glide(2000, 6000, 1.0),
           [](double t) { return 0.07 * Swell(0.4, 0.3, 0.5)(t); }, rng);
  Soften(s, 9000);
  AddRoom(s, 0.3, 0.75, 0.9);
  return s;
}

Signal PopupOpen(Rng&, int) {
  Signal s;
  // A round "bloop" rising a fourth: something friendly arrived.
  AddSine(s, 0.0, 0.22, Glide(NoteHz(67), NoteHz(72), 0.07), Pluck(0.004, 0.06));
  AddBell(s, 0.05, NoteHz(84), 0.18, 0.2);
  Soften(s, 8000);
  AddRoom(s, 0.15, 0.5, 0.25);
  return s;
}

Signal SlideIn(Rng& rng, int) {
  Signal s;
  // A soft airy swish that lands on a little tick.
  AddNoise(s, 0.0, 0.3, NoiseColour::Pink, Biquad::Kind::BandPass, 1.0, Glide(900, 3200, 0.25),
           [](double t) { return 0.4 * Swell(0.18, 0.02, 0.1)(t); }, rng);
  AddBell(s, 0.24, NoteHz(88), 0.12, 0.15);
  Soften(s, 8000);
  AddRoom(s, 0.12, 0.5, 0.2);
  return s;
}

Signal UnlockFlight(Rng& rng, int) {
  Signal s;
  // The guide flying to the next level on the map: a long whoosh that rises with a climbing run of chimes.
  AddNoise(s, 0.0, 1.6, NoiseColour::Pink, Biquad::Kind::BandPass, 1.1, Glide(600, 3400, 1.4),
           [](double t) { return 0.3 * Swell(0.5, 0.6, 0.5)(t); }, rng);
  for (int i = 0; i < 8; ++i) AddBell(s, 0.15 + 0.16 * i, NoteHz(PentatonicNote(72, i)), 0.14 + 0.01 * i, 0.25);
  Soften(s, 9000);
  AddRoom(s, 0.28, 0.7, 0.7);
  return s;
}

Signal StarReveal(Rng& rng, int variant) {
  Signal s;
  // A star lighting up in the sky: a bright sparkle and a high bell; the variants sit on neighbouring notes.
  const double note = PentatonicNote(84, variant);
  AddBell(s, 0.0, NoteHz(note), 0.3, 0.6);
  AddBell(s, 0.04, NoteHz(note + 12), 0.16, 0.4);
  for (int i = 0; i < 5; ++i) AddBell(s, 0.05 + rng.Range(0.0, 0.4), NoteHz(PentatonicNote(96, rng.Int(0, 5))), 0.05, 0.12);
  Soften(s, 10000);
  AddRoom(s, 0.3, 0.75, 0.8);
  return s;
}

}  // namespace

void AddInterfaceEffects(std::vector<EffectRecipe>& recipes) {
  recipes.push_back({"UIButtonClickedStandard", "UIButtonClickedStandard", 1, false, -18.0, ButtonClick});
  recipes.push_back({"KidsCheer", "KidsCheer", 2, false, -18.0, KidsCheer});
  recipes.push_back({"StartAnimation", "StartAnimation", 1, false, -19.0, StartAnimation});
  recipes.push_back({"Cliffhanger", "Cliffhanger", 1, false, -20.0, Cliffhanger});
  recipes.push_back({"SFXCutsceneCliffhanger", "SFXCutsceneCliffhanger", 1, false, -21.0, CutsceneCliffhanger});
  recipes.push_back({"RespawnFLowerGrowing", "RespawnFLowerGrowing", 2, false, -19.0, RespawnFlowerGrowing});
  recipes.push_back({"WispGathered", "", 5, false, -18.0, WispGathered});
  recipes.push_back({"SpecialWispGathered", "", 1, false, -18.0, SpecialWispGathered});
  recipes.push_back({"ThornHit", "", 2, false, -18.0, ThornHit});
  recipes.push_back({"LightLow", "", 1, false, -20.0, LightLow});
  recipes.push_back({"LightOut", "", 1, false, -19.0, LightOut});
  recipes.push_back({"LevelEndReached", "", 1, false, -18.0, LevelEndReached});
  recipes.push_back({"PopupOpen", "", 1, false, -20.0, PopupOpen});
  recipes.push_back({"SlideIn", "", 1, false, -21.0, SlideIn});
  recipes.push_back({"UnlockFlight", "", 1, false, -19.0, UnlockFlight});
  recipes.push_back({"StarReveal", "", 3, false, -20.0, StarReveal});
}

}  // namespace lw::audiobake
