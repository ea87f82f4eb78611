/*
 * Ties sound names to fixed numbers through a compile-time table and a linear search over it.
 * AudioIdValue returns the number for a name found in AUDIO_IDS and nothing for a name outside it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lw::audiobake {

/// The game's sound identifiers with their stored values; the manifest names clips by them.
struct AudioIdEntry final {
  // A view of a string literal, so the text lives as long as the program and the entry owns
  // nothing.
  std::string_view name;
  std::int32_t value;
};

// The size is written out, so it must change with the list: an extra entry fails to compile, while
// a missing one leaves a nameless entry with value 0. Values are given explicitly and have gaps,
// so an entry's position says nothing about its number.
inline constexpr std::array<AudioIdEntry, 38> AUDIO_IDS{{
    {"None", 0},
    {"BackgroundMusicMain", 50},
    {"UIButtonClickedStandard", 100},
    {"KidsCheer", 150},
    {"GameMiningBotWakeUp", 400},
    {"GameMiningBotShutDown", 401},
    {"GameMiningBotBrokenIdle", 402},
    {"GameMiningBotBrokenWakeUp", 403},
    {"GameMiningBotBrokenShutDown", 404},
    {"GameMiningBotLook", 405},
    {"GameMiningBotBrokenLook", 406},
    {"GameCalamariBotStab", 420},
    {"GameCalamariBotStandLight", 421},
    {"GameCalamariBotFlattenedStab", 422},
    {"GameCalamariBotBrokeStab", 423},
    {"GameCalamariBotBrokenIdle", 424},
    {"GameSmasherDown", 450},
    {"GameWaterSplash", 500},
    {"VoiceOverCutscene1", 600},
    {"VoiceOverCutscene2", 610},
    {"VoiceOverCutscene3", 620},
    {"VoiceOverCutscene4", 630},
    {"VoiceOverCutscene5", 640},
    {"VoiceOverOutro", 650},
    {"VoiceOverIntroWorld1", 660},
    {"VoiceOverIntroWorld2", 661},
    {"VoiceOverIntroWorld3", 662},
    {"VoiceOverIntroWorld4", 663},
    {"SFXCutscene1", 700},
    {"SFXCutscene2", 710},
    {"SFXCutscene3", 720},
    {"SFXCutscene4", 730},
    {"SFXCutscene5", 740},
    {"SFXCutsceneCliffhanger", 750},
    {"StartAnimation", 800},
    {"Cliffhanger", 900},
    {"Slime", 1000},
    {"RespawnFLowerGrowing", 1100},
}};

/// The value of a named id, if the name is one of the table's.
constexpr std::optional<std::int32_t> AudioIdValue(std::string_view name) {
  // The comparison is exact, including case: "Slime" gives 1000, "slime" gives nothing. "None" is
  // found and gives 0, so callers must test for presence, not for a non-zero value.
  for (const auto& entry : AUDIO_IDS) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

}  // namespace lw::audiobake
