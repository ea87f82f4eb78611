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

/// How a language is spoken: a storyteller's pace and colour. English uses festival's HTS voice when it is
/// installed (far less synthetic than espeak-ng); every language has espeak-ng settings as well (the voice
/// variant, words per minute, pitch 0-99, the extra gap between words in 10 ms units).
struct VoiceStyle final {
  std::string festivalVoice;  ///< festival voice to use where available ("" for none)
  double festivalRate = 1.0;     ///< the HTS engine's speaking rate (below 1 is slower)
  double festivalHalfTones = 0;  ///< the HTS engine's pitch shift in half tones
  std::string variant;        ///< espeak-ng voice variant appended to the voice ("f3" → "en+f3")
  int rate = 130;
  int pitch = 50;
  int wordGap = 3;
};
VoiceStyle StyleFor(std::string_view spokenLanguage);

/// The sox effects every spoken line goes through before levelling: a gentle EQ (no rumble, a little warmth,
/// softer sibilants and hiss) and a small room. espeak-ng's formant voices buzz in the 2-5 kHz band and have a
/// hard top, so they get a wider, deeper presence cut and a lower treble shelf than festival's voice.
inline constexpr std::string_view VOICE_POST_EFFECTS =
    "highpass 80 equalizer 200 1.0q 2.5 equalizer 3000 1.2q -2 treble -4 8500 reverb 20 65 25 0 8 -8";
inline constexpr std::string_view ESPEAK_POST_EFFECTS =
    "highpass 80 equalizer 220 1.0q 3 equalizer 3200 0.8q -4.5 treble -6 7000 reverb 22 65 25 0 8 -8";

}  // namespace lw::audiobake
