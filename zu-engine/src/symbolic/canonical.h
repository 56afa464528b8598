// The canonical constructors of Expr: sums, products, powers and named functions.
//
// Every compound expression of the system is built here. The constructors simplify by a fixed
// list of rules (like terms collected, numbers folded, equal bases merged, exact roots of
// rationals, exact trigonometric values at multiples of pi, odd and even symmetry, complex
// infinity and nan absorbing) and return one canonical shape, so equal inputs give identical
// trees and the printer can print the tree unchanged. They never fail: undefined results are
// Expr::zoo() and Expr::nan(), and whatever no rule covers stays a Pow or Func node.
//
// Shapes returned (when the inputs are canonical too):
// - Add: two or more terms sorted by expr_cmp; at most one Number, first and non-zero; no term is
//   an Add, zoo or nan; no two terms share their rest under split_coefficient.
// - Mul: two or more factors; at most one Number, first and neither 0 nor 1; no factor is zoo or
//   0. expr_product sorts the factors after the number; make_term keeps the order it extends.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "num/rational.h"
#include "symbolic/expr.h"

namespace zu {

// ---- Sums and products (canonical_sum.cpp) -----------------------------------------------------

// Like terms of a sum: the rest of a term to its collected coefficient.
using TermMap = std::map<Expr, Rational, ExprLess>;
// Equal bases of a product: a base to its exponents in the order met.
using BaseMap = std::map<Expr, std::vector<Expr>, ExprLess>;

struct CoefficientSplit {
  Rational coefficient;
  Expr rest;
};
// A Number n gives (n, 1); a Mul led by a Number c gives (c, the other factors: the one factor
// itself, or a Mul of them in their order); anything else gives (1, t).
CoefficientSplit split_coefficient(const Expr& t);

// The canonical term c * r: 0 for c = 0, the Number c for r = 1, r for c = 1; c distributed over
// the terms of an Add; c put in front of the factors of a Mul (not sorted again).
Expr make_term(const Rational& c, const Expr& r);

Expr expr_sum(std::vector<Expr> terms);
Expr expr_product(std::vector<Expr> factors);
Expr expr_mul(Expr a, Expr b);
Expr expr_add(Expr a, Expr b);
Expr expr_sub(Expr a, Expr b);  // a + (-1) * b
Expr expr_neg(Expr x);          // (-1) * x

// ---- Powers (power.cpp) ------------------------------------------------------------------------

Expr expr_pow(Expr base, Expr exponent);
// a * b**-1.
Expr expr_div(Expr a, Expr b);
// x**(1/2).
Expr expr_sqrt(Expr x);

// The exact value of b**e, roots taken apart into a rational coefficient and radicals of what is
// left (8**(1/2) is 2*2**(1/2)); none when it declines: a negative base with a fractional
// exponent, an exponent (or its integer part) beyond 64 bits, a root degree of 2**32 or more,
// and an exact result of more than kMaxExactPowerBits bits, which stays a power node.
std::optional<Expr> rational_power(const Rational& b, const Rational& e);
// The size beyond which rational_power declines: the runtime's own bound on big-integer powers.
inline constexpr std::uint64_t kMaxExactPowerBits = 4194304;

// ---- Named functions (functions.cpp) -----------------------------------------------------------

Expr expr_func(FuncId id, Expr arg);

// The exact value of sin(r * pi) at multiples of pi/6 and pi/4; none elsewhere.
std::optional<Expr> sin_pi_multiple(const Rational& r);

// Whether x carries a minus sign: a negative coefficient, or a sum whose first non-number term
// has one (-x + 1 does, x - 1 does not).
bool looks_negative(const Expr& x);
// -x when x looks negative, except that of x and -x both looking negative only the one that sorts
// higher is rewritten; none otherwise.
std::optional<Expr> extract_negation(const Expr& x);

// The Number |r|.
Expr abs_number(const Rational& r);

}  // namespace zu
