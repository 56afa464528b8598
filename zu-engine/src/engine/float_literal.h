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

// The signed value of the significant digits w times 10^exponent when it is one correctly
// rounded product or quotient of two exact doubles (w at most 2^53, the exponent within 22 of
// zero: Clinger's fast path); none otherwise.
inline std::optional<double> exact_decimal(std::uint64_t w, std::int64_t exponent, bool negative) {
  if (w == 0) return negative ? -0.0 : 0.0;
  if (w > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return std::nullopt;
  const double whole = static_cast<double>(w);
  const double value =
      exponent < 0 ? whole / kExactPowersOfTen[-exponent] : whole * kExactPowersOfTen[exponent];
  return negative ? -value : value;
}

}  // namespace float_literal_detail

// The short way for the common literal: an optional ASCII sign, digits with an optional point
// (or a point and digits), an optional exponent, and nothing else (no white space, no "_"),
// whose significant digits form an integer of at most 2^53 and whose decimal exponent lies
// within 22 of zero: then the value is one correctly rounded product or quotient of two exact
// doubles, the same double parse_py_float gives. None for every other text, which then needs
// parse_py_float (none does not mean the text is not a number).
// Defined here, to be inlined where it reads every item of a long pasted series.
inline std::optional<double> parse_plain_decimal(std::string_view t) {
  constexpr int kMaxDigits = 19;  // every 19-digit integer fits in 64 bits
  std::size_t i = 0;
  const std::size_t n = t.size();
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (n <= kMaxDigits) {
    // Too short for more digits than 64 bits hold, as nearly every item of a series is: its
    // digits are summed without counting them. A literal with an exponent, or with anything
    // else in it, is read below.
    std::uint64_t w = 0;
    std::size_t point = n;
    std::size_t at = i;
    for (; at < n; ++at) {
      const auto digit = static_cast<unsigned char>(t[at] - '0');
      if (digit < 10) {
        w = w * 10 + digit;
      } else if (t[at] == '.' && point == n) {
        point = at;
      } else {
        break;
      }
    }
    if (at == n) {
      if (n - i == (point < n ? 1u : 0u)) return std::nullopt;  // no digit
      const auto exponent = point < n ? -static_cast<std::int64_t>(n - point - 1) : 0;
      return float_literal_detail::exact_decimal(w, exponent, negative);
    }
  }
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
    if (i == n) return std::nullopt;
    std::int64_t e = 0;
    for (; i < n && float_literal_detail::is_digit(t[i]); ++i) {
      if (e > 100000) return std::nullopt;  // far outside the short way's range
      e = e * 10 + (t[i] - '0');
    }
    exponent += minus ? -e : e;
  }
  if (i != n) return std::nullopt;
  return float_literal_detail::exact_decimal(w, exponent, negative);
}

}  // namespace zu
