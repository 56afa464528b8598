// Canonical powers: exact powers and roots of rationals, folding of powers of powers and of
// products, and the absorbing values.
#include <cstdint>
#include <limits>

#include "symbolic/canonical.h"

namespace zu {

namespace {

bool is_integer_number(const Expr& x) { return x.is_number() && x.number_value().is_integer(); }

// The value is an integer, so its denominator is 1 and evenness rests on the numerator alone; zero
// counts as even.
bool is_even_integer_number(const Expr& x) {
  return is_integer_number(x) && !x.number_value().num().is_odd();
}

// b to the signed power n, exact; none when the result would exceed kMaxExactPowerBits. b is not
// zero when n < 0.
std::optional<Rational> exact_ipow(const Rational& b, std::int64_t n) {
  // The magnitude of n is taken in unsigned arithmetic, because negating the smallest int64 would
  // overflow; 0 - (uint64)n wraps to exactly |n|.
  const std::uint64_t k = n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n)
                                : static_cast<std::uint64_t>(n);
  // |b**k| has at least (bits - 1) * k bits for the larger of numerator and denominator.
  const std::uint64_t bits = std::max(b.num().bit_length(), b.den().bit_length());
  // When numerator and denominator both have at most one bit (0 or ±1), powers never grow, so
  // there is no bound and no division by zero. Otherwise k is capped so that (bits - 1) * k stays
  // within kMaxExactPowerBits.
  if (bits > 1 && k > kMaxExactPowerBits / (bits - 1)) return std::nullopt;
  // A negative n raises the reciprocal to k. This is why b must not be zero when n < 0.
  return rational_ipow(n < 0 ? rational_reciprocal(b) : b, k);
}

}  // namespace

// Exact b**e, or none when the result is not exact or would be too large. An integer e is a plain
// power. A fractional e = p/q becomes b**k times an exact part and a radical left as a raw power.
std::optional<Expr> rational_power(const Rational& b, const Rational& e) {
  if (e.is_integer()) {
    const std::optional<std::int64_t> n = e.num().to_i64();
    // An integer exponent beyond int64 gives none, so expr_pow keeps the power unevaluated unless
    // the base is zero.
    if (!n) return std::nullopt;
    if (b.is_zero()) return *n > 0 ? Expr::integer(0) : Expr::zoo();
    std::optional<Rational> v = exact_ipow(b, *n);
    if (!v) return std::nullopt;
    return Expr::number(std::move(*v));
  }

  if (b.is_zero()) return e.sign() > 0 ? Expr::integer(0) : Expr::zoo();
  // A negative base with a fractional exponent is never rooted here.
  if (b.sign() < 0) return std::nullopt;
  const std::optional<std::uint64_t> q = e.den().magnitude_u64();
  if (!q || *q > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;

  // e = k + r/q with 0 < r < q.
  const Integer k_int = integer_floor_div(e.num(), e.den());
  const std::optional<std::int64_t> k = k_int.to_i64();
  if (!k) return std::nullopt;
  const Integer r_int = e.num() - k_int * e.den();
  const std::uint64_t r = *r_int.magnitude_u64();  // below q, so it fits

  // The split is read as s**q * t for numerator and denominator each, so s**r is the exact part of
  // the r/q power. For b = 12 and e = 1/2, a split s = 2, t = 3 gives c = 2 and the radical
  // 3**(1/2).
  std::optional<Rational> c = exact_ipow(b, *k);
  if (!c) return std::nullopt;
  const PerfectPowerSplit num = split_perfect_power(b.num(), *q);
  const PerfectPowerSplit den = split_perfect_power(b.den(), *q);
  // rational_mul updates c in place, folding the exact parts into the coefficient.
  rational_mul(*c, Rational::from_integers(integer_ipow(num.s, r), integer_ipow(den.s, r)));

  const Rational f = Rational::from_integers(Integer(r), Integer(*q));
  std::vector<Expr> radicals;
  // A denominator radical carries the exponent -f, giving 3**(-1/2) rather than (1/3)**(1/2).
  if (!(num.t == Integer(1))) radicals.push_back(Expr::raw_pow(Expr::number(num.t), Expr::number(f)));
  if (!(den.t == Integer(1))) {
    radicals.push_back(Expr::raw_pow(Expr::number(den.t), Expr::number(rational_neg(f))));
  }
  // With no radical left (a perfect power), the result is a plain number. One radical is
  // multiplied by c as a term; two go in a raw product.
  if (radicals.empty()) return Expr::number(std::move(*c));
  if (radicals.size() == 1) return make_term(*c, radicals.front());
  return make_term(*c, Expr::raw_mul(std::move(radicals)));
}

// The order of checks matters. Nan wins first. A zero exponent gives 1 even for a zero or zoo
// base. A base of 1 gives 1 whatever the exponent.
Expr expr_pow(Expr b, Expr e) {
  if (b.is_nan() || e.is_nan()) return Expr::nan();
  if (expr_is_zero(e)) return Expr::integer(1);
  if (expr_is_one(e)) return b;
  if (expr_is_one(b)) return Expr::integer(1);
  if (b.is(Expr::Kind::E)) return expr_func(FuncId::Exp, std::move(e));
  if (b.is_zoo()) {
    // zoo raised to a non-number is nan; a negative number gives 0 and any other number gives zoo.
    if (!e.is_number()) return Expr::nan();
    return e.number_value().sign() < 0 ? Expr::integer(0) : Expr::zoo();
  }

  if (e.is_number()) {
    const Rational& x = e.number_value();
    // Abs(y)**(2m) equals y**(2m) for real y, so Abs is dropped for even integer exponents.
    if (b.is_func(FuncId::Abs) && is_even_integer_number(e)) return expr_pow(b.arg(), std::move(e));
    if (b.is_number()) {
      if (std::optional<Expr> v = rational_power(b.number_value(), x)) return std::move(*v);
      // Reached with a zero base only when the integer exponent exceeded int64, which
      // rational_power refused.
      if (b.number_value().is_zero()) return x.sign() < 0 ? Expr::zoo() : Expr::integer(0);
    }
    // sqrt(y**(2m)) is Abs(y)**m for a y with a symbol in it.
    if (b.is_pow() && x == rational_from_ints(1, 2) && is_even_integer_number(b.exponent()) &&
        b.exponent().number_value().sign() > 0 && !expr_is_constant(b.base())) {
      Rational half_a = b.exponent().number_value() * rational_from_ints(1, 2);
      return expr_pow(expr_func(FuncId::Abs, b.base()), Expr::number(std::move(half_a)));
    }
    if (x.is_integer()) {
      // exp(a)**n and (b**y)**n fold their exponents only for integer n, where the identity holds
      // for every base.
      if (b.is_func(FuncId::Exp)) return expr_func(FuncId::Exp, expr_mul(b.arg(), std::move(e)));
      if (b.is_pow()) return expr_pow(b.base(), expr_mul(b.exponent(), std::move(e)));
      if (b.is_mul()) {
        std::vector<Expr> powers;
        powers.reserve(b.args().size());
        // An integer power distributes over the factors; (2*x)**3 gives 8 * x**3 through
        // expr_product.
        for (const Expr& f : b.args()) powers.push_back(expr_pow(f, e));
        return expr_product(std::move(powers));
      }
    }
  }
  // Every case not folded above stays an unevaluated power.
  return Expr::raw_pow(std::move(b), std::move(e));
}

// Division is multiplication by the power -1, so 1/x prints and simplifies like x**(-1).
Expr expr_div(Expr a, Expr b) { return expr_mul(std::move(a), expr_pow(std::move(b), Expr::integer(-1))); }

Expr expr_sqrt(Expr x) { return expr_pow(std::move(x), Expr::number(rational_from_ints(1, 2))); }

}  // namespace zu
