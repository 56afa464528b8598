// Swept inputs: quantity values and the arguments of one sample point.
#include "figures/swept.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json_number.h"
#include "figures/labels.h"
#include "runtime/repr.h"

namespace zu {

namespace {

// Entries written by float_repr and joined: matrix rows of `row_length` cells by blanks and the
// rows by "; ", a list by ", ".
std::string entries_text(const SweptInput& input, double x) {
  // The varied entry is replaced in a copy, so the input's own entries stay as entered. The caller
  // reaches this only when entry_index is set.
  std::vector<double> entries = input.entries;
  entries[*input.entry_index] = x;
  std::string out;
  if (input.matrix) {
    const std::size_t row = input.row_length == 0 ? 1 : input.row_length;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // A "; " goes before each cell that starts a row, and a blank goes before the rest. For
      // example, cells 1, 2, 3, 4 with row length 2 give "1 2; 3 4".
      if (i > 0) out += i % row == 0 ? "; " : " ";
      out += float_repr(entries[i]);
    }
    return out;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ", ";
    out += float_repr(entries[i]);
  }
  return out;
}

std::string argument_text(const SweptInput& input, double x) {
  if (input.embedded) {
    const EmbeddedNumber& e = *input.embedded;
    // The digits are spliced into the whole text. For text "take 12 steps" with start 5 and end 7,
    // x = 15 gives "take 15 steps".
    return e.text.substr(0, e.start) + whole_number_text(x) + e.text.substr(e.end);
  }
  // The order of precedence is an embedded number, then a list or matrix entry, then a whole
  // number, then a real number followed by its unit.
  if (input.entry_index) return entries_text(input, x);
  if (input.integer) return whole_number_text(x);
  std::string text = float_repr(x);
  if (!input.argument_unit.empty()) text += " " + input.argument_unit;
  return text;
}

}  // namespace

std::string whole_number_text(double x) {
  if (std::isnan(x)) return "0";
  const double r = std::round(x);  // halves away from zero
  // This double is 2^63. Rounded values at or above it would overflow the cast, so they take the
  // maximum. -2^63 itself is exact and still casts.
  if (r >= 9223372036854775808.0) return int_repr(std::numeric_limits<std::int64_t>::max());
  if (r < -9223372036854775808.0) return int_repr(std::numeric_limits<std::int64_t>::min());
  return int_repr(static_cast<std::int64_t>(r));
}

std::optional<double> quantity_value(std::span<const OutputEntry> outputs,
                                     const QuantityRef& quantity) {
  for (const OutputEntry& o : outputs) {
    // Only the first output with a matching name is looked at. A missing index or a non-array
    // value there gives none without searching further.
    if (o.name != quantity.output) continue;
    if (!quantity.index) return json_finite_number(o.value);
    if (!o.value.is_array() || o.value.items().size() <= *quantity.index) return std::nullopt;
    return json_finite_number(o.value.items()[*quantity.index]);
  }
  return std::nullopt;
}

std::vector<EngineArg> point_arguments(std::span<const EngineArg> args, const SweptInput& input,
                                       double x) {
  return args_with_text(args, input.name, argument_text(input, x));
}

}  // namespace zu
