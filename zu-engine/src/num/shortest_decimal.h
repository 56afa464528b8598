// The shortest decimal that reads back as a given double, the digits of every float's text.
#pragma once

#include <cstdint>

namespace zu {

// digits * 10^exponent, digits without trailing zeros.
struct ShortestDecimal {
  std::uint64_t digits;
  int exponent;
};

// For a finite x > 0, the decimal with the fewest significant digits that reads back as x, and
// of those the nearest to x, a tie going to the even digits: the digits std::to_chars writes for
// x. Schubfach (R. Giulietti, "The Schubfach way to render doubles", 2020) for the normal
// doubles from 2^-1021 on, in a few multiplications rather than the library's longer way; the
// rest, the least and the subnormal ones, as std::to_chars writes them.
ShortestDecimal shortest_decimal(double x);

}  // namespace zu
