// Conversions of values to machine numbers, items and exact numbers; exact comparison of real
// numbers; Python's == across kinds (py_eq).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "num/integer.h"
#include "num/rational.h"
#include "runtime/value.h"

namespace zu {

class Expr;

namespace detail {
Result<std::int64_t> py_to_i64_any(const PyValue& v);
Result<double> py_to_float_any(const PyValue& v);
}  // namespace detail

// Bool 0/1, Int itself; BigInt: Unsupported "an integer beyond 64 bits"; any other kind (Float
// included): Type "an integer is required".
inline Result<std::int64_t> py_to_i64(const PyValue& v) {
  if (v.is(Tag::Int)) [[likely]] return v.as_int();  // every item access passes here
  return detail::py_to_i64_any(v);
}

// Python's float() of a number: Bool, Int, BigInt (Overflow beyond the double range), Float,
// Fraction (an infinity when out of range), Mpf, Expr (Type "Cannot convert expression to float"
// when it has no finite value); other kinds: Type "a number is required".
inline Result<double> py_to_float(const PyValue& v) {
  if (v.is(Tag::Float)) [[likely]] return v.as_float();  // the common case, inline
  return detail::py_to_float_any(v);
}

// Complex: its parts; the real kinds that py_to_float accepts: (value, 0.0); else none.
std::optional<PyComplex> py_to_complex(const PyValue& v);

// The items of an iterable as new references: Str (one-character Strs), Tuple, List and Set
// (items), Dict (keys). Other kinds: Type "object is not iterable".
Result<std::vector<PyValue>> py_to_vec(const PyValue& v);

// The exact value as an expression: Bool, Int, BigInt, finite Float, Fraction as numbers, an Expr
// as itself; none otherwise.
std::optional<Expr> py_to_fraction(const PyValue& v);

// Bool, Int, BigInt, Fraction as a Rational; none otherwise.
std::optional<Rational> py_exact_rational(const PyValue& v);

// Python's float.as_integer_ratio: NaN gives Value "cannot convert NaN to integer ratio", an
// infinity Overflow.
Result<Rational> float_to_rational(double x);

// The nearest double, ties to even; an infinity beyond the range, zero below half the smallest
// subnormal.
double rational_to_f64(const Rational& q);

// The value when it lies in the signed 64-bit range.
std::optional<std::int64_t> bigint_to_i64(const Integer& n);

// The exact order of two real numbers (Bool, Int, BigInt, Float, Fraction); none when a NaN is
// involved; Type "unsupported operand for <" for other kinds.
Result<std::optional<std::partial_ordering>> exact_compare(const PyValue& a, const PyValue& b);

// The numeric value of an expression, with a lookup for the values of symbols.
using SymbolLookup = std::function<std::optional<double>(std::string_view)>;
struct ExprFloat {
  enum Code : int { NotFinite = 0, Domain = 1 };
  bool ok = false;
  double value = 0.0;
  Code code = NotFinite;  // when !ok: 0 no value or not finite, 1 domain error

  static ExprFloat of(double x) { return {true, x, NotFinite}; }
  static ExprFloat fail(Code c) { return {false, 0.0, c}; }
};
ExprFloat expr_eval_float(const Expr& e, const SymbolLookup& lookup);

// Python's ==. Never fails: a conversion error on the way counts as unequal, and so do two
// containers nested too deep to compare (see py_equal).
bool py_eq(const PyValue& a, const PyValue& b);

// Python's == with its one error: containers nested more than 1000 levels deep (a list that holds
// itself) give Other "maximum recursion depth exceeded in comparison" instead of exhausting the
// stack. As in py_eq there is no identity shortcut, so such a list compared with itself is that
// error too (CPython answers True there through the identity of the items).
Result<bool> py_equal(const PyValue& a, const PyValue& b);

}  // namespace zu
