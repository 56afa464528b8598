// parse_py_float: Python float literals, read exactly with std::from_chars.
#include "engine/float_literal.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "text/bytes.h"
#include "text/unicode.h"

namespace zu {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The underscores of `rest` removed, each having stood between two ASCII digits; none when
// one did not.
std::optional<std::string> remove_underscores(std::string_view rest) {
  std::string out;
  out.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '_') {
      out.push_back(rest[i]);
      continue;
    }
    if (i == 0 || i + 1 == rest.size() || !is_digit(rest[i - 1]) || !is_digit(rest[i + 1]))
      return std::nullopt;
  }
  return out;
}

struct DecimalShape {
  bool valid = false;
  bool all_zero = true;
  // Decimal exponent of the leading non-zero digit, saturated far beyond the double range.
  std::int64_t leading_exponent = 0;
};

// Checks digits [. digits] | . digits, then [e|E [+|-] digits], covering the whole text.
DecimalShape check_decimal(std::string_view t) {
  constexpr std::int64_t kSaturate = std::int64_t{1} << 40;
  DecimalShape shape;
  std::size_t i = 0;
  std::size_t int_digits = 0, frac_digits = 0;
  std::int64_t first_nonzero = 0;  // exponent of the first non-zero mantissa digit
  while (i < t.size() && is_digit(t[i])) {
    if (shape.all_zero && t[i] != '0') shape.all_zero = false;
    ++int_digits;
    ++i;
  }
  // Exponent of the leading non-zero integer digit, counted once all integer digits are known.
  std::size_t lead_zeros = 0;
  while (lead_zeros < int_digits && t[lead_zeros] == '0') ++lead_zeros;
  if (lead_zeros < int_digits) first_nonzero = static_cast<std::int64_t>(int_digits - lead_zeros) - 1;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_digit(t[i])) {
      ++frac_digits;
      if (shape.all_zero && t[i] != '0') {
        shape.all_zero = false;
        first_nonzero = -static_cast<std::int64_t>(frac_digits);
      }
      ++i;
    }
  }
  if (int_digits + frac_digits == 0) return shape;
  std::int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size() || !is_digit(t[i])) return shape;
    while (i < t.size() && is_digit(t[i])) {
      if (exponent < kSaturate) exponent = exponent * 10 + (t[i] - '0');
      ++i;
    }
    if (negative) exponent = -exponent;
  }
  if (i != t.size()) return shape;
  shape.valid = true;
  shape.leading_exponent = first_nonzero + exponent;
  return shape;
}

std::optional<double> read_decimal(std::string_view rest) {
  if (rest.empty() || rest.front() == '_') return std::nullopt;
  const std::optional<std::string> t = remove_underscores(rest);
  if (!t || t->empty()) return std::nullopt;
  const char first = t->front();
  if (first == 'e' || first == 'E' || first == '+' || first == '-') return std::nullopt;
  const DecimalShape shape = check_decimal(*t);
  if (!shape.valid) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), value,
                                         std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; the magnitude is far above 1 or far below it.
    if (shape.all_zero) return 0.0;
    return shape.leading_exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (ec != std::errc() || end != t->data() + t->size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> parse_py_float(std::string_view text) {
  std::string_view rest = strip_white_space(text);
  if (rest.empty()) return std::nullopt;
  if (const std::optional<double> plain = parse_plain_decimal(rest)) return plain;
  bool negative = false;
  if (rest.front() == '+' || rest.front() == '-') {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (equals_ignoring_ascii_case(rest, "inf") || equals_ignoring_ascii_case(rest, "infinity"))
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  if (equals_ignoring_ascii_case(rest, "nan")) return std::numeric_limits<double>::quiet_NaN();
  const std::optional<double> magnitude = read_decimal(rest);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

}  // namespace zu
