// Floor modulo and floor division on values, the float divmod they share, and +=.
#include <cmath>
#include <limits>

#include "runtime/convert.h"
#include "runtime/ops.h"
#include "runtime/ops_internal.h"

namespace zu {

using ops::is_small_int;
using ops::small_int;

// fmod gives the remainder exactly, with the sign of x. When that sign differs from the sign of y,
// the remainder is moved by y and the quotient lowered by one. For example, -7.0 and 2.0 give fmod
// -1, so div is -3; the signs differ, so mod becomes 1 and quot becomes -4.
Result<FloatDivMod> float_divmod(double x, double y) {
  if (y == 0.0) return PyError::zero_division();
  double mod = std::fmod(x, y);  // exact, with the sign of x
  double div = (x - mod) / y;
  if (mod != 0.0) {
    if ((y < 0) != (mod < 0)) {
      mod += y;
      div -= 1.0;
    }
  } else {
    // A zero remainder takes the sign of y, so 6.0 % -3.0 is -0.0.
    mod = std::copysign(0.0, y);
  }
  double quot;
  if (div != 0.0) {
    // The division may be inexact, so div is rounded to the nearest integer.
    quot = std::floor(div);
    if (div - quot > 0.5) quot += 1.0;
  } else {
    // A zero quotient takes the sign of x / y. For example, 0.0 // -5.0 gives -0.0.
    quot = std::copysign(0.0, x / y);
  }
  return FloatDivMod{quot, mod};
}

namespace {

constexpr std::int64_t kMinI64 = std::numeric_limits<std::int64_t>::min();

// % or //: its text and its result on each representation (divisors are never zero here).
struct FloorOp {
  std::string_view text;
  PyValue (*small)(std::int64_t, std::int64_t);
  Integer (*big)(const Integer&, const Integer&);
  PyValue (*exact)(const Rational&, const Rational&);
  double (*real)(const FloatDivMod&);
  // After fraction_float_pair has made two Floats of a Fraction-Float pair, self re-enters py_mod
  // or py_floordiv.
  ProcedureResult (*self)(const PyValue&, const PyValue&);
};

// C++ % truncates toward zero, so a remainder whose sign differs from that of y is moved by y. For
// example, -7 % 3 gives -1 and becomes 2.
PyValue small_mod(std::int64_t x, std::int64_t y) {
  if (y == -1) return PyValue::from_int(0);  // also for the smallest x, where x % y overflows
  std::int64_t r = x % y;
  if (r != 0 && (r < 0) != (y < 0)) r += y;
  return PyValue::from_int(r);
}

PyValue small_floordiv(std::int64_t x, std::int64_t y) {
  // -2^63 // -1 is 2^63, which does not fit in 64 bits, so it is computed as an Integer.
  if (x == kMinI64 && y == -1) return bigint_to_value(-Integer(x));
  std::int64_t q = x / y;
  // The truncated quotient is lowered by one when inexact and the signs differ. For example, -7 //
  // 2 gives -3 and becomes -4.
  if (x % y != 0 && (x < 0) != (y < 0)) --q;
  return PyValue::from_int(q);
}

PyValue exact_mod(const Rational& a, const Rational& b) {
  // Computes a - b * floor(a / b), and the result stays a Fraction even when integral. For
  // example, 7/2 % 1 gives 1/2.
  return new_fraction_value(a - b * Rational(rational_floor(a / b)));
}

PyValue exact_floordiv(const Rational& a, const Rational& b) {
  return bigint_to_value(rational_floor(a / b));
}

const FloorOp kMod{"%", small_mod, integer_floor_mod, exact_mod,
                   [](const FloatDivMod& d) { return d.rem; }, py_mod};
const FloorOp kFloorDiv{"//", small_floordiv, integer_floor_div, exact_floordiv,
                        [](const FloatDivMod& d) { return d.quot; }, py_floordiv};

// Tries the representations in order: two 64-bit ints, then any integers, then exact fractions,
// then a Fraction with a Float, then float operands. The first that matches decides the result,
// and each path refuses a zero divisor itself.
ProcedureResult floor_rules(const FloorOp& op, const PyValue& a, const PyValue& b) {
  if (is_small_int(a) && is_small_int(b)) {
    if (small_int(b) == 0) return PyError::zero_division();
    return op.small(small_int(a), small_int(b));
  }
  if (ops::is_integer(a) && ops::is_integer(b)) {
    const Integer x = *to_big_integer(a), y = *to_big_integer(b);
    if (y.is_zero()) return PyError::zero_division();
    return bigint_to_value(op.big(x, y));
  }
  if (auto pair = exact_fraction_pair(a, b)) {
    if (pair->second.is_zero()) return PyError::zero_division();
    return op.exact(pair->first, pair->second);
  }
  if (auto pair = fraction_float_pair(a, b)) return op.self(pair->first, pair->second);
  if (ops::is_float_operand(a) && ops::is_float_operand(b)) {
    // A failing float conversion is passed on by ZU_TRY, and float_divmod refuses a zero divisor.
    const double x = ZU_TRY(py_to_float(a));
    const double y = ZU_TRY(py_to_float(b));
    const FloatDivMod d = ZU_TRY(float_divmod(x, y));
    return PyValue::from_float(op.real(d));
  }
  return ops::unsupported_operand(op.text);
}

}  // namespace

ProcedureResult py_mod(const PyValue& a, const PyValue& b) { return floor_rules(kMod, a, b); }

ProcedureResult py_floordiv(const PyValue& a, const PyValue& b) {
  return floor_rules(kFloorDiv, a, b);
}

ProcedureResult py_iadd(const PyValue& target, const PyValue& operand) {
  if (!target.is(Tag::List) || !(operand.is(Tag::List) || operand.is(Tag::Tuple))) {
    return py_add(target, operand);
  }
  // The snapshot comes first, so a list extended by itself doubles once.
  std::vector<PyValue> more = ZU_TRY(py_to_vec(operand));
  {
    // The write handle lives only inside the braces, so the write access ends before target is
    // returned.
    auto items = target.as_list().write();
    items->insert(items->end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
  }
  return target;
}

}  // namespace zu
