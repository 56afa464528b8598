// Python's math module on runtime values: the one-argument functions by name, the exactly
// rounded sum, and the gamma and log-gamma functions with their Lanczos pieces.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/value.h"

namespace zu {

// math.NAME(arg) for the 32 one-argument functions: ceil floor trunc sqrt exp expm1 log log2
// log10 log1p sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh erf erfc gamma lgamma
// fabs radians degrees isnan isinf isfinite.
//
// The argument is converted with py_to_float before the name is looked at, so its conversion
// error wins over an unknown name (Unsupported "math.NAME"). Exceptions to the conversion:
// ceil, floor and trunc of an Int, a BigInt or a Fraction are exact; log, log2 and log10 of a
// BigInt beyond the double range work on its bit length. Outside a function's domain: Value
// "math domain error"; an infinite result from a finite argument (exp, expm1, sinh, cosh, gamma,
// lgamma): Overflow. Results are Floats, Bools (isnan, isinf, isfinite) or integers (ceil,
// floor, trunc).
ProcedureResult call_math(std::string_view name, const PyValue& arg);

// math.fsum(iterable): the correctly rounded sum of the items' doubles (Shewchuk's partials).
// Infinities and NaNs are summed apart from the finite items: the result is their sum, and
// +inf with -inf among the items is Value "-inf + inf in fsum". Finite items whose partial sum
// overflows are Overflow. A non-iterable or an item without a double value fails with the
// conversion's error.
ProcedureResult math_fsum(const PyValue& iterable);
// math.fsum of a list of Floats holding these doubles, without the list.
ProcedureResult math_fsum(std::span<const double> values);

// The outcome of gamma and lgamma before it becomes a value or an error.
enum class MathFault : std::uint8_t { None, Domain, Range };
struct MathOutcome {
  double value = 0.0;
  MathFault fault = MathFault::None;
};

// Gamma and its logarithm by the Lanczos approximation (g = 6.024680040776729583740234375,
// 13 terms). Domain errors: gamma at 0, at negative integers and at -inf; lgamma at 0 and at
// negative integers. Range errors: results beyond the double range.
MathOutcome math_gamma(double x);
MathOutcome math_lgamma(double x);

// The Lanczos sum for x > 0: a ratio of two polynomials of degree 12, evaluated in x for
// x < 5 and in 1/x above, where the powers of x would overflow.
double lanczos_sum(double x);

// sin(pi * x) for a finite x, with the argument reduced exactly before the multiplication by
// pi, so that the zeros at the integers are exact.
double sinpi(double x);

}  // namespace zu
