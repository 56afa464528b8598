// Readings of a JSON number's decimal text as a machine integer or a double.
#include "engine/json_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/float_literal.h"
#include "json/value.h"

namespace zu {

namespace {

// from_chars over the whole text; none on a partial read, a bad text or an overflow.
template <typename T>
std::optional<T> whole_integer(std::string_view text) {
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> json_number_int64(std::string_view text) {
  return whole_integer<std::int64_t>(text);
}

std::optional<std::uint64_t> json_number_count(std::string_view text) {
  return whole_integer<std::uint64_t>(text);
}

std::optional<double> json_number_double(std::string_view text) {
  // A JSON number is a float literal of the narrower kind: no blanks, underscores or words.
  if (!JsonValue::is_number_text(text)) return std::nullopt;
  return parse_py_float(text);
}

std::optional<double> json_finite_number(const JsonValue& v) {
  if (!v.is_number()) return std::nullopt;
  std::optional<double> d = json_number_double(v.number_text());
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

}  // namespace zu
