// Physical units: dimension records, the built-in unit table, the reader of unit texts and of
// rational exponents, and the split of a typed value into a number and a unit text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zu {
struct ArgValue;
}

// The module has its own namespace because zu::Unit already names the empty success value of
// Result; callers write units::Unit, units::parse_unit and so on.
namespace zu::units {

// An exact dimension exponent n/d: always reduced, with a positive denominator (zero is 0/1).
struct Exponent {
  std::int64_t num = 0;
  std::int64_t den = 1;
  friend bool operator==(const Exponent&, const Exponent&) = default;
};

// Positions of the base dimensions inside UnitDims, with their base units.
enum class Dim : int {
  Mass = 0,         // kg
  Length = 1,       // m
  Time = 2,         // s
  Current = 3,      // A
  Temperature = 4,  // K
  Amount = 5,       // mol
  Luminous = 6,     // cd
  Angle = 7,        // rad
};
inline constexpr int kDimCount = 8;

// The dimensions of a quantity: one exponent per base dimension, in Dim order.
// Default-constructed, it is dimensionless.
struct UnitDims {
  std::array<Exponent, kDimCount> exp{};

  Exponent& operator[](Dim d) { return exp[static_cast<int>(d)]; }
  const Exponent& operator[](Dim d) const { return exp[static_cast<int>(d)]; }
  friend bool operator==(const UnitDims&, const UnitDims&) = default;
};

// A unit read from a text: value in base units = number * scale + offset.
struct Unit {
  UnitDims dims;
  double scale = 1.0;
  double offset = 0.0;  // 273.15 for degrees Celsius, 0 otherwise
};

// One entry of the built-in unit table.
struct BaseUnit {
  std::array<std::int64_t, kDimCount> exp{};  // Dim order
  double scale = 1.0;
  bool prefixable = false;  // may carry one of the prefixes G M k c m u µ μ n p f
};

// The table entry of a symbol (exact, case-sensitive), or nothing. Symbols such as "°C" or "deg"
// that parse_unit knows besides the table are not entries.
std::optional<BaseUnit> base_unit(std::string_view symbol);

// Reads an exponent written as an integer ("-3"), a fraction of two integers ("1/2", "-3/6") or
// a decimal ("2.5", ".5", "1."), reduced. Nothing for any other text or on 64-bit overflow.
std::optional<Exponent> read_exponent(std::string_view text);

// Reads a unit text such as "km/h", "kg*m^2/s^3", "m²", "(m/s)^2", "°C" or "%". A failure is a
// Value error whose text is the message for the user:
//   "empty or oversized unit", "not a unit: <text>", "unknown unit: <symbol>",
//   "unbalanced parenthesis", "an offset unit cannot be combined with another unit",
//   "an offset unit cannot be raised to a power".
Result<Unit> parse_unit(std::string_view text);

struct NumberWithUnit {
  double number = 0.0;
  std::string unit;
};

// Splits a given value into a number and a unit text. A text such as "3 km/h", "3km/h" or
// "+3e0 km/h" gives its leading decimal number and the rest, trimmed, with kind_unit standing in
// when nothing follows the number; nothing when the text does not start (after white space) with
// a decimal number ("inf" and "nan" are not numbers here). An Int or a Float is the number in
// kind_unit; a Json value gives nothing.
std::optional<NumberWithUnit> read_number_with_unit(const ArgValue& value,
                                                    std::string_view kind_unit);
// The same for a text alone.
std::optional<NumberWithUnit> read_number_with_unit(std::string_view text,
                                                    std::string_view kind_unit);

}  // namespace zu::units
