#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::audiobake {

/// A parsed JSON document node. Only what the baker reads: the translation table.
struct JsonValue final {
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  /// The member named key of an object, or nullptr (also for non-objects).
  const JsonValue* Find(std::string_view key) const;
};

/// Parses a complete JSON text; on failure returns nothing and sets error (with the byte offset).
std::optional<JsonValue> ParseJson(std::string_view source, std::string& error);

/// Quotes and escapes a string for JSON output (UTF-8 passes through unchanged).
std::string JsonQuote(std::string_view value);

}  // namespace lw::audiobake
