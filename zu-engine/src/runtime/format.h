// Python's format(value, spec): the format-spec mini-language over the runtime's numbers, with
// formatters of our own for integers, floats and fractions.
//
// Where this differs from CPython on purpose: an invalid specification or an unknown type is
// never an error (integers fall back to the float formatter, which reads what it can and
// otherwise gives float_repr); a Str takes only the empty specification and the non-numeric kinds
// none; "z" has no effect and "n" is "d" without locale; zero and "=" padding carry no grouping
// separators; "c" ignores sign, "#", grouping and precision and rejects surrogates; float types
// "E", "F", "G" give the texts of "e", "f", "g"; "#" has no effect on floats; a float without a
// type is format_significant (12 digits unless a precision is given); a Complex applies the whole
// specification to each part; a Fraction is exact under ".Nf" only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "runtime/value.h"

namespace zu {

class Integer;
class Rational;

// A parsed specification: [[fill]align][sign]["z"]["#"]["0"][width][grouping]["." precision][type].
struct FormatSpec {
  bool has_precision = false;
  std::uint64_t precision = 0;
  std::string type;          // zero or one character (UTF-8)
  std::uint64_t width = 0;   // at most kMaxFormatWidth
  char32_t fill = U' ';
  char sign = '-';           // '+', '-' or ' '
  char align = 0;            // '<', '=', '>', '^', or 0 when none was given
  char grouping = 0;         // ',' or '_', or 0
  bool alternate = false;    // "#"
  bool zero = false;         // "0"
};

inline constexpr std::uint64_t kMaxFormatWidth = 1048576;

// The specification parsed once; none when it is invalid (width above kMaxFormatWidth, a
// number beyond 64 bits, "." without digits, a type of more than one character, ill-formed
// UTF-8). An invalid specification is not an error by itself: see format_value.
std::optional<FormatSpec> parse_format_spec(std::string_view spec);

// The formatted text, or a PyError (Value for the integer presentation errors, Overflow for a
// BigInt beyond the double range under a float presentation, Unsupported for a specification
// the value's kind does not take).
Result<std::string> format_value(const PyValue& v, std::string_view spec);

// An integer given as sign and magnitude. The text, a Value error, or none when the
// specification is invalid or its type is no integer presentation (the caller then formats the
// nearest double with format_float).
Result<std::optional<std::string>> format_int(bool negative, const Integer& magnitude,
                                              std::string_view spec);

// A double under a specification; never fails. Precisions above kMaxFloatPrecision are read as
// kMaxFloatPrecision.
std::string format_float(double x, std::string_view spec);
inline constexpr std::uint64_t kMaxFloatPrecision = 1048576;

// The exact decimal text of a fraction under ".Nf" (also ".+Nf"), rounded half to even; none for
// any other specification (the caller then formats the nearest double).
std::optional<std::string> format_fraction(const Rational& q, std::string_view spec);

// sign + prefix + body padded to the format spec's width with its fill, placed by its
// alignment or, when it has none, by default_align. Lengths count code points.
std::string pad_formatted(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, char default_align);

}  // namespace zu
