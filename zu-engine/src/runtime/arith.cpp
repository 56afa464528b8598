// + - * / and unary minus on values, the promotion of 64-bit integers to big integers, and the
// operand pairings that the other operators share.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "runtime/budget.h"
#include "runtime/convert.h"
#include "runtime/mpf.h"
#include "runtime/ops.h"
#include "runtime/ops_internal.h"

namespace zu {

using ops::is_float_operand;
using ops::is_small_int;
using ops::small_int;

// ---- Shared pieces -----------------------------------------------------------------------------

PyValue bigint_to_value(Integer n) {
  // Any result within the signed 64-bit range becomes an Int; only a larger one stays a BigInt.
  if (auto i = n.to_i64()) return PyValue::from_int(*i);
  return PyValue::from_bigint(std::move(n));
}

// A result longer than kMaxIntegerBits bits is refused with an unsupported error; only the product
// path asks for this.
ProcedureResult check_bigint_size(Integer n) {
  if (n.bit_length() > kMaxIntegerBits) return PyError::unsupported(msg(Msg::BeyondInt64));
  return bigint_to_value(std::move(n));
}

// Bools and Ints widen through small_int; any other tag gives none, and the caller goes on to its
// later rules.
std::optional<Integer> to_big_integer(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool:
    case Tag::Int: return Integer(small_int(v));
    case Tag::BigInt: return v.as_bigint();
    default: return std::nullopt;
  }
}

// Taken only when a Fraction is present; if either side has no exact rational, the pair goes on to
// later rules such as the Fraction-Float one.
std::optional<std::pair<Rational, Rational>> exact_fraction_pair(const PyValue& a,
                                                                 const PyValue& b) {
  if (!a.is(Tag::Fraction) && !b.is(Tag::Fraction)) return std::nullopt;
  auto x = py_exact_rational(a);
  if (!x) return std::nullopt;
  auto y = py_exact_rational(b);
  if (!y) return std::nullopt;
  return std::pair{std::move(*x), std::move(*y)};
}

std::optional<std::pair<PyValue, PyValue>> fraction_float_pair(const PyValue& a,
                                                               const PyValue& b) {
  // Exactly one Fraction and one Float: the Fraction is converted by rational_to_f64, so the pair
  // is computed as two Floats.
  const bool fits = (a.is(Tag::Fraction) && b.is(Tag::Float)) ||
                    (a.is(Tag::Float) && b.is(Tag::Fraction));
  if (!fits) return std::nullopt;
  auto as_float = [](const PyValue& v) {
    return v.is(Tag::Float) ? v : PyValue::from_float(rational_to_f64(v.as_fraction()));
  };
  return std::pair{as_float(a), as_float(b)};
}

PyValue new_fraction_value(Rational q) { return PyValue::from_fraction(std::move(q)); }

// Redoes an operation on two Ints exactly with the Integer kernel big; the answer comes back as an
// Int when it fits, else as a BigInt.
ProcedureResult detail::small_int_overflow(Integer (*big)(const Integer&, const Integer&),
                                           std::int64_t x, std::int64_t y) {
  return bigint_to_value(big(Integer(x), Integer(y)));
}

ProcedureResult detail::value_step_refused() { return work_limit_reached(); }
Result<bool> detail::order_step_refused() { return work_limit_reached(); }
ProcedureResult detail::zero_divisor() { return PyError::zero_division(); }

namespace {

// ---- The numeric rules shared by +, - and * ----------------------------------------------------

// One of +, - and *: its text, its kernels on each numeric representation, and the operator
// itself (applied again to a Fraction paired with a Float).
struct ArithOp {
  std::string_view text;
  Integer (*big)(const Integer&, const Integer&);
  bool check_big_size;  // only products are held to the size bound
  PyComplex (*complex)(PyComplex, PyComplex);
  Rational (*exact)(const Rational&, const Rational&);
  double (*real)(double, double);
  // The public operator, re-entered with two Floats once a Fraction-Float pair has been converted.
  ProcedureResult (*self)(const PyValue&, const PyValue&);
};

// The rules from the 64-bit integers to the float line, in order; none when the operands are
// not numbers that these rules take.
std::optional<ProcedureResult> numeric_rules(const ArithOp& op, const PyValue& a,
                                             const PyValue& b) {
  // Two Bools, Ints or Floats never reach here: the inline operators (runtime/ops.h) take them.
  if (a.is(Tag::BigInt) || b.is(Tag::BigInt)) {
    // y is converted only when x was; a BigInt paired with a Float, Complex or Fraction gets none
    // here and goes on to the later rules.
    auto x = to_big_integer(a);
    auto y = x ? to_big_integer(b) : std::nullopt;
    if (x && y) {
      Integer r = op.big(*x, *y);
      if (op.check_big_size) return check_bigint_size(std::move(r));
      return ProcedureResult(bigint_to_value(std::move(r)));
    }
  }
  // When py_to_complex accepts both sides, the kernel works on the real and imaginary parts.
  if (a.is(Tag::Complex) || b.is(Tag::Complex)) {
    auto x = py_to_complex(a);
    auto y = x ? py_to_complex(b) : std::nullopt;
    if (x && y) {
      const PyComplex r = op.complex(*x, *y);
      return PyValue::from_complex(r.re, r.im);
    }
  }
  if (auto pair = exact_fraction_pair(a, b)) {
    return new_fraction_value(op.exact(pair->first, pair->second));
  }
  if (auto pair = fraction_float_pair(a, b)) return op.self(pair->first, pair->second);
  // A failed py_to_float ends the operation with its error through ZU_TRY.
  if (is_float_operand(a) && is_float_operand(b)) {
    const double x = ZU_TRY(py_to_float(a));
    const double y = ZU_TRY(py_to_float(b));
    return PyValue::from_float(op.real(x, y));
  }
  // None lets the caller try its own rules for sequences before reporting an unsupported operand.
  return std::nullopt;
}

// The step, then the hooks; the answer of either ends the operation.
std::optional<ProcedureResult> step_and_hooks(const PyValue& a, const PyValue& b,
                                              std::string_view op) {
  // The step is counted before the hooks run, so a hooked operation costs a step too; none means
  // neither the budget nor a hook answered.
  if (Status s = count_step(); !s) return ProcedureResult(std::move(s).error());
  return ops::try_binary_hooks(a, b, op);
}

// A copy the caller may change: the items of a Tuple, otherwise those read from the value as a
// List.
std::vector<PyValue> items_of(const PyValue& v) {
  if (v.is(Tag::Tuple)) {
    auto items = v.as_tuple().items();
    return {items.begin(), items.end()};
  }
  auto view = v.as_list().read();
  return {view.begin(), view.end()};
}

// Larger than the memory of any machine this runs on: a repetition of more bytes is refused
// before the allocation is tried.
constexpr std::size_t kLargestRepetitionBytes = std::size_t{1} << 40;

// The element count of a run of `unit` elements repeated n > 0 times; a size beyond what can be
// allocated is fatal (as is exhausted memory).
template <class Element>
std::size_t repeated_size(std::size_t unit, std::int64_t n) {
  // n > 0, so the cast is exact. The product is checked for overflow and then against the byte cap
  // over the element size: "ab" three times asks for 6 chars.
  std::size_t total = 0;
  if (__builtin_mul_overflow(unit, static_cast<std::uint64_t>(n), &total) ||
      total > kLargestRepetitionBytes / sizeof(Element)) {
    fatal("repetition larger than memory");
  }
  return total;
}

template <class C>
void reserve_or_fatal(C& c, std::size_t n) {
  // An allocation failure or a length error from reserve becomes fatal instead of an exception
  // thrown to the caller.
  try {
    c.reserve(n);
  } catch (const std::bad_alloc&) {
    fatal("out of memory for a repeated sequence");
  } catch (const std::length_error&) {
    fatal("repetition larger than memory");
  }
}

ProcedureResult repeat_str(std::string_view text, std::int64_t n) {
  // A count of zero or less, or an empty text, returns before any sizing, so repeated_size only
  // sees n > 0 and a non-empty unit.
  if (n <= 0 || text.empty()) return py_new_str("");
  std::string out;
  reserve_or_fatal(out, repeated_size<char>(text.size(), n));
  for (std::int64_t i = 0; i < n; ++i) out.append(text);
  return py_take_str(std::move(out));
}

ProcedureResult repeat_list(const PyValue& list, std::int64_t n) {
  std::vector<PyValue> items = items_of(list);
  std::vector<PyValue> out;
  if (n > 0 && !items.empty()) {
    reserve_or_fatal(out, repeated_size<PyValue>(items.size(), n));
    for (std::int64_t i = 0; i < n; ++i) out.insert(out.end(), items.begin(), items.end());
  }
  return py_new_list(std::move(out));
}

// a - b for Lists and Sets: the items of a that equal no item of b, made distinct, as a Set.
PyValue collection_difference(const PyValue& a, const PyValue& b) {
  std::vector<PyValue> xs = items_of(a);
  std::vector<PyValue> ys = items_of(b);
  std::vector<PyValue> kept;
  // Each item of a is compared with every item of b by py_eq: [1, 2, 2, 3] - [2] keeps 1 and 3,
  // and unique_values then drops repeats among them.
  for (PyValue& x : xs) {
    const bool in_b =
        std::any_of(ys.begin(), ys.end(), [&](const PyValue& y) { return py_eq(y, x); });
    if (!in_b) kept.push_back(std::move(x));
  }
  return py_new_set(unique_values(std::move(kept)));
}

bool is_list_or_set(const PyValue& v) { return v.is(Tag::List) || v.is(Tag::Set); }

double add_f(double x, double y) { return x + y; }
double sub_f(double x, double y) { return x - y; }
double mul_f(double x, double y) { return x * y; }
PyComplex add_c(PyComplex x, PyComplex y) { return {x.re + y.re, x.im + y.im}; }
PyComplex sub_c(PyComplex x, PyComplex y) { return {x.re - y.re, x.im - y.im}; }
PyComplex mul_c(PyComplex x, PyComplex y) {
  return {x.re * y.re - x.im * y.im, x.im * y.re + x.re * y.im};
}
// Wraps the in-place rational_mul in the by-value shape that ArithOp::exact takes.
Rational mul_q(const Rational& x, const Rational& y) { return x * y; }

const ArithOp kAdd{"+", integer_add, false, add_c, rational_add, add_f, py_add};
const ArithOp kSub{"-", integer_sub, false, sub_c, rational_sub, sub_f, py_sub};
// Only * sets check_big_size: a product's bit length is about the sum of its operands', while a
// sum grows by at most one bit.
const ArithOp kMul{"*", integer_mul, true, mul_c, mul_q, mul_f, py_mul};

}  // namespace

// ---- The operators -----------------------------------------------------------------------------

ProcedureResult detail::py_add_any(const PyValue& a, const PyValue& b) {
  if (auto r = step_and_hooks(a, b, kAdd.text)) return std::move(*r);
  if (auto r = numeric_rules(kAdd, a, b)) return std::move(*r);
  // After the numeric rules, same-tag pairs concatenate; a List with a Tuple has different tags
  // and is unsupported.
  if (a.tag() == b.tag()) {
    switch (a.tag()) {
      case Tag::Str: {
        std::string text(a.as_str());
        text.append(b.as_str());
        return py_take_str(std::move(text));
      }
      case Tag::List:
      case Tag::Tuple: {
        std::vector<PyValue> items = items_of(a);
        std::vector<PyValue> more = items_of(b);
        items.insert(items.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
        return a.is(Tag::List) ? py_new_list(std::move(items)) : py_new_tuple(std::move(items));
      }
      default: break;
    }
  }
  return ops::unsupported_operand(kAdd.text);
}

ProcedureResult detail::py_sub_any(const PyValue& a, const PyValue& b) {
  if (auto r = step_and_hooks(a, b, kSub.text)) return std::move(*r);
  // Lists and Sets are tried before the numeric rules, and their difference is always a Set.
  if (is_list_or_set(a) && is_list_or_set(b)) return collection_difference(a, b);
  if (auto r = numeric_rules(kSub, a, b)) return std::move(*r);
  return ops::unsupported_operand(kSub.text);
}

ProcedureResult detail::py_mul_any(const PyValue& a, const PyValue& b) {
  if (auto r = step_and_hooks(a, b, kMul.text)) return std::move(*r);
  if (auto r = numeric_rules(kMul, a, b)) return std::move(*r);
  // Only an Int counts as a repetition count (not a Bool), and only Strs and Lists repeat.
  const PyValue* seq = a.is(Tag::Int) ? &b : b.is(Tag::Int) ? &a : nullptr;
  if (seq) {
    const std::int64_t n = (seq == &b ? a : b).as_int();
    if (seq->is(Tag::Str)) return repeat_str(seq->as_str(), n);
    if (seq->is(Tag::List)) return repeat_list(*seq, n);
  }
  return ops::unsupported_operand(kMul.text);
}

namespace ops {

Result<PyComplex> complex_div(PyComplex a, PyComplex b) {
  const double abs_re = std::fabs(b.re), abs_im = std::fabs(b.im);
  // Dividing through by the larger part of the divisor avoids forming re^2 + im^2. For 5 over 1 +
  // 2i the second branch takes ratio 0.5 and denom 2.5, giving 1 - 2i.
  if (abs_re >= abs_im) {
    if (abs_re == 0.0) return PyError::zero_division();
    const double ratio = b.im / b.re;
    const double denom = b.re + b.im * ratio;
    return PyComplex{(a.re + a.im * ratio) / denom, (a.im - a.re * ratio) / denom};
  }
  if (abs_im >= abs_re) {
    const double ratio = b.re / b.im;
    const double denom = b.re * ratio + b.im;
    return PyComplex{(a.re * ratio + a.im) / denom, (a.im * ratio - a.re) / denom};
  }
  // Reached only when both comparisons fail, which a NaN part of the divisor causes.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return PyComplex{nan, nan};  // a NaN in the divisor
}

}  // namespace ops

ProcedureResult detail::py_truediv_any(const PyValue& a, const PyValue& b) {
  if (auto r = step_and_hooks(a, b, "/")) return std::move(*r);
  // The order differs from numeric_rules: Complex, then Fraction, then BigInt, then floats.
  if (a.is(Tag::Complex) || b.is(Tag::Complex)) {
    auto x = py_to_complex(a);
    auto y = x ? py_to_complex(b) : std::nullopt;
    if (x && y) {
      const PyComplex q = ZU_TRY(ops::complex_div(*x, *y));
      return PyValue::from_complex(q.re, q.im);
    }
  }
  if (auto pair = exact_fraction_pair(a, b)) {
    // Tested here because rational_div makes a zero divisor fatal.
    if (pair->second.is_zero()) return PyError::zero_division();
    return new_fraction_value(rational_div(pair->first, pair->second));
  }
  if (auto pair = fraction_float_pair(a, b)) return py_truediv(pair->first, pair->second);
  if (a.is(Tag::BigInt) || b.is(Tag::BigInt)) {
    auto x = to_big_integer(a);
    auto y = x ? to_big_integer(b) : std::nullopt;
    if (x && y) {
      if (y->is_zero()) return PyError::zero_division();
      // The BigInts divide exactly as a fraction before conversion; an infinite quotient is
      // reported as an overflow.
      const double q = rational_to_f64(Rational::from_integers(std::move(*x), std::move(*y)));
      if (std::isinf(q)) return PyError::overflow();
      return PyValue::from_float(q);
    }
  }
  if (is_float_operand(a) && is_float_operand(b)) {
    // The divisor is converted and tested first, so a zero divisor is reported even when a cannot
    // be converted.
    const double y = ZU_TRY(py_to_float(b));
    if (y == 0.0) return PyError::zero_division();
    const double x = ZU_TRY(py_to_float(a));
    return PyValue::from_float(x / y);
  }
  return ops::unsupported_operand("/");
}

ProcedureResult py_neg(const PyValue& a) {
  switch (a.tag()) {
    case Tag::Bool: return PyValue::from_int(-small_int(a));
    case Tag::Int: {
      const std::int64_t i = a.as_int();
      // -(-2^63) is 2^63, one past the Int range, so the negation is done on an Integer and comes
      // back as a BigInt.
      if (i == std::numeric_limits<std::int64_t>::min()) return bigint_to_value(-Integer(i));
      return PyValue::from_int(-i);
    }
    // The result is demoted when it fits: the BigInt 2^63 negates to the Int -2^63.
    case Tag::BigInt: return bigint_to_value(integer_neg(a.as_bigint()));
    case Tag::Float: return PyValue::from_float(-a.as_float());
    case Tag::Complex: {
      const PyComplex c = a.as_complex();
      return PyValue::from_complex(-c.re, -c.im);
    }
    case Tag::Fraction: return new_fraction_value(rational_neg(a.as_fraction()));
    case Tag::Mpf: {
      // Negate, then round: a zero becomes +0.0 like every multi-precision zero.
      const PyMpf& m = a.as_mpf();
      if (m.is_zero() || m.is_nan()) return PyValue::from_float(mpf_to_f64(m));
      return PyValue::from_float(-mpf_to_f64(m));
    }
    case Tag::Expr:
    case Tag::Poly:
      // With no hook, or when the hook declines, the operand is unsupported.
      if (auto hook = operator_hooks().sym_neg) {
        if (auto r = hook(a)) return std::move(*r);
      }
      break;
    default: break;
  }
  return ops::unsupported_operand("unary -");
}

}  // namespace zu
