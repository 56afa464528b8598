// Canonical values of the named functions: exact trigonometric values at multiples of pi, the
// special values of the others, odd and even symmetry, and the absorbing values.
#include "symbolic/canonical.h"

namespace zu {

namespace {

// Parity used by expr_func: an odd function satisfies f(-x) = -f(x) and an even one satisfies
// f(-x) = f(x).
enum class Symmetry { None, Odd, Even };

// Every id not listed here, such as Sin, Tan, Asin or Sinh, falls into the default and counts as
// odd. Acos, Exp and Log get no parity rule.
Symmetry symmetry_of(FuncId id) {
  switch (id) {
    case FuncId::Cos:
    case FuncId::Sec:
    case FuncId::Cosh:
    case FuncId::Abs: return Symmetry::Even;
    case FuncId::Acos:
    case FuncId::Exp:
    case FuncId::Log: return Symmetry::None;
    default: return Symmetry::Odd;
  }
}

Expr half() { return Expr::number(rational_from_ints(1, 2)); }

// pi * r as the canonical product.
Expr pi_times(const Rational& r) { return expr_mul(Expr::number(r), Expr::pi()); }

// The multiple R of pi that x stands for: 0 for 0, 1 for pi, c for c*pi; none otherwise.
std::optional<Rational> pi_multiple(const Expr& x) {
  // Zero is checked first, so the number 0 reads as the multiple 0 of pi.
  if (expr_is_zero(x)) return Rational();
  if (x.is(Expr::Kind::Pi)) return Rational(1);
  // Only a two-factor product of a number and pi matches. For example (1/3)*pi gives 1/3, while a
  // product with a third factor gives none.
  if (x.is_mul() && x.args().size() == 2 && x.args()[0].is_number() &&
      x.args()[1].is(Expr::Kind::Pi)) {
    return x.args()[0].number_value();
  }
  return std::nullopt;
}

// The six trigonometric functions at R * pi, from the sine at R and at R + 1/2.
std::optional<Expr> trig_at_pi_multiple(FuncId id, const Rational& r) {
  // The cosine is read as sin((r + 1/2) pi). If either sine is outside the table, none of the six
  // functions gets a value. Example r = 1/2: s = sin(pi/2) = 1 and c = sin(pi) = 0, so tan and sec
  // give zoo.
  std::optional<Expr> s = sin_pi_multiple(r);
  std::optional<Expr> c = sin_pi_multiple(r + rational_from_ints(1, 2));
  if (!s || !c) return std::nullopt;
  switch (id) {
    case FuncId::Sin: return *s;
    case FuncId::Cos: return *c;
    // A zero denominator gives zoo instead of a division.
    case FuncId::Tan: return expr_is_zero(*c) ? Expr::zoo() : expr_div(*s, *c);
    case FuncId::Sec: return expr_is_zero(*c) ? Expr::zoo() : expr_div(Expr::integer(1), *c);
    case FuncId::Csc: return expr_is_zero(*s) ? Expr::zoo() : expr_div(Expr::integer(1), *s);
    case FuncId::Cot: return expr_is_zero(*s) ? Expr::zoo() : expr_div(*c, *s);
    default: return std::nullopt;
  }
}

// Exact rational comparison; an argument that is not a Number never matches.
bool is_number_value(const Expr& x, std::int64_t n) {
  return x.is_number() && x.number_value() == Rational(n);
}

// The special values of each function (before the symmetry rule); none when no value applies.
std::optional<Expr> special_value(FuncId id, const Expr& x) {
  switch (id) {
    case FuncId::Sin:
    case FuncId::Cos:
    case FuncId::Tan:
    case FuncId::Sec:
    case FuncId::Csc:
    case FuncId::Cot:
      // Only arguments that are rational multiples of pi with a tabulated sine get a value.
      if (std::optional<Rational> r = pi_multiple(x)) return trig_at_pi_multiple(id, *r);
      return std::nullopt;
    case FuncId::Asin:
      if (is_number_value(x, 0)) return Expr::integer(0);
      if (is_number_value(x, 1)) return pi_times(rational_from_ints(1, 2));
      if (is_number_value(x, -1)) return expr_neg(pi_times(rational_from_ints(1, 2)));
      return std::nullopt;
    case FuncId::Acos:
      if (is_number_value(x, 0)) return pi_times(rational_from_ints(1, 2));
      if (is_number_value(x, 1)) return Expr::integer(0);
      if (is_number_value(x, -1)) return Expr::pi();
      return std::nullopt;
    case FuncId::Atan:
      if (is_number_value(x, 0)) return Expr::integer(0);
      if (is_number_value(x, 1)) return pi_times(rational_from_ints(1, 4));
      if (is_number_value(x, -1)) return expr_neg(pi_times(rational_from_ints(1, 4)));
      return std::nullopt;
    case FuncId::Sinh:
    case FuncId::Tanh:
      if (is_number_value(x, 0)) return Expr::integer(0);
      return std::nullopt;
    case FuncId::Cosh:
      if (is_number_value(x, 0)) return Expr::integer(1);
      return std::nullopt;
    case FuncId::Exp:
      if (is_number_value(x, 0)) return Expr::integer(1);
      if (is_number_value(x, 1)) return Expr::e();
      // exp(log(y)) folds to y.
      if (x.is_func(FuncId::Log)) return x.arg();
      return std::nullopt;
    case FuncId::Log:
      if (is_number_value(x, 1)) return Expr::integer(0);
      // log(0) is zoo.
      if (is_number_value(x, 0)) return Expr::zoo();
      if (x.is(Expr::Kind::E)) return Expr::integer(1);
      // log(exp(y)) folds to y.
      if (x.is_func(FuncId::Exp)) return x.arg();
      return std::nullopt;
    case FuncId::Abs:
      // A numeric argument folds to its absolute value.
      if (x.is_number()) return abs_number(x.number_value());
      return std::nullopt;
  }
  // Reached for ids that no case of the switch covers.
  return std::nullopt;
}

}  // namespace

Expr abs_number(const Rational& r) { return Expr::number(rational_abs(r)); }

std::optional<Expr> sin_pi_multiple(const Rational& r) {
  // Sine has period 2, so r is reduced modulo 2. A negative remainder gets 2 added, which brings t
  // into [0, 2).
  Rational t = rational_rem(r, Rational(2));
  if (t.sign() < 0) t = t + Rational(2);
  bool negative = false;
  // sin((t + 1) pi) = -sin(t pi), so t is moved into [0, 1) and the sign is kept aside.
  if (t >= Rational(1)) {
    t = t - Rational(1);
    negative = true;
  }
  // sin((1 - t) pi) = sin(t pi), which folds t into [0, 1/2]. Example r = -1/4: t becomes 7/4,
  // then 3/4 with negative set, then 1/4, so the result is -sqrt(2)/2.
  if (t > rational_from_ints(1, 2)) t = Rational(1) - t;

  Expr value;
  if (t.is_zero()) {
    value = Expr::integer(0);
  } else if (t == rational_from_ints(1, 6)) {
    value = half();
  } else if (t == rational_from_ints(1, 4) || t == rational_from_ints(1, 3)) {
    const std::int64_t radicand = t == rational_from_ints(1, 4) ? 2 : 3;
    // sqrt(2) * 2**-1 for t = 1/4 and sqrt(3) * 2**-1 for t = 1/3, built through expr_mul and
    // expr_pow so the product is canonical.
    value = expr_mul(expr_sqrt(Expr::integer(radicand)), expr_pow(Expr::integer(2), Expr::integer(-1)));
  } else if (t == rational_from_ints(1, 2)) {
    value = Expr::integer(1);
  } else {
    // Other angles, such as 1/5, have no exact value here.
    return std::nullopt;
  }
  // The sign is applied as a factor of -1 or 1 so that expr_mul produces the canonical form.
  return expr_mul(Expr::integer(negative ? -1 : 1), std::move(value));
}

// A term looks negative when its coefficient is negative. For a sum, the first term that is not a
// Number decides. Example 3 - x: the 3 is skipped and -x decides, so the sum looks negative.
bool looks_negative(const Expr& x) {
  if (split_coefficient(x).coefficient.sign() < 0) return true;
  if (x.is_add()) {
    for (const Expr& t : x.args()) {
      if (!t.is_number()) return split_coefficient(t).coefficient.sign() < 0;
    }
  }
  return false;
}

// Returns -x when x looks negative. When -x looks negative too, it is returned only if it orders
// no later than x under expr_cmp. Of such a pair, only one side is ever rewritten into the other,
// so expr_func cannot flip between them forever.
std::optional<Expr> extract_negation(const Expr& x) {
  if (!looks_negative(x)) return std::nullopt;
  Expr m = expr_neg(x);
  if (looks_negative(m) && expr_cmp(m, x) > 0) return std::nullopt;
  return m;
}

Expr expr_func(FuncId id, Expr x) {
  // A zoo argument gives zoo for Log and Abs and nan for every other function.
  if (x.is_zoo()) {
    return id == FuncId::Log || id == FuncId::Abs ? Expr::zoo() : Expr::nan();
  }
  if (x.is_nan()) return Expr::nan();

  // Special values come before symmetry, so cos(-pi) is read directly as the multiple -1 of pi.
  if (std::optional<Expr> v = special_value(id, x)) return std::move(*v);

  const Symmetry sym = symmetry_of(id);
  if (sym != Symmetry::None) {
    // The recursive call sees the negated argument, so its special values and rules apply too. For
    // example sin(-x) becomes -sin(x) and cos(-x) becomes cos(x).
    if (std::optional<Expr> m = extract_negation(x)) {
      Expr f = expr_func(id, std::move(*m));
      return sym == Symmetry::Even ? f : expr_neg(std::move(f));
    }
  }

  // abs(abs(y)) stays abs(y). A power with an even integer exponent, such as y**2, is returned
  // unchanged.
  if (id == FuncId::Abs) {
    if (x.is_func(FuncId::Abs)) return x;
    if (x.is_pow() && x.exponent().is_number() && x.exponent().number_value().is_integer() &&
        !x.exponent().number_value().num().is_odd()) {
      return x;
    }
  }
  // Nothing matched, so the function node is built as is.
  return Expr::raw_func(id, std::move(x));
}

}  // namespace zu
