#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lw::audiobake {

/// A standard MIDI file (format 1) built in memory: one tempo track and one track per part.
class MidiFile final {
 public:
  static constexpr int TICKS_PER_QUARTER = 480;

  explicit MidiFile(double beatsPerMinute);

  /// Adds a part on its own track and channel with a General MIDI program; returns the part's index.
  int AddPart(const std::string& name, int channel, int program, int volume, int pan, int reverb);
  void AddNote(int part, std::int64_t startTick, std::int64_t lengthTicks, int note, int velocity);
  /// Puts a harmless controller event at tick, so a renderer keeps going until then (reverb tails).
  void AddEndMarker(std::int64_t tick);

  double SecondsPerTick() const { return 60.0 / (_beatsPerMinute * TICKS_PER_QUARTER); }
  /// The complete file.
  std::vector<std::uint8_t> Serialize() const;

 private:
  struct Event final {
    std::int64_t tick;
    int order;  // note-offs before note-ons at the same tick, so repeated notes retrigger
    std::vector<std::uint8_t> bytes;
  };
  struct Track final {
    std::string name;
    int channel;
    std::vector<Event> events;
  };

  double _beatsPerMinute;
  std::int64_t _endTick = 0;
  std::vector<Track> _tracks;
};

}  // namespace lw::audiobake
