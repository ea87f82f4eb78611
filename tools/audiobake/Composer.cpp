/*
 * Composes a looping song as MIDI from a SongPlan. Compose first writes the section melodies with
 * MelodyWriter, then walks the plan's form and adds melody, pad, bass, accompaniment and strings
 * bar by bar. Pitches are handled as scale degrees and become MIDI notes only in DegreeNote, so
 * the same code serves each mode and key. Random choices come from a single Rng seeded by the
 * plan; adding, removing or reordering a draw therefore changes what follows it in the song. Chord
 * voicings are carried from bar to bar to keep the movement between chords small.
 */
#include "tools/audiobake/Composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "tools/audiobake/Synth.h"

namespace lw::audiobake {

namespace {

constexpr int EIGHTH = MidiFile::TICKS_PER_QUARTER / 2;
constexpr int BARS_PER_SECTION = 8;

// Semitones above the tonic for the seven degrees of the mode. The return after the switch covers
// a value outside the enum.
std::array<int, 7> Scale(Mode mode) {
  switch (mode) {
    case Mode::Major: return {0, 2, 4, 5, 7, 9, 11};
    case Mode::Dorian: return {0, 2, 3, 5, 7, 9, 10};
    case Mode::Mixolydian: return {0, 2, 4, 5, 7, 9, 10};
    case Mode::Minor: return {0, 2, 3, 5, 7, 8, 10};
  }
  return {0, 2, 4, 5, 7, 9, 11};
}

// Rounds towards minus infinity where plain division rounds towards zero, for b above 0:
// FloorDiv(-1, 7) is -1 and FloorDiv(-8, 7) is -2. Degrees below the tonic rely on this to land in
// the octave beneath.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// Scale degree (any integer, 0 = the tonic given) to a MIDI note.
int DegreeNote(const std::array<int, 7>& scale, int tonic, int degree) {
  // In major with tonic 60, degree 9 is octave 1 and step 2, giving 60 + 12 + 4 = 76; degree -1 is
  // octave -1 and step 6, giving 60 - 12 + 11 = 59.
  const int octave = FloorDiv(degree, 7);
  return tonic + 12 * octave + scale[std::size_t(degree - octave * 7)];
}

// Tells whether degree is the root, third or fifth of the triad on chord, in any octave. The extra
// + 7 handles negative remainders: degree -2 over chord 3 gives -5, then 2, the third.
bool IsChordTone(int degree, int chord) {
  const int d = ((degree - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

/// A note of the melody, in eighths from the start of its section; degree relative to the melody's tonic.
struct MelodyNote final {
  int start;
  int length;
  int degree;
};

/// Bar rhythms in eighths; a negative length is a rest.
const std::vector<std::vector<int>>& BarRhythms(int beatsPerBar) {
  // Each rhythm must add up to a full bar, 8 eighths here and 6 in the three-beat list, or notes
  // would spill into the next bar or leave a gap. A beatsPerBar other than 3 gets the four-beat
  // list.
  static const std::vector<std::vector<int>> FOUR{{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2},
                                                  {2, 2, 4},    {1, 1, 2, 4}, {3, 1, 4},    {2, 4, 2}};
  static const std::vector<std::vector<int>> THREE{{2, 2, 2}, {3, 1, 2}, {4, 2}, {2, 4}, {1, 1, 2, 2}};
  return beatsPerBar == 3 ? THREE : FOUR;
}

// Rhythms for the last bar of a section. They obey the same bar totals, and only these contain
// rests, which let the tune breathe before the next section.
const std::vector<std::vector<int>>& EndRhythms(int beatsPerBar) {
  static const std::vector<std::vector<int>> FOUR{{6, -2}, {2, 6}, {4, 2, -2}, {8}};
  static const std::vector<std::vector<int>> THREE{{6}, {4, -2}, {2, 4}};
  return beatsPerBar == 3 ? THREE : FOUR;
}

// Writes melodies as a walk over scale degrees. _pitch and _direction carry over from bar to bar,
// so bars must be written in order. The plan and the Rng are held by reference and must outlive
// the writer.
class MelodyWriter final {
 public:
  MelodyWriter(const SongPlan& plan, Rng& rng) : _plan(plan), _rng(rng), _eighthsPerBar(plan.beatsPerBar * 2) {}

  /// Eight bars of melody over chords: two-bar phrases, the second answering the first with its rhythm,
  /// the fourth closing on a tone of the last chord.
  std::vector<MelodyNote> Section(const std::vector<int>& chords, int startDegree, int lift) {
    std::vector<MelodyNote> notes;
    _pitch = startDegree;
    std::vector<std::vector<int>> motif;
    for (int phrase = 0; phrase < 4; ++phrase) {
      std::vector<std::vector<int>> rhythm;
      // Phrase 1 always repeats the opening rhythm and phrase 2 does so four times in ten. The
      // random draw happens only for phrase 2, because the test stops early otherwise.
      if (phrase == 1 || (phrase == 2 && _rng.Uniform() < 0.4)) {
        rhythm = motif;
      } else {
        // Elements of a braced list are evaluated from left to right, which fixes the order of the
        // two draws.
        rhythm = {Pick(BarRhythms(_plan.beatsPerBar)), Pick(BarRhythms(_plan.beatsPerBar))};
      }
      // The fourth phrase gets its closing rhythm after both of its bars were picked, so the
      // replaced pick has still used up a draw.
      if (phrase == 3) rhythm[1] = Pick(EndRhythms(_plan.beatsPerBar));
      if (phrase == 0) motif = rhythm;
      // Even phrases set out upwards and odd ones downwards, giving a rise and an answering fall.
      _direction = (phrase % 2 == 0) ? 1 : -1;
      for (int b = 0; b < 2; ++b) {
        const int bar = phrase * 2 + b;
        const bool last = phrase == 3 && b == 1;
        WriteBar(notes, bar, rhythm[std::size_t(b)], chords[std::size_t(bar)], lift, last);
      }
    }
    return notes;
  }

 private:
  const SongPlan& _plan;
  Rng& _rng;
  int _eighthsPerBar;
  int _pitch = 0;
  int _direction = 1;

  template <typename T>
  const T& Pick(const std::vector<T>& options) {
    return options[std::size_t(_rng.Int(0, int(options.size()) - 1))];
  }

  // Scores chord tones within four degrees of the current pitch and returns the cheapest; the
  // current pitch stays if none qualifies. From pitch 2 over chord 0, heading up with lift 0, the
  // candidates 0, 2 and 4 score 3, 2 and 2 before the random part of up to 1.5, so any of them can
  // win.
  int NearestChordTone(int chord, int lift, bool closing) {
    int best = _pitch;
    double bestScore = 1e9;
    for (int d = _pitch - 4; d <= _pitch + 4; ++d) {
      if (!IsChordTone(d, chord)) continue;
      // The melody's range is degrees -2 to 9, moved up by lift as a whole.
      if (d < -2 + lift || d > 9 + lift) continue;
      double score = std::abs(d - _pitch) + _rng.Range(0.0, 1.5);
      if ((d - _pitch) * _direction < 0) score += 1.0;  // follow the phrase's arch
      if (d == _pitch) score += 2.0;                    // a tune that sits still is dull
      if (closing && ((d % 7) + 7) % 7 != ((chord % 7) + 7) % 7) score += 0.8;  // close on the chord's root
      if (score < bestScore) {
        bestScore = score;
        best = d;
      }
    }
    return best;
  }

  // Places the bar's notes: strong beats, notes of three eighths or more and the closing note jump
  // to a chord tone, while the rest move by step and may pass through other degrees.
  void WriteBar(std::vector<MelodyNote>& notes, int bar, const std::vector<int>& rhythm, int chord, int lift, bool closing) {
    int position = 0;
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
      const int length = std::abs(rhythm[i]);
      if (rhythm[i] > 0) {
        const bool strong = position == 0 || (_plan.beatsPerBar == 4 && position == 4);
        // The closing note is the last one that sounds, not the last entry: in {4, 2, -2} it is
        // the 2, since a rest follows.
        const bool lastNote = closing && (i + 1 == rhythm.size() || rhythm[i + 1] < 0);
        if (strong || length >= 3 || lastNote) {
          _pitch = NearestChordTone(chord, lift, lastNote);
        } else {
          const int step = _rng.Uniform() < 0.8 ? 1 : 2;
          if (_rng.Uniform() < 0.2) _direction = -_direction;
          _pitch += step * _direction;
          // Turns back at the edge of the range. At 9 with lift 0, a step up gives 10; the
          // direction flips and two steps back give 8, as if the step had gone down from the
          // start.
          if (_pitch > 9 + lift || _pitch < -2 + lift) {
            _direction = -_direction;
            _pitch += 2 * step * _direction;
          }
        }
        notes.push_back({bar * _eighthsPerBar + position, length, _pitch});
      }
      position += length;
    }
  }
};

// The lower limit is 1 because a MIDI note-on with velocity 0 means note-off.
int Humanise(Rng& rng, int velocity, int spread) { return std::clamp(velocity + rng.Int(-spread, spread), 1, 127); }

/// Chord voicing near the previous one (smallest total movement), inside [low, high].
std::vector<int> Voice(const std::array<int, 7>& scale, int tonic, int chord, const std::vector<int>& previous, int low, int high,
                       bool seventh) {
  std::vector<int> pitchClasses{DegreeNote(scale, tonic, chord), DegreeNote(scale, tonic, chord + 2), DegreeNote(scale, tonic, chord + 4)};
  if (seventh) pitchClasses.push_back(DegreeNote(scale, tonic, chord + 6));
  std::vector<int> best;
  int bestCost = 1 << 30;
  // Tries each inversion in five octaves and keeps the cheapest that fits the range. The first of
  // equal candidates wins, so the result is repeatable.
  for (int inversion = 0; inversion < int(pitchClasses.size()); ++inversion) {
    for (int octave = -2; octave <= 2; ++octave) {
      std::vector<int> voicing;
      for (std::size_t i = 0; i < pitchClasses.size(); ++i) {
        const std::size_t index = (i + std::size_t(inversion)) % pitchClasses.size();
        // Notes that wrap round in an inversion are raised until the voicing ascends: 65, 69, 72
        // in first inversion becomes 69, 72, 77.
        int note = pitchClasses[index] + 12 * octave;
        while (!voicing.empty() && note <= voicing.back()) note += 12;
        voicing.push_back(note);
      }
      if (voicing.front() < low || voicing.back() > high) continue;
      int cost = 0;
      // With nothing to move from, the voicing whose middle lies closest to the middle of the
      // range is chosen.
      if (previous.empty()) {
        cost = std::abs((voicing.front() + voicing.back()) / 2 - (low + high) / 2);
      } else {
        // The sizes differ when a four-note seventh chord meets a triad; surplus notes are then
        // measured against the previous top note.
        for (std::size_t i = 0; i < voicing.size(); ++i) cost += std::abs(voicing[i] - previous[std::min(i, previous.size() - 1)]);
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = voicing;
      }
    }
  }
  return best;
}

// Shifts the tonic by octaves into low to low + 11. Tonic 65 stays 65 for low 60 and becomes 41
// for low 36.
int RegisterTonic(int tonic, int low) {
  while (tonic < low) tonic += 12;
  while (tonic >= low + 12) tonic -= 12;
  return tonic;
}

}  // namespace

// The loop length in the returned Song excludes the tail: tailSeconds only moves the end marker,
// so a renderer has time to let the last notes ring out.
Song Compose(const SongPlan& plan, double tailSeconds) {
  Rng rng(plan.seed);
  const std::array<int, 7> scale = Scale(plan.mode);
  Song song{MidiFile(plan.beatsPerMinute), 0, 0.0, tailSeconds};
  MidiFile& midi = song.midi;
  const int melody = midi.AddPart("melody", 0, plan.melodyProgram, 100, 70, 70);
  const int contrast = midi.AddPart("contrast", 5, plan.contrastProgram, 112, 56, 70);
  const int arp = midi.AddPart("accompaniment", 1, plan.arpProgram, 84, 48, 60);
  const int pad = midi.AddPart("pad", 2, plan.padProgram, 48, 64, 80);
  const int bass = midi.AddPart("bass", 3, plan.bassProgram, 78, 64, 40);
  const int counter = midi.AddPart("strings", 4, plan.counterProgram, 64, 80, 80);

  const int beat = MidiFile::TICKS_PER_QUARTER;
  const int barTicks = beat * plan.beatsPerBar;
  const int melodyTonic = RegisterTonic(plan.tonic, 60);
  const int harmonyTonic = RegisterTonic(plan.tonic, 55);
  const int bassTonic = RegisterTonic(plan.tonic, 36);

  MelodyWriter writer(plan, rng);
  const std::vector<MelodyNote> themeA = writer.Section(plan.progressionA, 2, 0);
  // The second theme starts two degrees higher, and its lift of 1 raises the range to -1 to 10,
  // which sets it apart from the first.
  const std::vector<MelodyNote> themeB = writer.Section(plan.progressionB, 4, 1);
  std::vector<MelodyNote> themeAnswer = themeA;
  // The repeat of the theme keeps its first six bars and finds a new ending.
  {
    const std::vector<MelodyNote> fresh = writer.Section(plan.progressionA, 2, 0);
    // Six bars in eighths: 48 with four beats to the bar, 36 with three. Because rhythms fill
    // their bars exactly, no note straddles the cut.
    const int cut = 6 * plan.beatsPerBar * 2;
    std::erase_if(themeAnswer, [cut](const MelodyNote& n) { return n.start >= cut; });
    for (const MelodyNote& n : fresh) {
      if (n.start >= cut) themeAnswer.push_back(n);
    }
  }

  // Both voicings live outside the section loop, so the chords also connect smoothly across
  // section borders.
  std::vector<int> padVoicing;
  std::vector<int> counterVoicing;
  int sectionIndex = 0;
  int aCount = 0;
  for (const char section : plan.form) {
    // Any letter other than B is played as an A section.
    const bool isB = section == 'B';
    const std::vector<int>& chords = isB ? plan.progressionB : plan.progressionA;
    const std::int64_t sectionStart = std::int64_t(sectionIndex) * BARS_PER_SECTION * barTicks;
    // A sections alternate between the theme and its answer: AABA plays theme, answer, B, theme,
    // while ABA plays theme, B, answer.
    const std::vector<MelodyNote>& tune = isB ? themeB : (aCount % 2 == 1 ? themeAnswer : themeA);
    if (!isB) ++aCount;
    const bool full = sectionIndex > 0;  // the strings join after the first statement

    for (const MelodyNote& n : tune) {
      const std::int64_t start = sectionStart + std::int64_t(n.start) * EIGHTH;
      // Moves notes by up to 6 ticks either way for a less mechanical feel. The first note of a
      // section stays exact, so the loop point has a firm downbeat.
      const int shift = n.start == 0 ? 0 : rng.Int(-6, 6);
      const int note = DegreeNote(scale, melodyTonic, n.degree);
      const int accent = (n.start % (plan.beatsPerBar * 2)) == 0 ? 8 : 0;
      // The note ends 20 ticks early, so a repeated pitch is released before it is struck again.
      midi.AddNote(isB ? contrast : melody, std::max<std::int64_t>(0, start + shift), std::int64_t(n.length) * EIGHTH - 20, note,
                   Humanise(rng, 72 + accent, 5));
    }

    for (int bar = 0; bar < BARS_PER_SECTION; ++bar) {
      const int chord = chords[std::size_t(bar)];
      const std::int64_t barStart = sectionStart + std::int64_t(bar) * barTicks;
      // Every fourth bar, 3 and 7 counting from 0, adds the seventh to the chord.
      padVoicing = Voice(scale, harmonyTonic, chord, padVoicing, 50, 72, (bar % 4) == 3);
      for (const int note : padVoicing) midi.AddNote(pad, barStart, barTicks - 10, note, Humanise(rng, 42, 3));

      const int root = DegreeNote(scale, bassTonic, chord);
      const int fifth = DegreeNote(scale, bassTonic, chord + 4);
      if (plan.beatsPerBar == 3) {
        midi.AddNote(bass, barStart, 3 * beat - 30, root, Humanise(rng, 64, 4));
      } else {
        midi.AddNote(bass, barStart, 2 * beat - 30, root, Humanise(rng, 66, 4));
        midi.AddNote(bass, barStart + 2 * beat, 2 * beat - 30, (bar % 2 == 0) ? fifth : root, Humanise(rng, 56, 4));
      }

      // Accompaniment tones: the chord spread upwards from the harmony register.
      std::vector<int> tones;
      // Stacks six thirds from the chord's root. Chords above 3 start seven degrees, an octave,
      // lower to keep the accompaniment in one register: chord 5 starts at degree -2.
      for (int k = 0; k < 6; ++k) tones.push_back(DegreeNote(scale, harmonyTonic, chord + 2 * k - (chord > 3 ? 7 : 0)));
      switch (plan.arpStyle) {
        case ArpStyle::Flowing: {
          // The pattern has one entry per eighth and the index does not wrap, so this style allows
          // at most four beats to the bar.
          static constexpr std::array<int, 8> PATTERN{0, 1, 2, 3, 4, 3, 2, 1};
          for (int e = 0; e < plan.beatsPerBar * 2; ++e) {
            const int note = tones[std::size_t(PATTERN[std::size_t(e)])];
            // Each note lasts three eighths and overlaps the next two, like harp strings left to
            // ring.
            midi.AddNote(arp, barStart + e * EIGHTH, EIGHTH * 3, note, Humanise(rng, e % 2 == 0 ? 54 : 46, 4));
          }
          break;
        }
        case ArpStyle::Waltz: {
          for (int b = 1; b < plan.beatsPerBar; ++b) {
            for (int k = 1; k <= 3; ++k) midi.AddNote(arp, barStart + b * beat, beat - 60, tones[std::size_t(k)], Humanise(rng, 44, 4));
          }
          // The downbeat is added after the later beats, so notes of this part do not reach the
          // MidiFile in time order.
          midi.AddNote(arp, barStart, beat, tones[0] + 12, Humanise(rng, 50, 4));
          break;
        }
        case ArpStyle::Ripple: {
          static constexpr std::array<int, 8> PATTERN{0, 1, 2, 3, 4, 5, 4, 2};
          const int sixteenth = EIGHTH / 2;
          for (int e = 0; e < plan.beatsPerBar * 4; ++e) {
            // The index wraps after eight sixteenths, so a three-beat bar would play the pattern
            // one and a half times.
            const int note = tones[std::size_t(PATTERN[std::size_t(e % 8)])];
            midi.AddNote(arp, barStart + e * sixteenth, sixteenth * 5, note, Humanise(rng, e % 4 == 0 ? 50 : 38, 4));
          }
          break;
        }
        case ArpStyle::Ostinato: {
          static constexpr std::array<int, 4> PATTERN{0, 2, 1, 2};
          const int sixteenth = EIGHTH / 2;
          for (int e = 0; e < plan.beatsPerBar * 4; ++e) {
            const int note = tones[std::size_t(PATTERN[std::size_t(e % 4)])] + 12;
            // Notes stop 30 ticks short of the next sixteenth, which gives a dry, ticking sound in
            // contrast to the ringing styles.
            midi.AddNote(arp, barStart + e * sixteenth, sixteenth - 30, note, Humanise(rng, e % 4 == 0 ? 56 : 40, 3));
          }
          break;
        }
      }

      if (full) {
        // A slow line in the strings: one chord tone per bar, moving as little as it can.
        counterVoicing = Voice(scale, RegisterTonic(plan.tonic, 60), chord, counterVoicing, 60, 79, false);
        // Passing false for the seventh keeps this voicing to three notes, so the line alternates
        // between its middle note on even bars and its top note on odd ones.
        const int line = counterVoicing[std::size_t(bar % 2 == 0 ? 1 : 2)];
        midi.AddNote(counter, barStart, barTicks - 20, line, Humanise(rng, 40, 3));
      }
    }
    ++sectionIndex;
  }

  song.loopTicks = std::int64_t(sectionIndex) * BARS_PER_SECTION * barTicks;
  song.loopSeconds = double(song.loopTicks) * midi.SecondsPerTick();
  // Rounded up to whole ticks, so the tail does not come out shorter than asked for.
  midi.AddEndMarker(song.loopTicks + std::int64_t(std::ceil(tailSeconds / midi.SecondsPerTick())));
  return song;
}

// The plans are filled by position, so a new field in SongPlan must keep this order. Both
// progressions need eight chords, one per bar, written as degrees counted from 0. Each first
// progression begins on 0 and every progression ends on 4, the fifth degree, which pulls back to
// the tonic when a section or the whole loop repeats. Changing a seed gives a different tune.
std::vector<SongPlan> SongPlans() {
  std::vector<SongPlan> plans;
  // Home: F major, unhurried, celesta over harp.
  plans.push_back({"home", "BackgroundMusicMain", 0, 101, 65, Mode::Major, 74, 4, "ABA", {0, 5, 3, 4, 0, 5, 1, 4},
                   {3, 4, 2, 5, 1, 4, 0, 4}, ArpStyle::Flowing, 8, 11, 46, 89, 32, 49});
  // World map: a music-box waltz in C.
  plans.push_back({"worldmap", "", 0, 202, 60, Mode::Major, 100, 3, "AABA", {0, 3, 0, 4, 5, 3, 1, 4},
                   {5, 2, 3, 0, 1, 4, 0, 4}, ArpStyle::Waltz, 10, 8, 12, 89, 32, 49});
  // World 1, twilight forest: D major, harp ripples under celesta.
  plans.push_back({"world1", "", 1, 303, 62, Mode::Major, 80, 4, "ABA", {0, 2, 3, 0, 5, 3, 4, 4},
                   {5, 3, 0, 4, 5, 3, 1, 4}, ArpStyle::Flowing, 8, 73, 46, 89, 32, 49});
  // World 2, caves and mines: A dorian, marimba over vibraphone, dusky.
  plans.push_back({"world2", "", 2, 404, 57, Mode::Dorian, 72, 4, "ABA", {0, 6, 3, 0, 0, 6, 3, 4},
                   {2, 3, 0, 6, 2, 3, 4, 4}, ArpStyle::Flowing, 12, 11, 11, 91, 32, 49});
  // World 3, lakes and waterfalls: E flat major, rippling harp, vibraphone.
  plans.push_back({"world3", "", 3, 505, 63, Mode::Major, 68, 4, "ABA", {0, 4, 5, 3, 0, 4, 3, 4},
                   {3, 0, 4, 5, 3, 0, 1, 4}, ArpStyle::Ripple, 11, 8, 46, 89, 32, 49});
  // World 4, the machine works: G mixolydian, a ticking marimba ostinato, celesta.
  plans.push_back({"world4", "", 4, 606, 55, Mode::Mixolydian, 88, 4, "ABA", {0, 6, 3, 0, 5, 3, 6, 4},
                   {3, 6, 0, 5, 1, 6, 4, 4}, ArpStyle::Ostinato, 8, 9, 12, 89, 45, 49});
  return plans;
}

}  // namespace lw::audiobake
