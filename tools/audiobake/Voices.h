#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lw::audiobake {

/// Text id → language code → text, as read from the translation table.
using TranslationTable = std::map<std::string, std::map<std::string, std::string>>;

/// The languages the game speaks, in the game's order.
inline constexpr std::array<std::string_view, 13> LANGUAGES{"en", "de", "es", "fr", "it", "nl", "pt",
                                                            "sv", "tr", "zh", "ru", "ja", "ko"};

/// The spoken lines: translation key and the sound id whose clip it becomes.
struct VoiceKey final {
  std::string_view textId;
  std::string_view audioId;
};
inline constexpr std::array<VoiceKey, 9> VOICE_KEYS{{
    {"voiceover.600", "VoiceOverCutscene1"},
    {"voiceover.610", "VoiceOverCutscene2"},
    {"voiceover.620", "VoiceOverCutscene3"},
    {"voiceover.630", "VoiceOverCutscene4"},
    {"voiceover.640", "VoiceOverCutscene5"},
    {"voiceover.660", "VoiceOverIntroWorld1"},
    {"voiceover.661", "VoiceOverIntroWorld2"},
    {"voiceover.662", "VoiceOverIntroWorld3"},
    {"voiceover.663", "VoiceOverIntroWorld4"},
}};

/// The films' narration beyond the cutscenes: the outro's.
inline constexpr std::array<VoiceKey, 1> FILM_VOICE_KEYS{{
    {"voiceover.650", "VoiceOverOutro"},
}};

/// Every spoken line: VOICE_KEYS, then FILM_VOICE_KEYS.
std::vector<VoiceKey> AllVoiceKeys();

/// Reads the translation file: a JSON array of objects with "id" and one string per language code.
/// Entries without an id, and non-string language values, are skipped. False with error if the file is
/// missing or not such an array.
bool LoadTranslations(const std::string& path, TranslationTable& table, std::string& error);

/// One line to speak.
struct VoiceLine final {
  std::string language;        ///< the game language the clip belongs to
  std::string textId;
  std::string audioId;
  std::string text;            ///< what the speech synthesiser reads
  std::string spokenLanguage;  ///< the language of text: the clip's own, or "en" where it has no text
  std::string voice;           ///< the synthesiser's voice name
};

/// The lines for every language and key. Japanese and Chinese read the key's ".speak" entry (kana, pinyin)
/// when it has text, since the synthesiser cannot read kanji and hanzi. A language without text for a key
/// speaks the English text with the English voice, as the game shows the English text then. Keys without
/// any text are reported in missing and left out.
std::vector<VoiceLine> SelectVoiceLines(const TranslationTable& table, std::vector<std::string>& missing);

/// The synthesiser voice for a language and the text it is to read.
std::string VoiceFor(std::string_view language, std::string_view text);

}  // namespace lw::audiobake
