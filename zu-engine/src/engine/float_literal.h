// parse_py_float: the reading of a text as a Python float literal.
#pragma once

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

// The short way for the common literal: an optional ASCII sign, digits with an optional point
// (or a point and digits), an optional exponent, and nothing else (no white space, no "_"),
// whose significant digits form an integer of at most 2^53 and whose decimal exponent lies
// within 22 of zero: then the value is one correctly rounded product or quotient of two exact
// doubles, the same double parse_py_float gives. None for every other text, which then needs
// parse_py_float (none does not mean the text is not a number).
std::optional<double> parse_plain_decimal(std::string_view text);

}  // namespace zu
