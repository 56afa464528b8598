/*
 * Judges the inputs the question reader read against those a question states. inputs_fault walks
 * both objects and spells each fault into one string, which is empty when all agree. agrees
 * compares one value: an expected array or list text element by element, numbers within a relative
 * tolerance, and anything else as exact text.
 */
#include "measure.h"

#include <cmath>
#include <optional>

#include "ask/values.h"
#include "engine/json_number.h"

namespace ask_measure {
namespace {

using zu::JsonValue;

std::optional<double> number_of(const JsonValue& v) {
  if (v.is_number()) return zu::json_number_double(v.number_text());
  if (v.is_string()) return zu::json_number_double(v.as_string());
  return std::nullopt;
}

// A list written as a JSON array or as text, with or without brackets.
std::optional<JsonValue> list_of(const JsonValue& v) {
  if (v.is_array()) return v;
  if (!v.is_string()) return std::nullopt;
  if (auto list = zu::read_list_value(v.as_string())) return list;
  // Text without brackets, such as "1, 2, 3", reads as a list once wrapped.
  return zu::read_list_value("[" + v.as_string() + "]");
}

bool numbers_agree(double a, double b) {
  // Equal infinities subtract to NaN, so they agree only through this exact test.
  if (a == b) return true;
  return std::fabs(a - b) <= kRelativeTolerance * std::fmax(std::fabs(a), std::fabs(b));
}

}  // namespace

bool agrees(const JsonValue& got, const JsonValue& expected) {
  // Expected text that parses as a number is compared as a number, not as a one-item list.
  if (expected.is_array() || (expected.is_string() && !number_of(expected) && list_of(expected))) {
    const std::optional<JsonValue> a = list_of(got);
    const std::optional<JsonValue> b = list_of(expected);
    if (!a || !b || a->items().size() != b->items().size()) return false;
    for (std::size_t k = 0; k < a->items().size(); ++k) {
      const std::optional<double> x = number_of(a->items()[k]);
      const std::optional<double> y = number_of(b->items()[k]);
      if (!x || !y || !numbers_agree(*x, *y)) return false;
    }
    return true;
  }
  if (const std::optional<double> y = number_of(expected)) {
    const std::optional<double> x = number_of(got);
    return x && numbers_agree(*x, *y);
  }
  return got.is_string() && expected.is_string() && got.as_string() == expected.as_string();
}

std::string inputs_fault(const JsonValue& got, const JsonValue& expected) {
  std::string fault;
  for (const zu::JsonMember& m : expected.members()) {
    const JsonValue* g = got.is_object() ? got.find_last(m.key) : nullptr;
    // A value read wrongly is written after '=', which the caller uses to tell it apart from
    // missing or extra inputs.
    if (g == nullptr) fault += " " + m.key + " missing;";
    else if (!agrees(*g, m.value)) fault += " " + m.key + " = " + zu::json_write(*g) + ";";
  }
  if (got.is_object()) {
    for (const zu::JsonMember& m : got.members()) {
      if (expected.find_last(m.key) == nullptr) fault += " extra " + m.key + ";";
    }
  }
  return fault;
}

}  // namespace ask_measure
