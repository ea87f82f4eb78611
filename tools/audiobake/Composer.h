#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/audiobake/Midi.h"

namespace lw::audiobake {

enum class Mode { Major, Dorian, Mixolydian, Minor };
/// How the accompaniment plays the chords.
enum class ArpStyle { Flowing, Waltz, Ripple, Ostinato };

/// One piece of music: key, pace, form, harmony and instruments. Everything else (melody, voicings, the
/// little irregularities of a player) comes from the seed, so a song is the same on every bake.
struct SongPlan final {
  std::string name;     ///< file stem, e.g. "world1"
  std::string audioId;  ///< the sound id it serves, or empty
  int world = 0;        ///< 1-4, or 0 for the menus
  std::uint64_t seed = 1;
  int tonic = 60;       ///< MIDI note of the key's root
  Mode mode = Mode::Major;
  double beatsPerMinute = 76;
  int beatsPerBar = 4;
  std::string form = "ABA";          ///< sections of eight bars; A is the theme, B the contrast
  std::vector<int> progressionA;     ///< eight chords as scale degrees 0-6, one per bar
  std::vector<int> progressionB;
  ArpStyle arpStyle = ArpStyle::Flowing;
  int melodyProgram = 8;    ///< General MIDI programs, counted from 0
  int contrastProgram = 8;  ///< plays the melody of the B section
  int arpProgram = 46;
  int padProgram = 89;
  int bassProgram = 32;
  int counterProgram = 49;
};

/// A composed song and where its loop ends.
struct Song final {
  MidiFile midi;
  std::int64_t loopTicks = 0;
  double loopSeconds = 0.0;
  double tailSeconds = 0.0;
};

/// The songs the game plays: home, world map and one theme per world.
std::vector<SongPlan> SongPlans();

/// Writes out the plan as MIDI. No note starts at or after the loop point (a few ring on past it, as they
/// would into the next round); the file then runs on for tailSeconds so that the renderer keeps the ringing
/// and the reverb, which are folded onto the start.
Song Compose(const SongPlan& plan, double tailSeconds);

}  // namespace lw::audiobake
