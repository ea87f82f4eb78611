/*
 * Turns a JSON translation file into the list of lines for a speech synthesiser. LoadTranslations
 * fills the table; SelectVoiceLines then walks languages and keys, picks a text through Text and
 * asks VoiceFor for the voice that suits it. StyleFor stands apart: it maps a language code to
 * pace and pitch and needs no table. No state is kept between calls, so the table has to be loaded
 * first.
 */
#include "tools/audiobake/Voices.h"

#include <fstream>
#include <sstream>

#include "tools/audiobake/Json.h"

namespace lw::audiobake {

bool LoadTranslations(const std::string& path, TranslationTable& table, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << file.rdbuf();
  std::string source = buffer.str();
  if (source.rfind("\xEF\xBB\xBF", 0) == 0) source.erase(0, 3);  // a byte-order mark from some editors
  std::string parseError;
  const std::optional<JsonValue> root = ParseJson(source, parseError);
  if (!root) {
    error = path + ": " + parseError;
    return false;
  }
  if (root->type != JsonValue::Type::Array) {
    error = path + ": expected an array of entries";
    return false;
  }
  // Entries merge into whatever the table already holds, and a repeated id and language takes the
  // later text. The failure returns all come before this loop, so a failed load leaves the table
  // as it was.
  for (const JsonValue& entry : root->items) {
    const JsonValue* id = entry.Find("id");
    if (id == nullptr || id->type != JsonValue::Type::String) continue;
    auto& texts = table[id->text];
    for (const auto& [key, value] : entry.members) {
      if (key != "id" && value.type == JsonValue::Type::String) texts[key] = value.text;
    }
  }
  return true;
}

namespace {

// Judges by UTF-8 lead bytes: "ǎ" is C7 8E and passes, with its second byte skipped, while "中"
// starts with E4 and ends the scan with false. One such character anywhere makes the whole text
// non-Latin.
bool IsLatin(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    // Latin-1 Supplement and Latin Extended (tone-marked pinyin) are two-byte sequences up to U+024F;
    // the combining tone marks follow at U+0300.
    if (c >= 0xC3 && c <= 0xC9) {
      ++i;
      continue;
    }
    if (c == 0xCC || c == 0xCD) {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

// An empty text counts as absent, so the caller moves on to its next choice. The pointer refers
// into the table and holds only while that entry stays unchanged.
const std::string* Text(const TranslationTable& table, const std::string& id, std::string_view language) {
  const auto entry = table.find(id);
  if (entry == table.end()) return nullptr;
  const auto text = entry->second.find(std::string(language));
  if (text == entry->second.end() || text->second.empty()) return nullptr;
  return &text->second;
}

}  // namespace

std::string VoiceFor(std::string_view language, std::string_view text) {
  if (language == "zh") return IsLatin(text) ? "cmn-Latn-pinyin" : "cmn";
  return std::string(language);
}

VoiceStyle StyleFor(std::string_view language) {
  // Slow and warm: a lower, softer variant and a little more room between words where the language's
  // default voice runs fast. Tonal languages keep their pitch so the tones stay clear.
  VoiceStyle s;
  s.variant = "f3";
  s.rate = 128;
  s.pitch = 44;
  s.wordGap = 3;
  // Languages that match no branch, such as "fr", keep the values above; only English names a
  // festival voice.
  if (language == "en") {
    s.festivalVoice = "cmu_us_slt_arctic_hts";
    s.festivalRate = 0.88;
    s.festivalHalfTones = -1.0;
  } else if (language == "zh" || language == "ja" || language == "ko") {
    s.variant = "f2";
    s.rate = 120;
    s.pitch = 50;
    s.wordGap = 2;
  } else if (language == "de" || language == "nl" || language == "sv" || language == "ru") {
    s.rate = 124;
    s.wordGap = 4;
  } else if (language == "es" || language == "it" || language == "pt" || language == "tr") {
    s.rate = 122;
    s.pitch = 46;
    s.wordGap = 4;
  }
  return s;
}

std::vector<VoiceKey> AllVoiceKeys() {
  std::vector<VoiceKey> keys(VOICE_KEYS.begin(), VOICE_KEYS.end());
  keys.insert(keys.end(), FILM_VOICE_KEYS.begin(), FILM_VOICE_KEYS.end());
  return keys;
}

std::vector<VoiceLine> SelectVoiceLines(const TranslationTable& table, std::vector<std::string>& missing) {
  std::vector<VoiceLine> lines;
  for (const std::string_view language : LANGUAGES) {
    for (const VoiceKey& key : AllVoiceKeys()) {
      const std::string id(key.textId);
      const std::string* text = nullptr;
      std::string spoken(language);
      if (language == "ja" || language == "zh") text = Text(table, id + ".speak", language);
      if (text == nullptr) text = Text(table, id, language);
      // The voice must follow the text, so spoken changes together with it: a Chinese line that
      // falls back to English gets the voice "en", not a Mandarin one.
      if (text == nullptr) {
        text = Text(table, id, "en");
        spoken = "en";
      }
      if (text == nullptr) {
        // Reached only when English has no text either; the note reads like "ja:voiceover.600".
        missing.push_back(std::string(language) + ":" + id);
        continue;
      }
      lines.push_back({std::string(language), id, std::string(key.audioId), *text, spoken, VoiceFor(spoken, *text)});
    }
  }
  return lines;
}

}  // namespace lw::audiobake
