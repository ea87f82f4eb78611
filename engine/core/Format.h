#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace lw {

template <typename T>
concept HasToStringMethod = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept Streamable = requires(std::ostream& stream, const T& value) { stream << value; };

/// One argument of Format: a number, a bool, a character, a piece of text, or any value with a ToString()
/// method or an operator<<. It only refers to the caller's value, so it must not outlive the call it is made for.
class FormatArg final {
public:
  enum class Kind { Signed, Unsigned, Double, Float, Bool, Char, Text, Custom };

  FormatArg(bool value) : _kind(Kind::Bool) { _bool = value; }
  FormatArg(char value) : _kind(Kind::Char) { _char = value; }
  FormatArg(float value) : _kind(Kind::Float) { _float = value; }
  FormatArg(double value) : _kind(Kind::Double) { _double = value; }
  FormatArg(long double value) : _kind(Kind::Double) { _double = static_cast<double>(value); }
  FormatArg(const char* value) : FormatArg(value != nullptr ? std::string_view(value) : std::string_view()) {}
  FormatArg(std::string_view value) : _kind(Kind::Text) { _text = {value.data(), value.size()}; }
  FormatArg(const std::string& value) : FormatArg(std::string_view(value)) {}

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      _kind = Kind::Signed;
      _signed = value;
    } else {
      _kind = Kind::Unsigned;
      _unsigned = value;
    }
  }

  /// Enumerations print as their number.
  template <typename T>
    requires std::is_enum_v<T>
  FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

  template <typename T>
    requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> && !std::convertible_to<const T&, std::string_view> &&
             (HasToStringMethod<T> || Streamable<T>))
  FormatArg(const T& value) : _kind(Kind::Custom) {
    _custom.object = &value;
    _custom.append = [](const void* object, std::string& out) {
      const T& typed = *static_cast<const T*>(object);
      if constexpr (HasToStringMethod<T>) {
        out += std::string_view(typed.ToString());
      } else {
        std::ostringstream stream;
        stream << typed;
        out += stream.str();
      }
    };
  }

  Kind GetKind() const { return _kind; }

  /// Appends the value to out as the format spec (the text after ':' in a placeholder) asks; an empty or unknown
  /// spec gives the plain text.
  void AppendTo(std::string& out, std::string_view spec) const;

private:
  struct Text {
    const char* data;
    std::size_t size;
  };
  struct Custom {
    const void* object;
    void (*append)(const void* object, std::string& out);
  };

  Kind _kind;
  union {
    std::int64_t _signed;
    std::uint64_t _unsigned;
    double _double;
    float _float;
    bool _bool;
    char _char;
    Text _text;
    Custom _custom;
  };
};

/// Appends pattern to out with its placeholders filled. "{0}", "{1}", ... name the arguments by position, may
/// repeat and come in any order; "{0,5}" / "{0,-5}" pad to a width (right / left aligned); "{0:SPEC}" formats a
/// number: "D2" zero-pads an integer to 2 digits, "F2" fixes 2 decimals, "N0" groups thousands with ',',
/// "000.0" / "##.##" / "#,##0.00" are digit patterns ('0' a required digit, '#' an optional one, '.' the decimal
/// point, ',' grouping, '%' percent, other characters copied). Rounding is half away from zero. "{{" and "}}" give
/// single braces; a placeholder without its argument, or one that does not parse, stays as written.
void FormatInto(std::string& out, std::string_view pattern, std::span<const FormatArg> args);

/// The variadic form of FormatInto: appends to out.
template <typename... Args>
void FormatTo(std::string& out, std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    FormatInto(out, pattern, {});
  } else {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    FormatInto(out, pattern, list);
  }
}

/// Returns pattern with its placeholders filled (see FormatInto). Floats print as the shortest text that reads
/// back to the same value ("0.5", "3", "-8", "1E+15"); bools print as "True" and "False".
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  std::string out;
  out.reserve(pattern.size() + 16 * sizeof...(Args));
  FormatTo(out, pattern, args...);
  return out;
}

}  // namespace lw
