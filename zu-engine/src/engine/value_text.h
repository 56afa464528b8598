// The texts in which engine messages show a value a user gave, in the runtime's notation:
// 'text' in quotes, 7, 2.5, True, None, [1, 'a'], {'k': 3}.
#pragma once

#include <span>
#include <string>

#include "engine/arg_value.h"

namespace zu {

class JsonValue;

// null as None, booleans as True and False, a number as an integer when its text is a signed
// 64-bit integer and otherwise as the float repr of the nearest double ("nan" when the text is
// beyond the double range), a string quoted, lists and objects in brackets and braces.
std::string json_value_text(const JsonValue& v);

// A Text quoted as the runtime's repr of a str; Int, Float and Json in their own notation.
std::string arg_value_repr(const ArgValue& v);

// As arg_value_repr, except that a Text gives its own text without quotes.
std::string arg_value_text(const ArgValue& v);

// "[" + arg_value_repr of each value, joined by ", " + "]".
std::string arg_list_repr(std::span<const ArgValue> values);

}  // namespace zu
