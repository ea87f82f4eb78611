/*
 * Reads JSON text into a tree of JsonValue nodes and quotes strings for writing it. ParseJson runs
 * a recursive-descent Parser: ParseValue looks at the next character and hands over to the reader
 * for that kind, and arrays and objects call it again for their contents. The readers share one
 * position, which only moves forward, and one error message. The first failure returns false up
 * through every level, and the half-built tree is dropped.
 */
#include "tools/audiobake/Json.h"

#include <cstdio>
#include <cstdlib>

namespace lw::audiobake {

// Searches in document order, so with duplicate names the first one wins. The pointer refers into
// this node's own members and lasts only as long as they stay unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
  if (type != Type::Object) return nullptr;
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

namespace {

// Bounds the recursion and so the stack. The root is at depth 0, so 65 nested empty arrays are
// accepted and a 66th fails.
constexpr int MAX_DEPTH = 64;

// Holds only a view of the source, which must outlive the parser; the resulting tree has its own
// copies of the text.
class Parser final {
 public:
  explicit Parser(std::string_view source) : _source(source) {}

  // The offset is where reading stopped, which can be just past the offending character. Only
  // white space may follow the root: "{} x" fails with trailing characters at byte 3. On success
  // error is left untouched.
  std::optional<JsonValue> ParseDocument(std::string& error) {
    JsonValue root;
    if (!ParseValue(root, 0)) {
      error = _error + " at byte " + std::to_string(_pos);
      return std::nullopt;
    }
    SkipSpace();
    if (_pos != _source.size()) {
      error = "trailing characters at byte " + std::to_string(_pos);
      return std::nullopt;
    }
    return root;
  }

 private:
  std::string_view _source;
  std::size_t _pos = 0;
  std::string _error;

  bool Fail(const char* message) {
    _error = message;
    return false;
  }

  void SkipSpace() {
    while (_pos < _source.size()) {
      const char c = _source[_pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++_pos;
    }
  }

  // Checks only the word's own length. For "truex" it succeeds and leaves the x, which the caller
  // then rejects as a trailing or unexpected character.
  bool Literal(std::string_view word) {
    if (_source.substr(_pos, word.size()) != word) return Fail("unknown literal");
    _pos += word.size();
    return true;
  }

  // Expects a freshly made out: null writes nothing to it, false relies on the default boolean,
  // and strings are appended to its text.
  bool ParseValue(JsonValue& out, int depth) {
    if (depth > MAX_DEPTH) return Fail("nesting too deep");
    SkipSpace();
    if (_pos >= _source.size()) return Fail("unexpected end");
    const char c = _source[_pos];
    if (c == '{') return ParseObject(out, depth);
    if (c == '[') return ParseArray(out, depth);
    if (c == '"') {
      out.type = JsonValue::Type::String;
      return ParseString(out.text);
    }
    if (c == 't') {
      out.type = JsonValue::Type::Bool;
      out.boolean = true;
      return Literal("true");
    }
    if (c == 'f') {
      out.type = JsonValue::Type::Bool;
      return Literal("false");
    }
    if (c == 'n') return Literal("null");
    // Anything else is tried as a number, so a stray character is reported from there.
    return ParseNumber(out);
  }

  bool ParseNumber(JsonValue& out) {
    const std::size_t start = _pos;
    while (_pos < _source.size()) {
      const char c = _source[_pos];
      if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') {
        ++_pos;
      } else {
        break;
      }
    }
    if (start == _pos) return Fail("unexpected character");
    // strtod needs a terminated string, which a view does not promise, hence the copy.
    const std::string digits(_source.substr(start, _pos - start));
    char* end = nullptr;
    out.number = std::strtod(digits.c_str(), &end);
    // The loop above gathers number characters in any order, so strtod must use them all: "1-2"
    // stops after the 1 and fails here.
    if (end != digits.c_str() + digits.size()) return Fail("malformed number");
    out.type = JsonValue::Type::Number;
    return true;
  }

  bool ParseHex4(unsigned& code) {
    if (_pos + 4 > _source.size()) return Fail("short unicode escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = _source[_pos++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') code |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= unsigned(c - 'A' + 10);
      else return Fail("bad unicode escape");
    }
    return true;
  }

  // Writes one to four bytes, with the length marked in the first and six bits in each that
  // follows. 0xE9 becomes C3 A9. ParseString has already joined or refused surrogates, so none
  // arrive here.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }

  // Must be called with the position on the opening quote, and leaves it just after the closing
  // one. Member names and string values both come through here.
  bool ParseString(std::string& out) {
    ++_pos;  // opening quote
    while (true) {
      if (_pos >= _source.size()) return Fail("unterminated string");
      const char c = _source[_pos++];
      if (c == '"') return true;
      // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (_pos >= _source.size()) return Fail("unterminated escape");
      const char e = _source[_pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!ParseHex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00) {
            unsigned low = 0;
            if (_source.substr(_pos, 2) != "\\u") return Fail("lone high surrogate");
            _pos += 2;
            if (!ParseHex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Fail("bad low surrogate");
            // Each half of the pair carries ten bits. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            return Fail("lone low surrogate");
          }
          AppendUtf8(out, code);
          break;
        }
        default: return Fail("unknown escape");
      }
    }
  }

  bool ParseArray(JsonValue& out, int depth) {
    out.type = JsonValue::Type::Array;
    ++_pos;
    SkipSpace();
    // The empty array is handled before the loop, because inside it a value must follow. That is
    // also why "[1,]" fails.
    if (_pos < _source.size() && _source[_pos] == ']') {
      ++_pos;
      return true;
    }
    while (true) {
      JsonValue item;
      if (!ParseValue(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      SkipSpace();
      if (_pos >= _source.size()) return Fail("unterminated array");
      const char c = _source[_pos++];
      if (c == ']') return true;
      if (c != ',') return Fail("expected , or ]");
    }
  }

  bool ParseObject(JsonValue& out, int depth) {
    out.type = JsonValue::Type::Object;
    ++_pos;
    SkipSpace();
    if (_pos < _source.size() && _source[_pos] == '}') {
      ++_pos;
      return true;
    }
    while (true) {
      SkipSpace();
      if (_pos >= _source.size() || _source[_pos] != '"') return Fail("expected member name");
      std::string name;
      if (!ParseString(name)) return false;
      SkipSpace();
      if (_pos >= _source.size() || _source[_pos] != ':') return Fail("expected :");
      ++_pos;
      JsonValue value;
      if (!ParseValue(value, depth + 1)) return false;
      // Members keep their document order, and a repeated name is added again and does not replace
      // the earlier one.
      out.members.emplace_back(std::move(name), std::move(value));
      SkipSpace();
      if (_pos >= _source.size()) return Fail("unterminated object");
      const char c = _source[_pos++];
      if (c == '}') return true;
      if (c != ',') return Fail("expected , or }");
    }
  }
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view source, std::string& error) {
  return Parser(source).ParseDocument(error);
}

// Goes through the text once, so the backslashes it adds are never escaped again. The result
// includes the surrounding quotes.
std::string JsonQuote(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace lw::audiobake
