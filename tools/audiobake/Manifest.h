#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lw::audiobake {

/// One baked clip as the game's sound service reads it.
struct ManifestEntry final {
  std::string name;     ///< unique clip name, e.g. "effects/GameWaterSplash_2", "voices/de/VoiceOverIntroWorld1"
  std::string file;     ///< relative to the audio folder
  std::string kind;     ///< "effect", "music" or "voice"
  std::string audioId;  ///< the sound id it plays for, or empty for clips scenes reference by file
  std::optional<int> value;
  std::string language;        ///< voices: game language
  std::string textId;          ///< voices: translation key
  std::string spokenLanguage;  ///< voices: language of the spoken text
  int world = -1;              ///< music: 1-4, 0 for menus
  double beatsPerMinute = 0.0;  ///< music: tempo, so scenes can cut on a bar line
  int beatsPerBar = 0;          ///< music
  int variant = 1;
  int variants = 1;
  bool loop = false;
  int channels = 1;
  int sampleRate = 44100;
  double duration = 0.0;
  double peakDb = 0.0;
  double rmsDb = 0.0;
  std::optional<double> seamRatio;  ///< loops: jump at the seam over the typical step (about 1 is seamless)
};

/// The manifest text: {"version":1, "sampleRate":44100, "clips":[...]} with one object per entry.
std::string ManifestJson(const std::vector<ManifestEntry>& entries);

}  // namespace lw::audiobake
