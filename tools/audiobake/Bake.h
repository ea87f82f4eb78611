#pragma once

#include <string>

#include "tools/audiobake/Composer.h"
#include "tools/audiobake/Effects.h"
#include "tools/audiobake/Manifest.h"
#include "tools/audiobake/Voices.h"

namespace lw::audiobake {

/// Loudness per kind (dBFS): effects loudest, voices just under them, music well below both.
inline constexpr double EFFECT_CEILING_DB = -1.0;
inline constexpr double VOICE_RMS_DB = -19.0;
inline constexpr double VOICE_CEILING_DB = -1.5;  // room for the encoder, which moves peaks a little
inline constexpr double MUSIC_RMS_DB = -24.0;
inline constexpr double MUSIC_CEILING_DB = -4.0;
/// How long the music render runs on past the loop point, and how much of that end is faded.
inline constexpr double MUSIC_TAIL_SECONDS = 5.0;
inline constexpr double MUSIC_TAIL_FADE_SECONDS = 1.5;

/// Where to write and which external programs to use.
struct BakeContext final {
  std::string outDir;   ///< the game's audio folder
  std::string workDir;  ///< MIDI files, raw renders and the render cache
  std::string soundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  std::string fluidsynth = "fluidsynth";
  std::string espeak = "espeak-ng";
  /// festival's text-to-wave front end and sox; each is used only when present (empty: absent).
  std::string festival;
  std::string sox;
  int voiceRate = 130;   ///< words per minute: slow and friendly
  int voicePitch = 50;
  std::string toolVersions;  ///< versions of the external programs, part of every cache key
  /// Identifies this build of the baker (a hash of its executable). When set, a finished clip whose inputs
  /// and baker are unchanged is kept as it is; empty bakes everything afresh.
  std::string buildKey;
};

bool BakeEffect(const BakeContext& context, const EffectRecipe& recipe, int variant, ManifestEntry& entry, std::string& error);
bool BakeSong(const BakeContext& context, const SongPlan& plan, ManifestEntry& entry, std::string& error);
bool BakeVoice(const BakeContext& context, const VoiceLine& line, ManifestEntry& entry, std::string& error);

}  // namespace lw::audiobake
