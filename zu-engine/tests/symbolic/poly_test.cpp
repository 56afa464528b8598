// Polynomials over the rationals against sympy's Poly, and the reading of expressions as
// polynomials.
#include <gtest/gtest.h>

#include "expr_text.h"
#include "symbolic/poly.h"
#include "sympy_tables.h"

namespace zu::test {
namespace {

std::string text_of(const Poly& p) { return expr_to_string(poly_to_expr(p)); }

// The polynomial in x of an expression text; a failure fails the calling test.
Poly poly_x(const std::string& text) {
  PolyRead r = expr_to_poly(ex(text), "x");
  EXPECT_TRUE(r.ok()) << text;
  return r.ok() ? *r.poly : Poly{};
}

std::string read_text(const std::string& text) {
  PolyRead r = expr_to_poly(ex(text), "x");
  if (r.ok()) return text_of(*r.poly);
  return r.failure == PolyReadFailure::NotPolynomial ? "NotPolynomial" : "NonRationalCoefficient";
}

std::string answer(const CaseRow& row) {
  const std::string& op = row[0];
  if (op == "read") return read_text(row[1]);
  const Poly a = poly_x(row[1]);
  if (op == "add") return text_of(poly_add(a, poly_x(row[2]).coeffs));
  if (op == "sub") return text_of(poly_add(a, poly_neg(poly_x(row[2])).coeffs));
  if (op == "mul") return text_of(poly_mul(a, poly_x(row[2]).coeffs));
  if (op == "pow") return text_of(poly_pow(a, static_cast<std::uint32_t>(std::stoul(row[2]))));
  if (op == "diff") return text_of(poly_diff(a));
  if (op == "monic") return text_of(poly_monic(a));
  if (op == "eval") return poly_horner(a.coeffs, ex(row[2]).number_value()).to_string();
  ADD_FAILURE() << "unknown op " << op;
  return "";
}

TEST(Poly, OperationsAgainstSympy) { check_sympy_table("poly_sympy111.tsv", 3, answer); }

TEST(Poly, CoefficientsAreTrimmedAndGeneratorsKept) {
  const Poly p = poly_x("x + 1");
  const Poly zero = poly_add(p, poly_neg(p).coeffs);
  EXPECT_TRUE(zero.coeffs.empty());
  EXPECT_EQ(text_of(zero), "0");
  EXPECT_EQ(poly_from_coeffs("t", {Rational(-1), rational_from_ints(1, 2), Rational(0)}).coeffs.size(), 2u);
  EXPECT_EQ(text_of(poly_from_coeffs("t", {Rational(-1), rational_from_ints(1, 2)})), "t/2 - 1");
  // The result takes the generator of the first polynomial; the second gives only coefficients.
  const Poly t = poly_from_coeffs("t", {Rational(0), Rational(1)});
  EXPECT_EQ(poly_mul(t, p.coeffs).generator, "t");
  EXPECT_EQ(text_of(poly_pow(zero, 0)), "1");
  EXPECT_EQ(poly_pow(zero, 0).generator, "x");
  // A sum cancelling inside the reading leaves zero entries that the polynomial drops.
  const Expr x2 = ex("x**2");
  const Expr cancelling = Expr::raw_add({x2, ex("x"), Expr::raw_mul({ex("-1"), x2})});
  const std::optional<std::vector<Expr>> c = expr_coeffs(cancelling, "x");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->size(), 3u);
  const PolyRead r = expr_to_poly(cancelling, "x");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.poly->coeffs.size(), 2u);
}

TEST(Poly, SymbolicCoefficients) {
  const std::optional<std::vector<Expr>> c = expr_coeffs(ex("a*x**2 + sin(y)*x + pi"), "x");
  ASSERT_TRUE(c);
  std::vector<std::string> texts;
  for (const Expr& e : *c) texts.push_back(expr_to_string(e));
  EXPECT_EQ(texts, (std::vector<std::string>{"pi", "sin(y)", "a"}));
  EXPECT_TRUE(expr_has_symbol(ex("y + x**z"), "z"));
  EXPECT_FALSE(expr_has_symbol(ex("y + x**z"), "x1"));
  // A polynomial that carries its coefficients as expressions is their sum, not zero.
  const Poly sp{{}, "x", std::vector<Expr>{ex("1"), ex("a"), ex("0")}};
  EXPECT_EQ(text_of(sp), "a*x + 1");
}

}  // namespace
}  // namespace zu::test
