// The power operator and its exact, integer, float and complex kernels.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/convert.h"
#include "runtime/kernels.h"
#include "runtime/ops.h"
#include "runtime/ops_internal.h"
#include "runtime/portable_math.h"

namespace zu {

using ops::is_small_int;
using ops::small_int;

namespace {

// Whether base ** e is refused by its estimated length, e times (bit length - 1), before any
// digit is computed (so 10 ** (10 ** 9) fails at once).
bool power_too_long(const Integer& base, std::uint64_t e) {
  const std::uint64_t n = base.bit_length();
  std::uint64_t estimate = 0;
  return n > 1 && (__builtin_mul_overflow(e, n - 1, &estimate) || estimate > kMaxIntegerBits);
}

}  // namespace

Result<Rational> exact_power(const Rational& r, std::int64_t e) {
  if (e < -kMaxExactPower || e > kMaxExactPower) {
    return PyError::unsupported(msg(Msg::ExactPowerBeyond, std::to_string(kMaxExactPower)));
  }
  if (e < 0 && r.is_zero()) return PyError::zero_division();
  // The exponent bound alone would let a long numerator or denominator grow past what memory
  // holds; each is held to the integer power's length bound.
  const std::uint64_t k = e < 0 ? static_cast<std::uint64_t>(-e) : static_cast<std::uint64_t>(e);
  if (power_too_long(r.num(), k) || power_too_long(r.den(), k)) {
    return PyError::unsupported(msg(Msg::BeyondInt64));
  }
  return rational_ipow(e < 0 ? rational_reciprocal(r) : r, k);
}

ProcedureResult integer_pow(const Integer& base, std::uint64_t e) {
  if (power_too_long(base, e)) return PyError::unsupported(msg(Msg::BeyondInt64));
  return bigint_to_value(integer_ipow(base, e));
}

namespace {

PyComplex complex_mul(PyComplex x, PyComplex y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

// x to the n >= 0 by binary powering.
PyComplex complex_powu(PyComplex x, std::uint64_t n) {
  PyComplex p{1.0, 0.0};
  PyComplex square = x;
  while (n) {
    if (n & 1) p = complex_mul(p, square);
    n >>= 1;
    if (n) square = complex_mul(square, square);
  }
  return p;
}

bool finite(PyComplex c) { return std::isfinite(c.re) && std::isfinite(c.im); }

}  // namespace

Result<PyComplex> complex_pow(PyComplex a, PyComplex b) {
  PyComplex r;
  // An exponent of 0 is integral, so the polar branch below never sees it.
  if (b.im == 0.0 && b.re == std::trunc(b.re) && std::fabs(b.re) <= 100.0) {
    const auto n = static_cast<std::int64_t>(b.re);
    if (n > 0) {
      r = complex_powu(a, static_cast<std::uint64_t>(n));
    } else {
      r = ZU_TRY(ops::complex_div({1.0, 0.0}, complex_powu(a, static_cast<std::uint64_t>(-n))));
    }
  } else if (a.re == 0.0 && a.im == 0.0) {
    if (b.re < 0.0 || b.im != 0.0) return PyError::zero_division();
    r = {0.0, 0.0};
  } else {
    const double abs_re = std::fabs(a.re), abs_im = std::fabs(a.im);
    const double v = math_hypot(abs_re, abs_im, std::max(abs_re, abs_im),
                                std::isnan(a.re) || std::isnan(a.im));
    double len = math_pow(v, b.re);
    const double at = atan2_f64(a.im, a.re);
    double phase = at * b.re;
    if (b.im != 0.0) {
      len = len / math_exp(at * b.im);
      phase = phase + b.im * math_log(v);
    }
    r = {len * cos_f64(phase), len * sin_f64(phase)};
  }
  if (!finite(r) && finite(a) && finite(b)) return PyError::overflow();
  return r;
}

ProcedureResult float_pow(double x, double y) {
  // Squares are the common power of the procedures (squared errors).
  if (y == 2.0) {
    if (const std::optional<double> square = certain_square(x)) return PyValue::from_float(*square);
  }
  if (y == 0.0) return PyValue::from_float(1.0);
  if (std::isnan(x)) return PyValue::from_float(x);
  if (std::isnan(y)) return PyValue::from_float(x == 1.0 ? 1.0 : y);
  if (x == 0.0 && y < 0.0 && std::isfinite(y)) return PyError::zero_division();
  if (x < 0.0 && std::isfinite(y) && y != std::trunc(y)) {
    const PyComplex c = ZU_TRY(complex_pow({x, 0.0}, {y, 0.0}));
    return PyValue::from_complex(c.re, c.im);
  }
  const double r = math_pow(x, y);
  if (std::isfinite(x) && std::isfinite(y) && std::isinf(r)) return PyError::overflow();
  return PyValue::from_float(r);
}

namespace {

ProcedureResult float_rule(const PyValue& base, const PyValue& exponent) {
  const double x = ZU_TRY(py_to_float(base));
  const double y = ZU_TRY(py_to_float(exponent));
  return float_pow(x, y);
}

PyValue sign_by_parity(bool negative_base, bool odd) {
  return PyValue::from_int(negative_base && odd ? -1 : 1);
}

// Two Bool or Int operands.
ProcedureResult small_int_pow(std::int64_t v, std::int64_t e) {
  if (e < 0) {
    if (v == 0) return PyError::zero_division();
    return float_pow(static_cast<double>(v), static_cast<double>(e));
  }
  if (v == -1) return sign_by_parity(true, e & 1);
  if (v == 0) return PyValue::from_int(e == 0 ? 1 : 0);
  if (v == 1) return PyValue::from_int(1);
  if (e >= (std::int64_t{1} << 32)) return PyError::unsupported(msg(Msg::BeyondInt64));
  // Square-and-multiply in 64 bits; the first overflow hands the whole power to the exact rule.
  std::int64_t result = 1, square = v;
  for (std::int64_t k = e; k; ) {
    if ((k & 1) && __builtin_mul_overflow(result, square, &result)) {
      return integer_pow(Integer(v), static_cast<std::uint64_t>(e));
    }
    k >>= 1;
    if (k && __builtin_mul_overflow(square, square, &square)) {
      return integer_pow(Integer(v), static_cast<std::uint64_t>(e));
    }
  }
  return PyValue::from_int(result);
}

// Both integers, one of them a BigInt.
ProcedureResult big_int_pow(const PyValue& base, const PyValue& exponent) {
  const Integer b = *to_big_integer(base);
  const Integer e = *to_big_integer(exponent);
  if (e.is_negative()) return float_rule(base, exponent);
  if (b.is_zero()) return PyValue::from_int(0);
  if (b == Integer(1)) return PyValue::from_int(1);
  if (b == Integer(-1)) return sign_by_parity(true, e.is_odd());
  const auto e64 = e.magnitude_u64();
  if (!e64) return PyError::unsupported(msg(Msg::BeyondInt64));
  return integer_pow(b, *e64);
}

// A Fraction on either side.
ProcedureResult fraction_pow(const PyValue& base, const PyValue& exponent) {
  std::optional<std::int64_t> e;
  if (is_small_int(exponent)) {
    e = small_int(exponent);
  } else if (exponent.is(Tag::Fraction) && exponent.as_fraction().is_integer()) {
    e = exponent.as_fraction().num().to_i64();
    if (!e) return PyError::unsupported(msg(Msg::BeyondInt64));
  }
  const bool numeric_base = ops::is_float_operand(base) || base.is(Tag::Fraction);
  if (!e) {
    // A BigInt, a Float, a fraction that is not integral, or another kind: the float rule,
    // whose conversion reports an exponent that is not a number.
    if (numeric_base) return float_rule(base, exponent);
    return ops::unsupported_operand("**");
  }
  if (ops::is_integer(base)) {
    if (*e >= 0) return py_pow(base, PyValue::from_int(*e));
    return new_fraction_value(ZU_TRY(exact_power(*py_exact_rational(base), *e)));
  }
  if (base.is(Tag::Fraction)) return new_fraction_value(ZU_TRY(exact_power(base.as_fraction(), *e)));
  if (base.is(Tag::Float) || base.is(Tag::Mpf)) return float_rule(base, exponent);
  return ops::unsupported_operand("**");
}

}  // namespace

ProcedureResult py_pow(const PyValue& base, const PyValue& exponent) {
  if (ops::is_plain_pair(base, exponent)) [[likely]] {
    // The hooks decline, and neither the complex nor the fraction rule applies.
    if (is_small_int(base) && is_small_int(exponent)) {
      return small_int_pow(small_int(base), small_int(exponent));
    }
    return float_pow(ops::plain_double(base), ops::plain_double(exponent));
  }
  if (auto r = ops::try_binary_hooks(base, exponent, "**")) return std::move(*r);
  if (base.is(Tag::Complex) || exponent.is(Tag::Complex)) {
    auto x = py_to_complex(base);
    auto y = x ? py_to_complex(exponent) : std::nullopt;
    if (x && y) {
      const PyComplex c = ZU_TRY(complex_pow(*x, *y));
      return PyValue::from_complex(c.re, c.im);
    }
  }
  if (base.is(Tag::Fraction) || exponent.is(Tag::Fraction)) return fraction_pow(base, exponent);
  if (ops::is_integer(base) && ops::is_integer(exponent)) return big_int_pow(base, exponent);
  if (ops::is_float_operand(base) && ops::is_float_operand(exponent)) {
    return float_rule(base, exponent);
  }
  return ops::unsupported_operand("**");
}

}  // namespace zu
