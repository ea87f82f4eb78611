/*
 * Fills "{index,width:spec}" placeholders in a text pattern and lays out numbers for them.
 * FormatInto walks the pattern, copies ordinary text, lets ParsePlaceholder read each placeholder,
 * and has the chosen FormatArg append itself to the output. Numeric arguments are first turned
 * into a Decimal, then AppendNumber picks a letter format, a digit pattern or the plain text.
 * Everything is appended to one string, and padding comes last because it has to measure the
 * finished text. Malformed input raises no error: a bad placeholder stays as written, and an
 * unknown number spec gives the plain text.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lw {
namespace {

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^pointPos. Every numeric spec works on this form, so
// integers and floats share one rounding and one layout, and floats round on the digits a reader sees
// ("2.675" rounds to "2.68") rather than on the binary value behind them.
struct Decimal {
  // Large enough for the 20 digits of the biggest 64-bit integer and the 17 of a shortest double.
  // Only the first count entries are meaningful; the first of them is never '0', and trailing
  // zeros are trimmed away.
  char digits[40];
  int count = 0;
  int pointPos = 0;
  bool negative = false;

  bool IsZero() const { return count == 0; }

  // The digit standing for 10^power ('0' outside the stored digits).
  char DigitAt(int power) const {
    // For 123.45 the digits are 12345 and pointPos is 3, so power 0 gives index 2 ('3') and power
    // -1 gives index 3 ('4').
    const int index = pointPos - 1 - power;
    return index >= 0 && index < count ? digits[index] : '0';
  }

  // Counts places, not stored digits: 1200 is kept as "12" with pointPos 4 and has 4. A value
  // below 1 has none, so the layouts ask for a minimum when they want a leading "0".
  int IntegerDigits() const { return count > 0 ? std::max(pointPos, 0) : 0; }

  // Significant digits after the decimal point.
  int FractionDigits() const { return count > 0 ? std::max(count - pointPos, 0) : 0; }

  void TrimTrailingZeros() {
    while (count > 0 && digits[count - 1] == '0') {
      --count;
    }
    // Zero has a single form, no digits and pointPos 0. The sign is left alone, so callers that
    // don't want "-0" test IsZero() as well.
    if (count == 0) {
      pointPos = 0;
    }
  }

  // Keeps fractionDigits digits after the point, rounding half away from zero.
  void Round(int fractionDigits) {
    // The number of stored digits that survive. For 2.675 at 2 decimals it is 1 + 2 = 3, so the
    // digit at index 3 decides and 267 becomes 268.
    const int keep = pointPos + fractionDigits;
    if (keep >= count) {
      return;
    }
    // The first digit lies at least one place below the one that decides the rounding, as with
    // 0.004 at 1 decimal, so the result can only be zero.
    if (keep < 0) {
      count = 0;
      pointPos = 0;
      return;
    }
    const bool roundUp = digits[keep] >= '5';
    count = keep;
    if (roundUp) {
      // Carries through trailing nines: 1.96 at 1 decimal turns 19 into 20, which the final trim
      // stores as "2". With 9.96 the carry runs off the front and leaves "1" with pointPos 2,
      // which is 10.
      int index = count - 1;
      while (index >= 0 && digits[index] == '9') {
        digits[index] = '0';
        --index;
      }
      if (index >= 0) {
        ++digits[index];
      } else {
        // Every kept digit carried over (or none was kept): the value is now a single 1 one place higher.
        digits[0] = '1';
        count = 1;
        ++pointPos;
      }
    }
    TrimTrailingZeros();
  }
};

Decimal FromUnsigned(std::uint64_t value, bool negative) {
  Decimal d;
  d.negative = negative;
  if (value == 0) {
    return d;
  }
  const auto result = std::to_chars(d.digits, d.digits + sizeof d.digits, value);
  d.count = static_cast<int>(result.ptr - d.digits);
  // Must be set before trimming, since the dropped zeros still count as places: 1200 ends as "12"
  // with pointPos 4.
  d.pointPos = d.count;
  d.TrimTrailingZeros();
  return d;
}

Decimal FromSigned(std::int64_t value) {
  // Negating in unsigned arithmetic keeps the lowest int64 value valid; its magnitude, 2^63, does
  // not fit in a signed 64-bit integer.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FromUnsigned(magnitude, value < 0);
}

// Shortest digits that read back to the same value, from the scientific form "-d.ddde+XX".
template <typename Float>
Decimal FromFloat(Float value) {
  // The argument keeps its own type, so 0.1f yields the single digit 1 and not the longer digits
  // of its double value. NaN and infinity produce no digits and look like zero here, so callers
  // pass those two facts along separately.
  Decimal d;
  d.negative = std::signbit(value);
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const char* p = buffer;
  const char* end = result.ptr;
  while (p < end && *p != 'e') {
    if (*p >= '0' && *p <= '9') {
      d.digits[d.count++] = *p;
    }
    ++p;
  }
  int exponent = 0;
  if (p < end) {
    ++p;
    // The exponent's sign is read by hand because std::from_chars does not accept a leading '+'.
    const bool negativeExponent = *p == '-';
    ++p;
    std::from_chars(p, end, exponent);
    if (negativeExponent) {
      exponent = -exponent;
    }
  }
  // Scientific form has one digit before the point and Decimal has none, hence the extra 1:
  // 6.25e-02 becomes "625" with pointPos -1, or 0.0625.
  d.pointPos = exponent + 1;
  d.TrimTrailingZeros();
  return d;
}

// Pads the text from start to the end of out; a negative width aligns left. Text that is already
// wide enough is never cut.
void AppendUtf8Padding(std::string& out, std::size_t start, int width) {
  const bool leftAligned = width < 0;
  const std::size_t target = static_cast<std::size_t>(leftAligned ? -width : width);
  std::size_t characters = 0;
  for (std::size_t i = start; i < out.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // as one character.
    if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80) {
      ++characters;
    }
  }
  if (characters >= target) {
    return;
  }
  if (leftAligned) {
    out.append(target - characters, ' ');
  } else {
    out.insert(start, target - characters, ' ');
  }
}

// Writes from the highest place down, with '0' for places that have no stored digit. The comma
// goes after each power that is a multiple of 3 except 0, so 1234567 becomes 1,234,567.
void AppendIntegerPart(std::string& out, const Decimal& d, int minDigits, bool grouped) {
  const int digits = std::max(d.IntegerDigits(), minDigits);
  for (int power = digits - 1; power >= 0; --power) {
    out += d.DigitAt(power);
    if (grouped && power > 0 && power % 3 == 0) {
      out += ',';
    }
  }
}

// Plain text of a float: the shortest digits, in exponent form outside 1E-05 .. 1E+15.
void AppendPlainFloat(std::string& out, const Decimal& d, bool isNan, bool isInfinite) {
  if (isNan) {
    out += "NaN";
    return;
  }
  if (d.negative) {
    out += '-';
  }
  if (isInfinite) {
    out += "Infinity";
    return;
  }
  // Comes after the sign, so negative zero prints as "-0" here, unlike in the fixed and pattern
  // layouts.
  if (d.IsZero()) {
    out += '0';
    return;
  }
  const int exponent = d.pointPos - 1;
  // 0.00001 (exponent -5) and 123456789012345 (exponent 14) are still written out in full; 1E-06
  // and 1E+15 are not.
  if (exponent >= 15 || exponent < -5) {
    out += d.digits[0];
    if (d.count > 1) {
      out += '.';
      out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
      out += '0';
    }
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    out.append(buffer, result.ptr);
    return;
  }
  // A pointPos of zero or below means the value is under 1, and its negation is the number of
  // zeros after the point: 0.05 has pointPos -1 and gets one.
  if (d.pointPos <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.pointPos), '0');
    out.append(d.digits, static_cast<std::size_t>(d.count));
    return;
  }
  AppendIntegerPart(out, d, 1, false);
  if (d.count > d.pointPos) {
    out += '.';
    out.append(d.digits + d.pointPos, static_cast<std::size_t>(d.count - d.pointPos));
  }
}

// "F2" and "N2": a fixed number of decimals, N with thousands grouped.
void AppendFixed(std::string& out, Decimal d, int decimals, bool grouped) {
  // Rounding precedes the sign test so that -0.004 with "F2" gives "0.00" and not "-0.00". The
  // Decimal is taken by value because rounding changes it.
  d.Round(decimals);
  if (d.negative && !d.IsZero()) {
    out += '-';
  }
  AppendIntegerPart(out, d, 1, grouped);
  if (decimals > 0) {
    out += '.';
    for (int i = 1; i <= decimals; ++i) {
      out += d.DigitAt(-i);
    }
  }
}

// The sign is not counted in minDigits: -5 with "D3" gives "-005".
void AppendZeroPadded(std::string& out, const Decimal& d, int minDigits) {
  if (d.negative && !d.IsZero()) {
    out += '-';
  }
  AppendIntegerPart(out, d, std::max(minDigits, 1), false);
}

// One piece of a digit pattern such as "#,##0.00 'pts'".
struct PatternToken {
  enum class Type { Zero, Hash, Point, Comma, Percent, Literal, End };
  Type type;
  // Filled only for Literal tokens. It points into the spec text, which must outlive the token.
  std::string_view literal;
};

class PatternLexer {
public:
  explicit PatternLexer(std::string_view pattern) : _pattern(pattern) {}

  // Quotes and backslashes are dropped and what they protect comes back as a Literal, so a quoted
  // '0' is never taken for a digit place.
  PatternToken Next() {
    using Type = PatternToken::Type;
    if (_at >= _pattern.size()) {
      return {Type::End, {}};
    }
    const char c = _pattern[_at++];
    switch (c) {
      case '0': return {Type::Zero, {}};
      case '#': return {Type::Hash, {}};
      case '.': return {Type::Point, {}};
      case ',': return {Type::Comma, {}};
      case '%': return {Type::Percent, {}};
      case '\\':
        if (_at < _pattern.size()) {
          return {Type::Literal, _pattern.substr(_at++, 1)};
        }
        return {Type::Literal, {}};
      case '\'':
      case '"': {
        const std::size_t close = _pattern.find(c, _at);
        // A quote without its partner runs to the end of the pattern.
        const std::size_t end = close == std::string_view::npos ? _pattern.size() : close;
        const std::string_view quoted = _pattern.substr(_at, end - _at);
        _at = close == std::string_view::npos ? end : end + 1;
        return {Type::Literal, quoted};
      }
      default: return {Type::Literal, _pattern.substr(_at - 1, 1)};
    }
  }

private:
  std::string_view _pattern;
  std::size_t _at = 0;
};

bool IsDigitPattern(std::string_view spec) {
  PatternLexer lexer(spec);
  for (PatternToken token = lexer.Next(); token.type != PatternToken::Type::End; token = lexer.Next()) {
    if (token.type == PatternToken::Type::Zero || token.type == PatternToken::Type::Hash) {
      return true;
    }
  }
  return false;
}

// Reads the pattern twice. The first pass counts places and settles grouping and scaling, because
// rounding and the number of digits must be known before anything is written; the second pass
// writes digits and literals in pattern order.
void AppendDigitPattern(std::string& out, Decimal d, std::string_view spec) {
  using Type = PatternToken::Type;
  // Only the first of ';'-separated sections is used.
  spec = spec.substr(0, spec.find(';'));

  int intPlaceholders = 0;
  int firstIntZero = -1;
  int fracPlaceholders = 0;
  int lastFracZero = -1;
  int percents = 0;
  int scaling = 0;
  // What a comma means depends on what follows it. Before another integer place it turns grouping
  // on, as in "#,##0"; right before the point or the end of the pattern each one divides by 1000,
  // so "0,," shows millions.
  int pendingCommas = 0;
  bool grouped = false;
  bool inFraction = false;
  PatternLexer analysis(spec);
  for (PatternToken token = analysis.Next(); token.type != Type::End; token = analysis.Next()) {
    switch (token.type) {
      case Type::Zero:
      case Type::Hash:
        if (inFraction) {
          if (token.type == Type::Zero) {
            lastFracZero = fracPlaceholders;
          }
          ++fracPlaceholders;
        } else {
          if (token.type == Type::Zero && firstIntZero < 0) {
            firstIntZero = intPlaceholders;
          }
          if (pendingCommas > 0 && intPlaceholders > 0) {
            grouped = true;
          }
          pendingCommas = 0;
          ++intPlaceholders;
        }
        break;
      case Type::Point:
        if (!inFraction) {
          scaling += intPlaceholders > 0 ? pendingCommas : 0;
          pendingCommas = 0;
          inFraction = true;
        }
        break;
      case Type::Comma:
        if (!inFraction) {
          ++pendingCommas;
        }
        break;
      case Type::Percent: ++percents; break;
      default: break;
    }
  }
  if (!inFraction && intPlaceholders > 0) {
    scaling += pendingCommas;
  }

  if (!d.IsZero()) {
    // Scaling only moves the point, so no precision is lost: 0.256 with "0%" becomes 25.6 and then
    // rounds to 26. It has to precede Round, which works on the value as shown.
    d.pointPos += 2 * percents - 3 * scaling;
  }
  d.Round(fracPlaceholders);
  // Every place from the first '0' to the point is required: "#,##0" needs 1 digit, "0##" needs 3.
  const int minIntDigits = firstIntZero >= 0 ? intPlaceholders - firstIntZero : 0;
  const int intDigits = std::max(d.IntegerDigits(), minIntDigits);
  // Digits up to the last '0' are required and later ones appear only if the value has them:
  // "0.0##" gives "1.0" for 1 and "1.25" for 1.25.
  const int fracDigits = std::max(lastFracZero + 1, std::min(d.FractionDigits(), fracPlaceholders));

  if (d.negative && !d.IsZero()) {
    out += '-';
  }
  auto appendIntegerDigits = [&](int from, int to) {
    for (int power = from; power >= to; --power) {
      // Places above intDigits are optional ones the value does not reach, so they write nothing.
      if (power < intDigits) {
        out += d.DigitAt(power);
        if (grouped && power > 0 && power % 3 == 0) {
          out += ',';
        }
      }
    }
  };

  int intIndex = 0;
  int fracIndex = 0;
  inFraction = false;
  PatternLexer emission(spec);
  for (PatternToken token = emission.Next(); token.type != Type::End; token = emission.Next()) {
    switch (token.type) {
      case Type::Zero:
      case Type::Hash:
        if (inFraction) {
          if (fracIndex < fracDigits) {
            out += d.DigitAt(-(fracIndex + 1));
          }
          ++fracIndex;
        } else {
          const int power = intPlaceholders - 1 - intIndex;
          // Digits beyond the pattern's places all come out at its first place.
          appendIntegerDigits(intIndex == 0 ? std::max(intDigits - 1, power) : power, power);
          ++intIndex;
        }
        break;
      case Type::Point:
        if (!inFraction) {
          // A pattern such as ".00" has no integer place to carry the digits, so they go in front
          // of the point: 12.5 gives "12.50", while 0.5 gives ".50".
          if (intPlaceholders == 0) {
            appendIntegerDigits(intDigits - 1, 0);
          }
          // The point is dropped when no decimals follow: 3 with "0.##" gives "3".
          if (fracDigits > 0) {
            out += '.';
          }
          inFraction = true;
        } else {
          out += '.';
        }
        break;
      case Type::Comma:
        // Commas before the point were already used up as grouping or scaling; after it they are
        // ordinary text.
        if (inFraction) {
          out += ',';
        }
        break;
      case Type::Percent: out += '%'; break;
      case Type::Literal: out += token.literal; break;
      default: break;
    }
  }
}

// A standard spec is one letter and at most two digits of precision; precision is -1 when absent.
bool ParseStandardSpec(std::string_view spec, char& letter, int& precision) {
  if (spec.empty() || spec.size() > 3) {
    return false;
  }
  const char first = spec[0];
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
    return false;
  }
  precision = -1;
  if (spec.size() > 1) {
    precision = 0;
    for (const char c : spec.substr(1)) {
      if (c < '0' || c > '9') {
        return false;
      }
      precision = precision * 10 + (c - '0');
    }
  }
  // Clearing bit 0x20 makes an ASCII letter upper case, so "f2" works like "F2".
  letter = static_cast<char>(first & ~0x20);
  return true;
}

void AppendNumber(std::string& out, const Decimal& d, bool isInteger, bool isNan, bool isInfinite,
                  std::string_view spec) {
  // NaN and infinity have no digits to lay out, so they skip the spec and print as words.
  if (!spec.empty() && !isNan && !isInfinite) {
    char letter = 0;
    int precision = -1;
    // Letter specs are tried first, so a short spec like "x0" counts as an unknown letter and
    // gives plain text instead of a literal followed by a digit.
    if (ParseStandardSpec(spec, letter, precision)) {
      switch (letter) {
        case 'D':
          if (isInteger) {
            AppendZeroPadded(out, d, precision);
            return;
          }
          // "D" applies to integers only; a float falls through to its plain text.
          break;
        case 'F': AppendFixed(out, d, precision < 0 ? 2 : precision, false); return;
        case 'N': AppendFixed(out, d, precision < 0 ? 2 : precision, true); return;
        default: break;
      }
    } else if (IsDigitPattern(spec)) {
      AppendDigitPattern(out, d, spec);
      return;
    }
  }
  if (isInteger) {
    AppendZeroPadded(out, d, 1);
  } else {
    AppendPlainFloat(out, d, isNan, isInfinite);
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses "{index[,width][:spec]}" starting at the '{'; returns the position after '}' or npos.
std::size_t ParsePlaceholder(std::string_view pattern, std::size_t open, std::size_t& index, int& width,
                             std::string_view& spec) {
  std::size_t at = open + 1;
  const std::size_t size = pattern.size();
  auto skipSpaces = [&] {
    while (at < size && pattern[at] == ' ') {
      ++at;
    }
  };
  // The index must follow the brace directly, so "{name}" and "{ 0}" are refused and stay as text.
  if (at >= size || !IsDigit(pattern[at])) {
    return std::string_view::npos;
  }
  index = 0;
  for (int digits = 0; at < size && IsDigit(pattern[at]); ++at, ++digits) {
    // At most six digits are accepted, which keeps the index far from overflow; the width below is
    // held to four digits for the same reason.
    if (digits == 6) {
      return std::string_view::npos;
    }
    index = index * 10 + static_cast<std::size_t>(pattern[at] - '0');
  }
  skipSpaces();
  width = 0;
  if (at < size && pattern[at] == ',') {
    ++at;
    skipSpaces();
    const bool left = at < size && pattern[at] == '-';
    if (left) {
      ++at;
    }
    if (at >= size || !IsDigit(pattern[at])) {
      return std::string_view::npos;
    }
    for (int digits = 0; at < size && IsDigit(pattern[at]); ++at, ++digits) {
      if (digits == 4) {
        return std::string_view::npos;
      }
      width = width * 10 + (pattern[at] - '0');
    }
    width = left ? -width : width;
    skipSpaces();
  }
  spec = {};
  if (at < size && pattern[at] == ':') {
    // The spec ends at the first brace of either kind, even inside quotes, and an opening brace
    // there refuses the whole placeholder.
    const std::size_t close = pattern.find_first_of("{}", at + 1);
    if (close == std::string_view::npos || pattern[close] != '}') {
      return std::string_view::npos;
    }
    spec = pattern.substr(at + 1, close - at - 1);
    at = close;
  }
  if (at >= size || pattern[at] != '}') {
    return std::string_view::npos;
  }
  return at + 1;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
  // _kind tells which union member was set, and only that one may be read. The spec matters to the
  // four numeric kinds; the others ignore it, though a width still applies to them.
  switch (_kind) {
    case Kind::Signed: AppendNumber(out, FromSigned(_signed), true, false, false, spec); break;
    case Kind::Unsigned: AppendNumber(out, FromUnsigned(_unsigned, false), true, false, false, spec); break;
    case Kind::Double:
      AppendNumber(out, FromFloat(_double), false, std::isnan(_double), std::isinf(_double), spec);
      break;
    case Kind::Float:
      AppendNumber(out, FromFloat(_float), false, std::isnan(_float), std::isinf(_float), spec);
      break;
    case Kind::Bool: out += _bool ? "True" : "False"; break;
    case Kind::Char: out += _char; break;
    case Kind::Text: out.append(_text.data, _text.size); break;
    case Kind::Custom: _custom.append(_custom.object, out); break;
  }
}

void FormatInto(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
  std::size_t at = 0;
  const std::size_t size = pattern.size();
  while (at < size) {
    const std::size_t brace = pattern.find_first_of("{}", at);
    if (brace == std::string_view::npos) {
      out.append(pattern.substr(at));
      return;
    }
    out.append(pattern.substr(at, brace - at));
    // A doubled brace gives one brace and skips both, so "{{0}}" prints "{0}". A lone '}' is
    // simply copied.
    const bool doubled = brace + 1 < size && pattern[brace + 1] == pattern[brace];
    if (pattern[brace] == '}' || doubled) {
      out += pattern[brace];
      at = brace + (doubled ? 2 : 1);
      continue;
    }
    std::size_t index = 0;
    int width = 0;
    std::string_view spec;
    const std::size_t next = ParsePlaceholder(pattern, brace, index, width, spec);
    if (next == std::string_view::npos) {
      // Only the brace is copied and scanning resumes right behind it, so a valid placeholder
      // later in the same text is still filled: "{x {0}}" with 5 gives "{x 5}".
      out += '{';
      at = brace + 1;
      continue;
    }
    if (index >= args.size()) {
      out.append(pattern.substr(brace, next - brace));
    } else {
      // Marks where this argument's text begins, so that padding measures and shifts only that
      // text and not what was already in out.
      const std::size_t start = out.size();
      args[index].AppendTo(out, spec);
      if (width != 0) {
        AppendUtf8Padding(out, start, width);
      }
    }
    at = next;
  }
}

}  // namespace lw
