// Polynomial arithmetic over the rationals and the reading of expressions as polynomials.
#include "symbolic/poly.h"

#include <algorithm>

#include "symbolic/canonical.h"

namespace zu {

namespace {

// Trailing zeros are dropped, so the zero polynomial is the empty vector and back() is always the
// nonzero leading coefficient.
void trim(std::vector<Rational>& c) {
  while (!c.empty() && c.back().is_zero()) c.pop_back();
}

// Keeps the generator of like. poly_from_coeffs trims the coefficients and leaves sym_coeffs
// empty.
Poly with_generator(const Poly& like, std::vector<Rational> coeffs) {
  return poly_from_coeffs(like.generator, std::move(coeffs));
}

// The coefficients times the least common multiple of their denominators, which is returned too.
std::vector<Integer> scaled_to_integers(std::span<const Rational> c, Integer& scale) {
  scale = Integer(1);
  for (const Rational& x : c) scale = integer_lcm(scale, x.den());
  std::vector<Integer> out;
  out.reserve(c.size());
  // The division is exact because scale is a multiple of every denominator.
  for (const Rational& x : c) out.push_back(x.num() * integer_floor_div(scale, x.den()));
  return out;
}

// The product of two coefficient arrays (ascending, neither empty). The schoolbook product runs
// on integers over one common denominator and reduces each coefficient once at the end: the
// same exact result as summing rational products, without a gcd for every step.
std::vector<Rational> coeff_product(std::span<const Rational> a, std::span<const Rational> b) {
  Integer da, db;
  const std::vector<Integer> x = scaled_to_integers(a, da);
  const std::vector<Integer> y = scaled_to_integers(b, db);
  // The size x + y - 1 needs both inputs nonempty, which the callers check beforehand.
  std::vector<Integer> z(x.size() + y.size() - 1);
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i].is_zero()) continue;
    for (std::size_t j = 0; j < y.size(); ++j) {
      if (!y[j].is_zero()) z[i + j] += x[i] * y[j];
    }
  }
  // Each sum of products shares the denominator da * db, and from_integers reduces each
  // coefficient once.
  const Integer d = da * db;
  std::vector<Rational> out;
  out.reserve(z.size());
  for (Integer& v : z) out.push_back(Rational::from_integers(std::move(v), d));
  return out;
}

// The n-th power of a coefficient array, by squaring (exact, so the same as n multiplications).
std::vector<Rational> coeff_power(std::span<const Rational> a, std::uint64_t n) {
  // Example n = 5 (binary 101): acc takes a, square becomes a**2 and then a**4, and acc becomes a
  // * a**4. For the empty (zero) array, the zeroth power is {1} and any other power is empty.
  std::vector<Rational> acc{Rational(1)};
  if (a.empty()) return n == 0 ? acc : std::vector<Rational>{};
  std::vector<Rational> square(a.begin(), a.end());
  for (;;) {
    if (n & 1) acc = coeff_product(acc, square);
    n >>= 1;
    if (n == 0) return acc;
    square = coeff_product(square, square);
  }
}

// The sum of c_i * g**i over non-zero coefficients, ascending.
template <class Coefficient, class ToExpr>
Expr sum_of_powers(const std::string& generator, const std::vector<Coefficient>& coeffs,
                   ToExpr to_expr) {
  const Expr g = Expr::symbol(generator);
  std::vector<Expr> terms;
  for (std::size_t i = 0; i < coeffs.size(); ++i) {
    Expr c = to_expr(coeffs[i]);
    // Zero coefficients are skipped; when every coefficient is zero, expr_sum receives an empty
    // list.
    if (expr_is_zero(c)) continue;
    terms.push_back(expr_mul(std::move(c), expr_pow(g, Expr::integer(static_cast<std::int64_t>(i)))));
  }
  return expr_sum(std::move(terms));
}

// The values of an array of Numbers; none when some entry is not a Number.
std::optional<std::vector<Rational>> all_numbers(std::span<const Expr> c) {
  // Used to choose the exact rational path in expr_coeff_mul and expr_coeffs.
  std::vector<Rational> out;
  out.reserve(c.size());
  for (const Expr& x : c) {
    if (!x.is_number()) return std::nullopt;
    out.push_back(x.number_value());
  }
  return out;
}

std::vector<Expr> number_exprs(std::vector<Rational> c) {
  std::vector<Expr> out;
  out.reserve(c.size());
  for (Rational& x : c) out.push_back(Expr::number(std::move(x)));
  return out;
}

}  // namespace

// The coefficients are trimmed and sym_coeffs is left empty.
Poly poly_from_coeffs(std::string generator, std::vector<Rational> coeffs) {
  trim(coeffs);
  return Poly{std::move(coeffs), std::move(generator), std::nullopt};
}

// b may be longer than a. The result is trimmed, so cancelled leading terms lower the degree.
Poly poly_add(const Poly& a, std::span<const Rational> b) {
  std::vector<Rational> c(std::max(a.coeffs.size(), b.size()));
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (i < a.coeffs.size()) c[i] = c[i] + a.coeffs[i];
    if (i < b.size()) c[i] = c[i] + b[i];
  }
  return with_generator(a, std::move(c));
}

Poly poly_neg(const Poly& a) {
  std::vector<Rational> c;
  c.reserve(a.coeffs.size());
  for (const Rational& x : a.coeffs) c.push_back(rational_neg(x));
  return with_generator(a, std::move(c));
}

Poly poly_mul(const Poly& a, std::span<const Rational> b) {
  // The zero polynomial absorbs the product, and coeff_product needs nonempty inputs.
  if (a.coeffs.empty() || b.empty()) return with_generator(a, {});
  return with_generator(a, coeff_product(a.coeffs, b));
}

// n = 0 gives the constant 1, even for the zero polynomial.
Poly poly_pow(const Poly& a, std::uint32_t n) { return with_generator(a, coeff_power(a.coeffs, n)); }

// Multiplying by the reciprocal of the leading coefficient makes it 1; the zero polynomial stays
// zero.
Poly poly_monic(const Poly& a) {
  if (a.coeffs.empty()) return with_generator(a, {});
  const Rational l = rational_reciprocal(a.coeffs.back());
  std::vector<Rational> c = a.coeffs;
  for (Rational& x : c) rational_mul(x, l);
  return with_generator(a, std::move(c));
}

// Coefficient i*c_i moves to degree i - 1, so a constant differentiates to the empty (zero)
// polynomial.
Poly poly_diff(const Poly& a) {
  std::vector<Rational> c;
  for (std::size_t i = 1; i < a.coeffs.size(); ++i) {
    c.push_back(Rational(static_cast<std::uint64_t>(i)) * a.coeffs[i]);
  }
  return with_generator(a, std::move(c));
}

// Horner's rule from the highest degree. Example 1 + 2x + 3x**2 at x = 2: acc goes 3, then 8, then
// 17.
Rational poly_horner(std::span<const Rational> coeffs, const Rational& x) {
  Rational acc;
  for (std::size_t k = coeffs.size(); k-- > 0;) acc = acc * x + coeffs[k];
  return acc;
}

Expr poly_to_expr(const Poly& p) {
  // Symbolic coefficients are used when present.
  if (p.sym_coeffs) return sum_of_powers(p.generator, *p.sym_coeffs, [](const Expr& c) { return c; });
  return sum_of_powers(p.generator, p.coeffs, [](const Rational& c) { return Expr::number(c); });
}

bool expr_has_symbol(const Expr& e, std::string_view name) {
  std::vector<std::string> names;
  expr_free_symbols(e, names);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<Expr> expr_coeff_mul(std::span<const Expr> a, std::span<const Expr> b) {
  // An empty array is the zero polynomial, so the product is empty.
  if (a.empty() || b.empty()) return {};
  if (std::optional<std::vector<Rational>> x = all_numbers(a)) {
    if (std::optional<std::vector<Rational>> y = all_numbers(b)) {
      // The same sums and products as below, without building an expression for each step.
      return number_exprs(coeff_product(*x, *y));
    }
  }
  // The general path uses expression arithmetic, one product per pair of entries.
  std::vector<Expr> c(a.size() + b.size() - 1, Expr::integer(0));
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] = expr_add(c[i + j], expr_mul(a[i], b[j]));
  }
  return c;
}

std::optional<std::vector<Expr>> expr_coeffs(const Expr& e, std::string_view generator) {
  // An expression free of the generator is a constant polynomial, possibly symbolic, such as {y}.
  if (!expr_has_symbol(e, generator)) return std::vector<Expr>{e};
  switch (e.kind()) {
    // Only the generator itself reaches this case, because every other symbol returned above.
    case Expr::Kind::Symbol: return std::vector<Expr>{Expr::integer(0), Expr::integer(1)};
    case Expr::Kind::Add: {
      std::vector<Expr> acc{Expr::integer(0)};
      for (const Expr& t : e.args()) {
        std::optional<std::vector<Expr>> c = expr_coeffs(t, generator);
        if (!c) return std::nullopt;
        // Coefficients are summed degree by degree, widening acc to the longest term.
        if (c->size() > acc.size()) acc.resize(c->size(), Expr::integer(0));
        for (std::size_t k = 0; k < c->size(); ++k) acc[k] = expr_add(acc[k], (*c)[k]);
      }
      return acc;
    }
    case Expr::Kind::Mul: {
      std::vector<Expr> acc{Expr::integer(1)};
      for (const Expr& f : e.args()) {
        std::optional<std::vector<Expr>> c = expr_coeffs(f, generator);
        if (!c) return std::nullopt;
        acc = expr_coeff_mul(acc, *c);
      }
      return acc;
    }
    case Expr::Kind::Pow: {
      const Expr& x = e.exponent();
      // Only a non-negative integer exponent qualifies, so x**-1 and x**y are not polynomials.
      if (!x.is_number() || !x.number_value().is_integer() || x.number_value().sign() < 0) {
        return std::nullopt;
      }
      const std::optional<std::uint64_t> n = x.number_value().num().magnitude_u64();
      // magnitude_u64 gives none for an exponent too large for 64 bits, and kMaxPolyExponent
      // bounds the degree of the expansion.
      if (!n || *n > kMaxPolyExponent) return std::nullopt;
      std::optional<std::vector<Expr>> base = expr_coeffs(e.base(), generator);
      if (!base) return std::nullopt;
      // Exact numbers give the same coefficients whichever way the power is multiplied out.
      if (std::optional<std::vector<Rational>> x = all_numbers(*base)) {
        return number_exprs(coeff_power(*x, *n));
      }
      std::vector<Expr> acc{Expr::integer(1)};
      // With symbolic coefficients, the power is multiplied out one factor at a time.
      for (std::uint64_t i = 0; i < *n; ++i) acc = expr_coeff_mul(acc, *base);
      return acc;
    }
    // Any other kind that contains the generator, such as a function call of it, is not a
    // polynomial.
    default: return std::nullopt;
  }
}

PolyRead expr_to_poly(const Expr& e, std::string_view generator) {
  std::optional<std::vector<Expr>> c = expr_coeffs(e, generator);
  // Two failures are kept apart: an expression that is not a polynomial, and a polynomial whose
  // coefficients are not all numbers. For example x*y read in x has the coefficient y and fails as
  // NonRationalCoefficient.
  if (!c) return PolyRead{std::nullopt, PolyReadFailure::NotPolynomial};
  std::vector<Rational> coeffs;
  coeffs.reserve(c->size());
  for (const Expr& x : *c) {
    if (!x.is_number()) return PolyRead{std::nullopt, PolyReadFailure::NonRationalCoefficient};
    coeffs.push_back(x.number_value());
  }
  return PolyRead{poly_from_coeffs(std::string(generator), std::move(coeffs)), {}};
}

}  // namespace zu
