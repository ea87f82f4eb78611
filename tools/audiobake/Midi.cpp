/*
 * Collects a song's tempo, instrument settings and notes as timed events per track and writes them
 * out as a standard MIDI file. The constructor makes track 0 for the tempo; AddPart then adds
 * tracks whose index AddNote expects. Events may be added in any order of time, because Serialize
 * sorts them and turns absolute ticks into the gaps the format stores. The latest tick seen is
 * shared by all tracks and sets where they end.
 */
#include "tools/audiobake/Midi.h"

#include <algorithm>
#include <cmath>

namespace lw::audiobake {

namespace {

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte.
// The groups are gathered lowest first and then emptied backwards: 960 gives 0x40, then 0x87, and
// is written as 87 40. Five bytes are enough for 32 bits.
void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[5];
  int count = 0;
  bytes[count++] = std::uint8_t(value & 0x7F);
  while ((value >>= 7) != 0) bytes[count++] = std::uint8_t(0x80 | (value & 0x7F));
  while (count > 0) out.push_back(bytes[--count]);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value >> 8));
  out.push_back(std::uint8_t(value));
}

// Data bytes have seven bits; a set top bit would be read as the start of a new message.
std::uint8_t Clamp7(int value) { return std::uint8_t(std::clamp(value, 0, 127)); }

}  // namespace

MidiFile::MidiFile(double beatsPerMinute) : _beatsPerMinute(beatsPerMinute) {
  Track tempo{"tempo", 0, {}};
  // The tempo is stored as microseconds per quarter note in three bytes: 120 beats per minute give
  // 500000, written as 07 A1 20.
  const std::uint32_t microsPerQuarter = std::uint32_t(std::lround(60000000.0 / beatsPerMinute));
  tempo.events.push_back({0, 0, {0xFF, 0x51, 0x03, std::uint8_t(microsPerQuarter >> 16), std::uint8_t(microsPerQuarter >> 8),
                                 std::uint8_t(microsPerQuarter)}});
  _tracks.push_back(std::move(tempo));
}

int MidiFile::AddPart(const std::string& name, int channel, int program, int volume, int pan, int reverb) {
  Track track{name, channel, {}};
  const std::uint8_t ch = std::uint8_t(channel & 0x0F);
  // Order 0 puts the settings ahead of any note at tick 0, so the first note already sounds with
  // the right program and volume.
  track.events.push_back({0, 0, {std::uint8_t(0xC0 | ch), Clamp7(program)}});
  track.events.push_back({0, 0, {std::uint8_t(0xB0 | ch), 7, Clamp7(volume)}});
  track.events.push_back({0, 0, {std::uint8_t(0xB0 | ch), 10, Clamp7(pan)}});
  track.events.push_back({0, 0, {std::uint8_t(0xB0 | ch), 91, Clamp7(reverb)}});
  track.events.push_back({0, 0, {std::uint8_t(0xB0 | ch), 93, 20}});  // a little chorus
  _tracks.push_back(std::move(track));
  return int(_tracks.size()) - 1;
}

void MidiFile::AddNote(int part, std::int64_t startTick, std::int64_t lengthTicks, int note, int velocity) {
  Track& track = _tracks.at(std::size_t(part));
  const std::uint8_t ch = std::uint8_t(track.channel & 0x0F);
  // A note-on with velocity 0 counts as a note-off, so the velocity is kept at 1 or more.
  track.events.push_back({startTick, 2, {std::uint8_t(0x90 | ch), Clamp7(note), Clamp7(std::max(1, velocity))}});
  track.events.push_back({startTick + lengthTicks, 1, {std::uint8_t(0x80 | ch), Clamp7(note), 0}});
  _endTick = std::max(_endTick, startTick + lengthTicks);
}

void MidiFile::AddEndMarker(std::int64_t tick) {
  // General-purpose controller 16 on channel 16: no instrument reacts to it.
  _tracks.front().events.push_back({tick, 3, {0xBF, 16, 0}});
  _endTick = std::max(_endTick, tick);
}

std::vector<std::uint8_t> MidiFile::Serialize() const {
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
  Put32(out, 6);
  Put16(out, 1);
  Put16(out, std::uint16_t(_tracks.size()));
  Put16(out, TICKS_PER_QUARTER);
  for (const Track& track : _tracks) {
    // Sorting works on a copy, which keeps Serialize const and repeatable.
    std::vector<Event> events = track.events;
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<std::uint8_t> body;
    PutVariable(body, 0);
    body.insert(body.end(), {0xFF, 0x03, std::uint8_t(track.name.size())});
    body.insert(body.end(), track.name.begin(), track.name.end());
    std::int64_t now = 0;
    for (const Event& event : events) {
      // The gap is unsigned, so it relies on the sorted order and on ticks that are not negative.
      PutVariable(body, std::uint32_t(event.tick - now));
      body.insert(body.end(), event.bytes.begin(), event.bytes.end());
      now = event.tick;
    }
    // Pads each track to the common end, so a part that falls silent early still lasts as long as
    // the song.
    PutVariable(body, std::uint32_t(std::max<std::int64_t>(0, _endTick - now)));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The chunk's length comes before its content, which is why the body is built separately
    // first.
    Put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

}  // namespace lw::audiobake
