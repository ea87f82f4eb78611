/*
 * Turns the list of baked clips into JSON text by appending field after field in a fixed order, so
 * equal entries give equal text. Strings pass through JsonQuote and fractional values through
 * Number; fields that don't apply to a clip are either null or left out.
 */
#include "tools/audiobake/Manifest.h"

#include <cmath>
#include <cstdio>

#include "tools/audiobake/Json.h"

namespace lw::audiobake {

namespace {

// Fixed decimals keep the text stable between runs: Number(92.5, 2) gives "92.50".
std::string Number(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace

std::string ManifestJson(const std::vector<ManifestEntry>& entries) {
  std::string out = "{\n  \"version\": 1,\n  \"sampleRate\": 44100,\n  \"clips\": [\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ManifestEntry& e = entries[i];
    out += "    {\"name\": " + JsonQuote(e.name) + ", \"file\": " + JsonQuote(e.file) + ", \"kind\": " + JsonQuote(e.kind);
    out += ", \"id\": " + (e.audioId.empty() ? std::string("null") : JsonQuote(e.audioId));
    out += ", \"value\": " + (e.value ? std::to_string(*e.value) : std::string("null"));
    // The language decides for all three voice fields: they appear together or not at all.
    if (!e.language.empty()) {
      out += ", \"language\": " + JsonQuote(e.language) + ", \"textId\": " + JsonQuote(e.textId) +
             ", \"spokenLanguage\": " + JsonQuote(e.spokenLanguage);
    }
    // World 0 is a real value (menus) and is written; the default of -1 leaves the field out.
    if (e.world >= 0) out += ", \"world\": " + std::to_string(e.world);
    if (e.beatsPerBar > 0) {
      out += ", \"beatsPerMinute\": " + Number(e.beatsPerMinute, 2) + ", \"beatsPerBar\": " + std::to_string(e.beatsPerBar);
    }
    out += ", \"variant\": " + std::to_string(e.variant) + ", \"variants\": " + std::to_string(e.variants);
    out += std::string(", \"loop\": ") + (e.loop ? "true" : "false");
    out += ", \"channels\": " + std::to_string(e.channels) + ", \"sampleRate\": " + std::to_string(e.sampleRate);
    out += ", \"duration\": " + Number(e.duration, 4) + ", \"peakDb\": " + Number(e.peakDb, 2) + ", \"rmsDb\": " + Number(e.rmsDb, 2);
    if (e.seamRatio) out += ", \"seamRatio\": " + Number(*e.seamRatio, 3);
    // JSON allows no comma after the last element, so the last entry closes without one.
    out += i + 1 < entries.size() ? "},\n" : "}\n";
  }
  out += "  ]\n}\n";
  return out;
}

}  // namespace lw::audiobake
