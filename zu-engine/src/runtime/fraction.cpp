// Exact rationals of decimal texts, and of doubles through their shortest decimal text.
#include "runtime/fraction.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/repr.h"

namespace zu {

namespace {

constexpr std::int64_t kMaxExponent = 100000;

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<Rational> rational_from_decimal(std::string_view t) {
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  const std::size_t e_at = t.find_first_of("eE");
  const std::string_view mantissa = t.substr(0, e_at);
  const std::size_t point = mantissa.find('.');
  const std::string_view int_digits = mantissa.substr(0, point);
  const std::string_view frac_digits =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  // Digits are needed on at least one side of the point, so "5." and ".5" pass but "." and an
  // empty mantissa do not.
  if (int_digits.empty() && frac_digits.empty()) return std::nullopt;
  if (!all_digits(int_digits) || !all_digits(frac_digits)) return std::nullopt;
  std::int64_t exponent = 0;
  if (e_at != std::string_view::npos) {
    std::string_view e = t.substr(e_at + 1);
    // The exponent's sign is noted before it is stripped, because from_chars then reads only the
    // digits.
    const bool e_negative = !e.empty() && e[0] == '-';
    if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
    if (e.empty() || !all_digits(e)) return std::nullopt;
    const auto read = std::from_chars(e.data(), e.data() + e.size(), exponent);
    // A double's text has a three-digit exponent at most; far larger ones are refused rather
    // than turned into enormous powers of ten.
    if (read.ec != std::errc() || exponent > kMaxExponent) return std::nullopt;
    // The limit is checked on the magnitude, so both +100000 and -100000 are accepted.
    if (e_negative) exponent = -exponent;
  }
  std::string digits(int_digits);
  digits += frac_digits;
  const Integer m = *Integer::from_decimal(digits);
  // Each fractional digit moves the exponent down by one. For "1.25e1", digits "125" with two
  // fractional digits and exponent 1 give k = -1, that is 125 / 10.
  const std::int64_t k = exponent - static_cast<std::int64_t>(frac_digits.size());
  const Integer scale = integer_ipow(Integer(10), static_cast<std::uint64_t>(std::abs(k)));
  // A negative k divides by 10^|k|; a nonnegative k multiplies, so the value stays an integer.
  Rational q = k >= 0 ? Rational(m * scale) : Rational::from_integers(m, scale);
  return negative ? rational_neg(q) : q;
}

std::optional<Rational> fraction_from(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // NaN and the infinities return before float_repr is called.
  return rational_from_decimal(float_repr(x));
}

}  // namespace zu
