// parse_py_float: the reading of a text as a Python float literal.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

namespace zu {

// Reads a UTF-8 text as a float literal of the Python language, or gives none when it is not
// one. Unicode White_Space is stripped from both ends; then an optional sign; then either
// "inf", "infinity" or "nan" in any ASCII letter case (a NaN always has its sign bit clear), or
// a decimal number: digits with an optional point and fraction, or a point and a fraction, then
// an optional exponent; a "_" may stand only between two ASCII digits. The number is rounded to
// the nearest double; beyond the double range it is the signed infinity, below it a signed zero.
std::optional<double> parse_py_float(std::string_view text);

namespace float_literal_detail {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The exact powers of ten that a double holds, 10^0 to 10^22.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                               1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17,
                                               1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(std::size(kExactPowersOfTen) == 23 && kExactPowersOfTen[22] == 1e22);

}  // namespace float_literal_detail

// The short way for the common literal: an optional ASCII sign, digits with an optional point
// (or a point and digits), an optional exponent, and nothing else (no white space, no "_"),
// whose significant digits form an integer of at most 2^53 and whose decimal exponent lies
// within 22 of zero: then the value is one correctly rounded product or quotient of two exact
// doubles, the same double parse_py_float gives. None for every other text, which then needs
// parse_py_float (none does not mean the text is not a number).
// Defined below, to be inlined where it reads a pasted item.
inline std::optional<double> parse_plain_decimal(std::string_view t);

// The short way's reading of the literal that starts at `i` in `t` and runs as far as its
// characters can belong to one (digits, one point, an exponent): its value, with `i` moved just
// past it, when the short way reads it; none otherwise (`i` is then left anywhere). The caller
// decides whether the literal ends there: parse_plain_decimal(t) is this reading when it ends at
// the end of `t`. A long pasted series is read with it item by item where the items stand, in
// the same pass that finds where each ends.
inline std::optional<double> read_plain_decimal_at(std::string_view t, std::size_t& i) {
  constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
  constexpr int kMaxDigits = 19;  // every 19-digit integer fits in 64 bits
  const std::size_t n = t.size();
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::uint64_t w = 0;  // the significant digits so far
  int digits = 0;       // how many, leading zeros not counted
  bool any = false;
  std::int64_t exponent = 0;
  for (; i < n && float_literal_detail::is_digit(t[i]); ++i) {
    any = true;
    if (w == 0 && t[i] == '0') continue;
    if (++digits > kMaxDigits) return std::nullopt;
    w = w * 10 + static_cast<std::uint64_t>(t[i] - '0');
  }
  if (i < n && t[i] == '.') {
    for (++i; i < n && float_literal_detail::is_digit(t[i]); ++i) {
      any = true;
      --exponent;  // every fraction digit scales by a tenth, significant or not
      if (w == 0 && t[i] == '0') continue;
      if (++digits > kMaxDigits) return std::nullopt;
      w = w * 10 + static_cast<std::uint64_t>(t[i] - '0');
    }
  }
  if (!any) return std::nullopt;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool minus = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
    if (i == n || !float_literal_detail::is_digit(t[i])) return std::nullopt;
    std::int64_t e = 0;
    for (; i < n && float_literal_detail::is_digit(t[i]); ++i) {
      if (e > 100000) return std::nullopt;  // far outside the short way's range
      e = e * 10 + (t[i] - '0');
    }
    exponent += minus ? -e : e;
  }
  if (w == 0) return negative ? -0.0 : 0.0;
  if (w > kExactWhole || exponent < -22 || exponent > 22) return std::nullopt;
  // Clinger's fast path: both operands are exact, so the one rounding is the correct one.
  const double whole = static_cast<double>(w);
  const double value = exponent < 0 ? whole / float_literal_detail::kExactPowersOfTen[-exponent]
                                    : whole * float_literal_detail::kExactPowersOfTen[exponent];
  return negative ? -value : value;
}

inline std::optional<double> parse_plain_decimal(std::string_view t) {
  std::size_t end = 0;
  const std::optional<double> x = read_plain_decimal_at(t, end);
  if (end != t.size()) return std::nullopt;
  return x;
}

}  // namespace zu
