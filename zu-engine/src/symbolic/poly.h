// Poly: a univariate polynomial over the rationals with a named generator, its arithmetic, and
// the reading of an expression as a polynomial in one symbol.
//
// Every operation is pure and returns a new polynomial; the generator of a result is that of the
// first polynomial argument.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "num/rational.h"
#include "symbolic/expr.h"

namespace zu {

class Poly {
 public:
  // Coefficients in ascending powers; the last one is never zero, the zero polynomial has none.
  std::vector<Rational> coeffs;
  // The generator's name.
  std::string generator;
  // Present only for a polynomial whose coefficients are not all numbers (a*x + 1 in x), in
  // ascending powers; such a polynomial has no rational coefficients. Only the sympy-style Poly
  // function builds one; none of the operations below returns one.
  std::optional<std::vector<Expr>> sym_coeffs;
};

// Trailing zeros removed, no symbolic coefficients.
Poly poly_from_coeffs(std::string generator, std::vector<Rational> coeffs);

Poly poly_add(const Poly& a, std::span<const Rational> b);
Poly poly_neg(const Poly& a);
Poly poly_mul(const Poly& a, std::span<const Rational> b);
// The n-th power by repeated multiplication; n = 0 gives the constant 1. Callers bound n.
Poly poly_pow(const Poly& a, std::uint32_t n);
// Divided by the leading coefficient; the zero polynomial stays zero.
Poly poly_monic(const Poly& a);
Poly poly_diff(const Poly& a);
// The value at x (Horner's scheme); no coefficients give 0.
Rational poly_horner(std::span<const Rational> coeffs, const Rational& x);

// The polynomial as an expression in its generator: the sum of c_i * g**i. A polynomial that
// carries symbolic coefficients gives the sum of those.
Expr poly_to_expr(const Poly& p);

// Whether `name` is among the free symbols of e.
bool expr_has_symbol(const Expr& e, std::string_view name);

// The largest power that reading an expression as a polynomial expands.
inline constexpr std::uint32_t kMaxPolyExponent = 512;

// The coefficients of e read as a polynomial in the generator, ascending (trailing zeros may
// remain); none when e is not one: a function or a power with a symbolic, negative, fractional or
// too large exponent (above kMaxPolyExponent) that contains the generator.
std::optional<std::vector<Expr>> expr_coeffs(const Expr& e, std::string_view generator);
// The product of two coefficient arrays.
std::vector<Expr> expr_coeff_mul(std::span<const Expr> a, std::span<const Expr> b);

enum class PolyReadFailure { NotPolynomial, NonRationalCoefficient };
struct PolyRead {
  std::optional<Poly> poly;        // set on success
  PolyReadFailure failure = PolyReadFailure::NotPolynomial;  // why not, when poly is empty
  bool ok() const { return poly.has_value(); }
};
// e as a polynomial with rational coefficients in the generator.
PolyRead expr_to_poly(const Expr& e, std::string_view generator);

}  // namespace zu
