// The operators on values: + - * / with the work budget, unary minus, < and <=, **, %, // and +=,
// and the integer, fraction, float and complex kernels behind them.
//
// Every operator reads its operands and never changes them (py_iadd on a List target excepted);
// the result is a new value or a PyError. +, -, *, / and <, <= each count one step of this
// thread's WorkBudget (runtime/budget.h) before anything else; the others count only the steps of
// the counted operators they call.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/result.h"
#include "num/integer.h"
#include "num/rational.h"
#include "runtime/budget.h"
#include "runtime/value.h"

namespace zu {

// ---- Plain numbers -----------------------------------------------------------------------------

namespace ops {

// Bool or Int: a 64-bit integer without allocation.
inline bool is_small_int(const PyValue& v) { return v.is(Tag::Bool) || v.is(Tag::Int); }
inline std::int64_t small_int(const PyValue& v) {
  return v.is(Tag::Bool) ? std::int64_t{v.as_bool()} : v.as_int();
}

// Bool, Int and Float: the kinds that neither operator hook takes (both decline them), so that
// an operator settles a pair of them by its 64-bit integer and float rules alone. The counted
// operators take such pairs first, inline, giving what the full rule order gives; every other
// pair goes through the full rules out of line.
inline bool is_plain_number(const PyValue& v) {
  constexpr std::uint32_t kPlain = (std::uint32_t{1} << static_cast<unsigned>(Tag::Bool)) |
                                   (std::uint32_t{1} << static_cast<unsigned>(Tag::Int)) |
                                   (std::uint32_t{1} << static_cast<unsigned>(Tag::Float));
  return (kPlain >> (static_cast<unsigned>(v.tag()) & 31u)) & 1u;  // NoValue maps to bit 31
}
inline bool is_plain_pair(const PyValue& a, const PyValue& b) {
  return is_plain_number(a) && is_plain_number(b);
}
// A plain number as the double that py_to_float gives for it.
inline double plain_double(const PyValue& v) {
  return v.is(Tag::Float) ? v.as_float() : static_cast<double>(small_int(v));
}

}  // namespace ops

namespace detail {
// The full rule order of each counted operator, its step included.
ProcedureResult py_add_any(const PyValue& a, const PyValue& b);
ProcedureResult py_sub_any(const PyValue& a, const PyValue& b);
ProcedureResult py_mul_any(const PyValue& a, const PyValue& b);
ProcedureResult py_truediv_any(const PyValue& a, const PyValue& b);
Result<bool> py_lt_any(const PyValue& a, const PyValue& b);
Result<bool> py_le_any(const PyValue& a, const PyValue& b);
// The exact result, a BigInt, of two 64-bit integers whose 64-bit result overflowed, by `big`
// (integer_add, integer_sub or integer_mul).
ProcedureResult small_int_overflow(Integer (*big)(const Integer&, const Integer&), std::int64_t x,
                                   std::int64_t y);
// The failures of the inline paths, out of line so that those paths stay short.
[[gnu::cold]] ProcedureResult value_step_refused();  // work_limit_reached()
[[gnu::cold]] Result<bool> order_step_refused();     // work_limit_reached()
[[gnu::cold]] ProcedureResult zero_divisor();        // ZeroDivision

// The step and rules 4 and 9 of +, - and * for two plain numbers.
template <class IntOp, class RealOp>
[[gnu::always_inline]] inline ProcedureResult plain_arith(const PyValue& a, const PyValue& b,
                                                          Integer (*big)(const Integer&,
                                                                         const Integer&),
                                                          IntOp i64, RealOp real) {
  if (!steps_allowed(1)) [[unlikely]] return value_step_refused();
  if (ops::is_small_int(a) && ops::is_small_int(b)) {
    const std::int64_t x = ops::small_int(a), y = ops::small_int(b);
    std::int64_t r;
    if (!i64(x, y, &r)) [[likely]] return PyValue::from_int(r);
    return small_int_overflow(big, x, y);
  }
  return PyValue::from_float(real(ops::plain_double(a), ops::plain_double(b)));
}

// The step, then two integers by their exact order (as py_compare gives it), or the doubles,
// where a NaN compares false.
template <class Less>
[[gnu::always_inline]] inline Result<bool> plain_order(const PyValue& a, const PyValue& b,
                                                       Less less) {
  if (!steps_allowed(1)) [[unlikely]] return order_step_refused();
  if (ops::is_small_int(a) && ops::is_small_int(b)) {
    return less(ops::small_int(a), ops::small_int(b));
  }
  return less(ops::plain_double(a), ops::plain_double(b));
}
}  // namespace detail

// ---- Arithmetic --------------------------------------------------------------------------------

[[gnu::always_inline]] inline ProcedureResult py_add(const PyValue& a, const PyValue& b) {
  if (!ops::is_plain_pair(a, b)) [[unlikely]] return detail::py_add_any(a, b);
  return detail::plain_arith(
      a, b, integer_add, [](auto x, auto y, auto* r) { return __builtin_add_overflow(x, y, r); },
      [](double x, double y) { return x + y; });
}
[[gnu::always_inline]] inline ProcedureResult py_sub(const PyValue& a, const PyValue& b) {
  if (!ops::is_plain_pair(a, b)) [[unlikely]] return detail::py_sub_any(a, b);
  return detail::plain_arith(
      a, b, integer_sub, [](auto x, auto y, auto* r) { return __builtin_sub_overflow(x, y, r); },
      [](double x, double y) { return x - y; });
}
[[gnu::always_inline]] inline ProcedureResult py_mul(const PyValue& a, const PyValue& b) {
  if (!ops::is_plain_pair(a, b)) [[unlikely]] return detail::py_mul_any(a, b);
  return detail::plain_arith(
      a, b, integer_mul, [](auto x, auto y, auto* r) { return __builtin_mul_overflow(x, y, r); },
      [](double x, double y) { return x * y; });
}
[[gnu::always_inline]] inline ProcedureResult py_truediv(const PyValue& a, const PyValue& b) {
  if (!ops::is_plain_pair(a, b)) [[unlikely]] return detail::py_truediv_any(a, b);
  // The float rule alone (there is no integer rule): the divisor first, a zero of either sign
  // refused, then the dividend.
  if (!steps_allowed(1)) [[unlikely]] return detail::value_step_refused();
  const double y = ops::plain_double(b);
  if (y == 0.0) [[unlikely]] return detail::zero_divisor();
  return PyValue::from_float(ops::plain_double(a) / y);
}
// Unary minus; counts no step.
ProcedureResult py_neg(const PyValue& a);

// ---- Comparison, power, modulo -----------------------------------------------------------------

// a < b and a <= b. Floats compare without failing (a NaN gives false); sets compare as subsets;
// other kinds through py_compare (runtime/order.h), whose error is passed on.
[[gnu::always_inline]] inline Result<bool> py_lt(const PyValue& a, const PyValue& b) {
  if (!ops::is_plain_pair(a, b)) [[unlikely]] return detail::py_lt_any(a, b);
  return detail::plain_order(a, b, [](auto x, auto y) { return x < y; });
}
[[gnu::always_inline]] inline Result<bool> py_le(const PyValue& a, const PyValue& b) {
  if (!ops::is_plain_pair(a, b)) [[unlikely]] return detail::py_le_any(a, b);
  return detail::plain_order(a, b, [](auto x, auto y) { return x <= y; });
}

ProcedureResult py_pow(const PyValue& base, const PyValue& exponent);
// Floor modulo and floor division (the result of // on exact numbers is an integer).
ProcedureResult py_mod(const PyValue& a, const PyValue& b);
ProcedureResult py_floordiv(const PyValue& a, const PyValue& b);
// target += operand: a List target with a List or Tuple operand is extended in place and the
// result is the target itself (every alias sees the change); anything else is py_add.
ProcedureResult py_iadd(const PyValue& target, const PyValue& operand);

// ---- Shared pieces -----------------------------------------------------------------------------

// An integer result as a value: Int when it fits in 64 bits, else BigInt.
PyValue bigint_to_value(Integer n);
// Unsupported "an integer beyond 64 bits" when the magnitude is longer than kMaxIntegerBits,
// else bigint_to_value.
inline constexpr std::uint64_t kMaxIntegerBits = 4194304;
ProcedureResult check_bigint_size(Integer n);

// Bool (0 or 1), Int and BigInt as an Integer; none for every other kind.
std::optional<Integer> to_big_integer(const PyValue& v);
// Both operands as Rationals, when at least one is a Fraction and both are Bool, Int, BigInt or
// Fraction.
std::optional<std::pair<Rational, Rational>> exact_fraction_pair(const PyValue& a,
                                                                 const PyValue& b);
// Both operands as Floats, when one is a Fraction and the other a Float (either order).
std::optional<std::pair<PyValue, PyValue>> fraction_float_pair(const PyValue& a,
                                                               const PyValue& b);
// A Fraction value; an integral rational stays a Fraction.
PyValue new_fraction_value(Rational q);

// Every item of a equals (py_eq) some item of b. Holds shared borrows of both for the scan.
bool set_is_subset(const PyList& a, const PyList& b);

// r to the e exactly; exponents outside +-kMaxExactPower fail with Unsupported "an exact power
// beyond 100000", a zero r to a negative e with ZeroDivision, and a numerator or denominator
// whose power would pass the integer_pow length bound with Unsupported "an integer beyond 64
// bits".
inline constexpr std::int64_t kMaxExactPower = 100000;
Result<Rational> exact_power(const Rational& r, std::int64_t e);
// base to the e exactly, refused before any digit is computed when e * (bit length - 1) exceeds
// kMaxIntegerBits: Unsupported "an integer beyond 64 bits".
ProcedureResult integer_pow(const Integer& base, std::uint64_t e);
// Python's float ** float: a Float, a Complex for a negative base with a fractional exponent,
// ZeroDivision for 0.0 to a negative power, Overflow for an infinite result of finite operands.
ProcedureResult float_pow(double x, double y);
// x * x when it is certainly the double that x ** 2 gives (float_pow's power kernel lies within
// 0.52 ulp of the exact power, its tested bound): when the exact square is within 0.47 ulp of the
// rounded product, every other double is more than 0.52 ulp away; below a power of two the
// doubles are twice as dense, hence the eighth there. The range keeps the product normal and
// its error exactly representable. None otherwise, for the kernel to decide.
inline std::optional<double> certain_square(double x) {
  const double p = x * x;
  if (!(p > 0x1p-960 && p < 0x1p1000)) return std::nullopt;  // also a NaN
  // Exactly x^2 - p by Dekker's product (1971): x split into two halves of at most 26 bits, whose
  // products are exact. The same value as std::fma(x, x, -p), which on the baseline x86-64
  // target is a library call.
  const double c = 134217729.0 * x;  // (2^27 + 1) x
  const double hi = c - (c - x);
  const double lo = x - hi;
  const double error = ((hi * hi - p) + 2.0 * (hi * lo)) + lo * lo;
  const std::uint64_t u = std::bit_cast<std::uint64_t>(p);
  const double ulp = std::bit_cast<double>(u & 0x7ff0000000000000ull) * 0x1p-52;
  const bool power_of_two = (u & 0x000fffffffffffffull) == 0;
  if (std::fabs(error) <= ulp * (power_of_two ? 0.125 : 0.47)) return p;
  return std::nullopt;
}
// Complex power: repeated multiplication for integral exponents up to 100 in magnitude, the polar
// formula otherwise. ZeroDivision for zero to a negative or complex power; Overflow when finite
// operands give an infinite or NaN part.
Result<PyComplex> complex_pow(PyComplex a, PyComplex b);

// Python's divmod of two floats: the floor quotient and the remainder with the sign of y.
struct FloatDivMod {
  double quot;
  double rem;
};
Result<FloatDivMod> float_divmod(double x, double y);

}  // namespace zu
