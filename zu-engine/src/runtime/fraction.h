// Exact rationals from doubles as they are written: the fraction that a double's shortest
// decimal text denotes (0.1 is 1/10, not the binary value the double holds).
#pragma once

#include <optional>
#include <string_view>

#include "num/rational.h"

namespace zu {

// The exact value of float_repr(x), reduced; none for NaN and the infinities. -0.0 gives 0/1.
std::optional<Rational> fraction_from(double x);

// The exact value of a decimal number text: an optional "+" or "-", digits with an optional "."
// (digits on at least one side), then optionally "e" or "E", an optional sign and digits. Any
// other text, or an exponent beyond +-100000, gives none. Reads no locale.
std::optional<Rational> rational_from_decimal(std::string_view text);

}  // namespace zu
