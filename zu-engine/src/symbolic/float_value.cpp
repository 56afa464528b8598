// The numeric evaluation of expressions: one walk serves the runtime's float conversion
// (expr_eval_float, which refuses every value that is not finite) and the symbolic functions N
// and sign (expr_eval_f64, which keeps infinities and reports why a value does not exist).
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/convert.h"
#include "runtime/kernels.h"
#include "runtime/portable_math.h"
#include "symbolic/sym_functions.h"

namespace zu {

namespace {

// Strict: every intermediate value that is not finite fails (except the results of integer
// powers and square roots, which are returned as they are) and exponents beyond the 32-bit
// range fail. Otherwise infinities pass and such exponents are clamped to the range.
template <bool Strict>
class Evaluator {
 public:
  // Only a reference to lookup is held, so the evaluator must not outlive the lookup it was given.
  explicit Evaluator(const SymbolLookup& lookup) : lookup_(lookup) {}

  // In Strict mode every recursive eval call checks its own result. A Pow with an integer or 1/2
  // exponent may return inf, but its parent still checks: with x = 1e200, x**2 alone passes as
  // inf, while x**2 + 1 fails as Undefined.
  EvalF64 eval(const Expr& e) {
    EvalF64 r = eval_node(e);
    if constexpr (Strict) {
      if (r.ok() && !std::isfinite(r.value) && !unchecked_power(e)) return fail(EvalFailure::Undefined);
    }
    return r;
  }

 private:
  static EvalF64 fail(EvalFailure f) { return EvalF64{0.0, f}; }
  static EvalF64 of(double v) { return EvalF64{v, std::nullopt}; }

  static bool unchecked_power(const Expr& e) {
    if (!e.is_pow() || !e.exponent().is_number()) return false;
    const Rational& q = e.exponent().number_value();
    return q.is_integer() || q == Rational::from_integers(1, 2);
  }

  // Square-and-multiply on |n|. For n = 5 (binary 101), result picks up b, square becomes b**4,
  // and result ends as b**5. A negative n takes the reciprocal at the end.
  static double integer_power(double b, std::int64_t n) {
    std::uint64_t k = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    double result = 1.0, square = b;
    while (k != 0) {
      if (k & 1) result *= square;
      k >>= 1;
      // The final squaring is skipped once no bits remain, since its value would never be used.
      if (k != 0) square *= square;
    }
    return n < 0 ? 1.0 / result : result;
  }

  EvalF64 eval_node(const Expr& e) {
    switch (e.kind()) {
      case Expr::Kind::Number: {
        // A rational too large for a double becomes NaN. Strict mode then rejects it as not
        // finite; the other mode passes it on.
        std::optional<double> d = e.number_value().to_double();
        return of(d ? *d : std::numeric_limits<double>::quiet_NaN());
      }
      case Expr::Kind::Pi: return of(3.141592653589793);
      case Expr::Kind::E: return of(2.718281828459045);
      case Expr::Kind::Symbol: {
        // A symbol without a value makes the whole expression Undefined.
        std::optional<double> d = lookup_(e.name());
        return d ? of(*d) : fail(EvalFailure::Undefined);
      }
      case Expr::Kind::ComplexInfinity:
      case Expr::Kind::NaN: return fail(EvalFailure::Undefined);
      case Expr::Kind::Add:
      case Expr::Kind::Mul: {
        // Terms and factors fold left in order, and the first failure is returned unchanged.
        double acc = e.is_add() ? 0.0 : 1.0;
        for (const Expr& item : e.args()) {
          EvalF64 r = eval(item);
          if (!r.ok()) return r;
          acc = e.is_add() ? acc + r.value : acc * r.value;
        }
        return of(acc);
      }
      case Expr::Kind::Pow: return power(e.base(), e.exponent());
      case Expr::Kind::Func: return function(e.func(), e.arg());
    }
    return fail(EvalFailure::Undefined);
  }

  EvalF64 power(const Expr& base, const Expr& exponent) {
    const EvalF64 br = eval(base);
    if (!br.ok()) return br;
    const double b = br.value;
    if (exponent.is_number() && exponent.number_value().is_integer()) {
      constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
      constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
      const Integer& num = exponent.number_value().num();
      std::optional<std::int64_t> n = num.to_i64();
      // Exponents beyond the 32-bit range fail in Strict mode. Otherwise they are clamped by sign,
      // so 2**(10**12) is computed as 2**2147483647, which is inf.
      if (!n || *n < lo || *n > hi) {
        if constexpr (Strict) return fail(EvalFailure::Undefined);
        n = num.is_negative() ? lo : hi;
      }
      // 0 raised to a negative integer is a pole, not an inf value.
      if (b == 0.0 && *n < 0) return fail(EvalFailure::Pole);
      return of(integer_power(b, *n));
    }
    // An exponent of exactly 1/2 is a square root; any other rational exponent goes through the
    // float path below.
    if (exponent.is_number() && exponent.number_value() == Rational::from_integers(1, 2)) {
      if (b < 0.0) return fail(EvalFailure::NotReal);
      return of(std::sqrt(b));
    }
    const EvalF64 er = eval(exponent);
    if (!er.ok()) return er;
    const double x = er.value;
    // whole is true only for a finite, integral exponent: a negative base may take only those.
    const bool whole = std::isfinite(x) && trunc_f64(x) == x;
    // Strict: an infinite exponent (an integer power that overflowed) is not whole either.
    if (b < 0.0 && !whole && (Strict || std::isfinite(x))) return fail(EvalFailure::NotReal);
    // 0 raised to a negative non-integer is also reported as a pole.
    if (b == 0.0 && x < 0.0) return fail(EvalFailure::Pole);
    return of(math_pow(b, x));
  }

  EvalF64 function(FuncId id, const Expr& arg) {
    const EvalF64 r = eval(arg);
    if (!r.ok()) return r;
    const double a = r.value;
    switch (id) {
      case FuncId::Sin: return of(sin_f64(a));
      case FuncId::Cos: return of(cos_f64(a));
      case FuncId::Tan: return of(tan_f64(a));
      case FuncId::Atan: return of(atan_f64(a));
      case FuncId::Sec: return of(1.0 / cos_f64(a));
      case FuncId::Csc:
      case FuncId::Cot: {
        const double s = sin_f64(a);
        // Csc and Cot fail only when the sine is exactly 0.0.
        if (s == 0.0) return fail(EvalFailure::Pole);
        return of(id == FuncId::Csc ? 1.0 / s : cos_f64(a) / s);
      }
      case FuncId::Asin:
      case FuncId::Acos:
        // Inputs outside [-1, 1] have no real arcsine or arccosine.
        if (std::fabs(a) > 1.0) return fail(EvalFailure::NotReal);
        return of(id == FuncId::Asin ? asin_f64(a) : acos_f64(a));
      case FuncId::Sinh: return of(math_sinh(a));
      case FuncId::Cosh: return of(math_cosh(a));
      case FuncId::Tanh: return of(math_tanh(a));
      case FuncId::Exp: return of(math_exp(a));
      case FuncId::Log:
        if (a < 0.0) return fail(EvalFailure::NotReal);
        // log(0) is -inf here. In Strict mode the finiteness check in eval then turns it into
        // Undefined.
        if (a == 0.0) return of(-std::numeric_limits<double>::infinity());
        return of(math_log(a));
      case FuncId::Abs: return of(std::fabs(a));
    }
    return fail(EvalFailure::Undefined);
  }

  const SymbolLookup& lookup_;
};

}  // namespace

EvalF64 expr_eval_f64(const Expr& e, const SymbolLookup& lookup) {
  // Non-strict mode: infinities survive and huge integer exponents are clamped.
  return Evaluator<false>(lookup).eval(e);
}

ExprFloat expr_eval_float(const Expr& e, const SymbolLookup& lookup) {
  const EvalF64 r = Evaluator<true>(lookup).eval(e);
  if (r.ok()) return ExprFloat::of(r.value);
  // NotReal maps to Domain; Pole and Undefined both map to NotFinite.
  return ExprFloat::fail(r.failure == EvalFailure::NotReal ? ExprFloat::Domain : ExprFloat::NotFinite);
}

}  // namespace zu
