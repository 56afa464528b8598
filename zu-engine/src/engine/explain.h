// Explanation templates: prose with placeholders such as {out:forecast}, {in:mu}, {val:h} and
// {unit:x}, filled from the inputs and outputs of one answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace zu {

// A JSON object {"inputs": {name: entry}, "outputs": {name: entry}}, each entry an object with
// "value" and "unit". A member that is absent or not an object counts as an empty object.
using ExplanationContext = JsonValue;

// One placeholder: kind ("in", "out", "val" or "unit"), name, and the bytes it spans after its
// "{" (kind, ":", name and "}").
struct Placeholder {
  std::string kind;
  std::string name;
  std::size_t span = 0;
};

// Reads the placeholder that `text`, the text after a "{", begins with; none when it is not one
// (an unknown kind, an empty name or one that is not an ASCII identifier, no ":" or "}").
std::optional<Placeholder> parse_placeholder(std::string_view text);

// The template with every placeholder filled: the value, then a blank and the unit when there
// is one ("{unit:x}" the unit alone). None when any placeholder cannot be filled; text that only
// looks like a placeholder is copied unchanged.
std::optional<std::string> render_explanation(std::string_view tmpl,
                                              const ExplanationContext& context);

// The text of a value in an explanation: yes/no for booleans, integers with every digit, other
// numbers to 6 significant digits, strings as they are, lists in brackets, {"re", "im"} as a
// complex number "1.5 - 2i", other objects in braces. None for null or anything holding one.
std::optional<std::string> value_text(const JsonValue& v);

// A JSON number's value when its text reads as a float (infinities included), otherwise none.
std::optional<double> json_number(const JsonValue& v);

}  // namespace zu
