// Canonical construction and printing of expressions against sympy's answers.
#include <gtest/gtest.h>

#include "expr_text.h"
#include "sympy_tables.h"

namespace zu::test {
namespace {

// For each row the lambda parses column 0 with ex and prints it back with expr_to_string, and
// check_sympy_table compares that text with the row.
TEST(Canonical, PrintedFormsAgainstSympy) {
  check_sympy_table("canonical_sympy111.tsv", 1,
                    [](const CaseRow& row) { return expr_to_string(ex(row[0])); });
}

}  // namespace
}  // namespace zu::test

namespace zu::test {
namespace {

// Short builders for integer and symbol leaves used in the shape cases below.
Expr n(std::int64_t v) { return Expr::integer(v); }
Expr sym(const char* name) { return Expr::symbol(name); }

// The constructors' shapes: what the printer cannot tell apart (the order of equal-degree terms,
// where the number stands, which node carries what).
TEST(Canonical, ShapesOfSumsAndProducts) {
  // shape prints each node as Add, Mul or Pow with its arguments in stored order. This exposes the
  // order that expr_to_string may hide.
  struct Case {
    Expr built;
    const char* shape;
  };
  const Expr x = sym("x"), y = sym("y");
  // The cases show canonical forms: an empty sum is 0, x + -x cancels and x + x collects to 2*x. A
  // number stands first in Add and Mul, and expr_product spreads a number over a sum. E times
  // exp(x) merges into exp(1 + x). make_term keeps the argument order of a raw_mul, whereas
  // expr_product sorts its factors.
  const Case cases[] = {
      {expr_sum({}), "0"},
      {expr_sum({x, expr_neg(x)}), "0"},
      {expr_sum({x, x}), "Mul(2, x)"},
      {expr_sum({x, n(1)}), "Add(1, x)"},
      {expr_sum({y, x}), "Add(x, y)"},
      {expr_sum({expr_mul(n(2), x), y}), "Add(y, Mul(2, x))"},
      {expr_product({}), "1"},
      {expr_product({x, x}), "Pow(x, 2)"},
      {expr_product({x, expr_pow(x, n(-1))}), "1"},
      {expr_product({y, x, n(3)}), "Mul(3, x, y)"},
      {expr_product({n(2), expr_add(x, y)}), "Add(Mul(2, x), Mul(2, y))"},
      {expr_neg(expr_add(n(1), x)), "Add(-1, Mul(-1, x))"},
      {expr_product({Expr::e(), expr_func(FuncId::Exp, x)}), "exp(Add(1, x))"},
      {expr_product({n(2), expr_sqrt(n(2))}), "Mul(2, Pow(2, 1/2))"},
      // Nested sums flatten one level; a product whose power folds to a number joins the
      // coefficient.
      {expr_sum({expr_add(x, n(1)), expr_add(y, n(2))}), "Add(3, x, y)"},
      {expr_product({expr_sqrt(n(8)), expr_sqrt(n(2))}), "4"},
      {expr_product({n(3), expr_pow(expr_mul(n(2), x), n(-1))}), "Mul(3/2, Pow(x, -1))"},
      {make_term(Rational(0), x), "0"},
      {make_term(Rational(2), n(1)), "2"},
      {make_term(Rational(1), x), "x"},
      {make_term(Rational(3), Expr::raw_mul({x, y})), "Mul(3, x, y)"},
      {make_term(Rational(3), Expr::raw_mul({y, x})), "Mul(3, y, x)"},  // order kept
      {make_term(Rational(2), expr_add(x, y)), "Add(Mul(2, x), Mul(2, y))"},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(c.built), c.shape);
}

// Roots lift out perfect-power factors: 8 = 2**2 * 2 gives 2*2**(1/2). A negative exponent on an
// integer is rationalized, 2**(-1/2) becoming 1/2*2**(1/2), yet (1/2)**(1/2) stays as 2**(-1/2). A
// negative base keeps its fractional power, and powers of symbols stay nested. sin pulls out the
// sign of -x, while cos(1 - x) becomes cos(x - 1).
TEST(Canonical, ShapesOfPowersAndFunctions) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"8**(1/2)", "Mul(2, Pow(2, 1/2))"},
      {"12**(1/2)", "Mul(2, Pow(3, 1/2))"},
      {"2**(-1/2)", "Mul(1/2, Pow(2, 1/2))"},
      {"(1/2)**(1/2)", "Pow(2, -1/2)"},
      {"(2/3)**(1/2)", "Mul(Pow(2, 1/2), Pow(3, -1/2))"},
      {"(8/3)**(1/3)", "Mul(2, Pow(3, -1/3))"},
      {"(-8)**(1/3)", "Pow(-8, 1/3)"},
      {"(2*x)**-1", "Mul(1/2, Pow(x, -1))"},
      {"sqrt(x**3)", "Pow(Pow(x, 3), 1/2)"},
      {"(x**2)**(1/3)", "Pow(Pow(x, 2), 1/3)"},
      {"(x + 1)**2", "Pow(Add(1, x), 2)"},
      {"sin(pi/4)", "Mul(1/2, Pow(2, 1/2))"},
      {"tan(pi/6)", "Mul(1/3, Pow(3, 1/2))"},
      {"atan(-1)", "Mul(-1/4, pi)"},
      {"sin(-x)", "Mul(-1, sin(x))"},
      {"cos(1 - x)", "cos(Add(-1, x))"},
      {"acos(-x)", "acos(Mul(-1, x))"},
      {"Abs(x)**3", "Pow(Abs(x), 3)"},
      {"exp(2*x)", "exp(Mul(2, x))"},
  };
  for (const auto& c : cases) EXPECT_EQ(shape(ex(c.text)), c.shape) << c.text;
}

TEST(Canonical, ExactPowersThatDecline) {
  const Rational third = rational_from_ints(1, 3);
  // rational_power declines the real cube root of -8, just as (-8)**(1/3) stays a power above.
  EXPECT_FALSE(rational_power(Rational(-8), third));
  const Rational beyond_i64 = Rational(*Integer::from_decimal("9223372036854775808"));
  // The exponent 2**63 is one past the largest int64, so the power is not computed.
  EXPECT_FALSE(rational_power(Rational(2), beyond_i64));
  // The integer part of a fractional exponent beyond 64 bits, and a root degree of 2**32.
  EXPECT_FALSE(rational_power(Rational(2), rational_add(beyond_i64, rational_from_ints(1, 2))));
  // A root degree of 2**32 is declined, while 2**32 - 1 on the next line is still taken.
  EXPECT_FALSE(rational_power(Rational(2), Rational::from_integers(1, Integer(1) + Integer(4294967295u))));
  EXPECT_TRUE(rational_power(Rational(2), Rational::from_integers(1, Integer(4294967295u))));
  // Zero to an exponent beyond 64 bits is still 0 or zoo by its sign.
  EXPECT_EQ(expr_to_string(expr_pow(n(0), Expr::number(beyond_i64))), "0");
  // A negative huge exponent on 0 gives zoo, by its sign alone, with no power computed.
  EXPECT_EQ(expr_to_string(expr_pow(n(0), Expr::number(rational_neg(beyond_i64)))), "zoo");
  // A positive base with such an exponent stays an unevaluated power in the printed text.
  EXPECT_EQ(expr_to_string(expr_pow(n(2), Expr::number(beyond_i64))), "2**9223372036854775808");
}

TEST(Canonical, HugeExactPowersStayPowers) {
  // An exact result of millions of digits would take minutes and gigabytes: such powers stay
  // unevaluated, while a power within the bound is computed.
  EXPECT_EQ(expr_to_string(ex("2**1000000000000")), "2**1000000000000");
  EXPECT_EQ(expr_to_string(ex("(1/3)**(-10000000)")), "(1/3)**(-10000000)");
  EXPECT_EQ(expr_to_string(ex("(1/3)**(-3)")), "27");
  // A base of 1 or -1 has magnitude one, so any exponent evaluates. The odd exponent 1000000000001
  // gives -1.
  EXPECT_EQ(expr_to_string(ex("1**1000000000000")), "1");
  EXPECT_EQ(expr_to_string(ex("(-1)**1000000000001")), "-1");
  // 2**100 to the 1/2 is the exact 2**50, which is 1125899906842624.
  EXPECT_EQ(expr_to_string(ex("(2**100)**(1/2)")), "1125899906842624");
  const Expr big = ex("2**4194304");
  ASSERT_TRUE(big.is_number());
  // 2**4194304 is within the bound and is computed: 2**k takes k + 1 bits, here 4194305.
  EXPECT_EQ(big.number_value().num().bit_length(), 4194305u);
}

// Across the list, numbers come first, then pi, E, the symbols, sums, products and powers, then
// functions with sin before cos, and last zoo and nan. Among symbols X precedes a, and x precedes
// x1.
TEST(Canonical, OrderOfExpressions) {
  const Expr x = sym("x");
  // Each row is strictly below the next.
  const Expr ascending[] = {
      n(-2), Expr::number(rational_from_ints(1, 2)), Expr::pi(), Expr::e(), sym("X"), sym("a"),
      x, sym("x1"), sym("y"), ex("1 + x"), ex("1 + x + y"), ex("2*x"), ex("x**2"),
      ex("sin(x)"), ex("sin(y)"), ex("cos(x)"), Expr::zoo(), Expr::nan()};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    // Both directions are checked, so expr_cmp must be antisymmetric for each neighbouring pair.
    EXPECT_TRUE(expr_cmp(ascending[i], ascending[i + 1]) < 0) << i;
    EXPECT_TRUE(expr_cmp(ascending[i + 1], ascending[i]) > 0) << i;
  }
  // Construction sorts terms, so sums written in either order are equal. nan equals nan as an
  // expression, unlike a float NaN, and 2/4 reduces to 1/2.
  EXPECT_TRUE(expr_eq(ex("x + 2*y"), ex("2*y + x")));
  EXPECT_TRUE(expr_eq(Expr::nan(), Expr::nan()));
  EXPECT_TRUE(expr_eq(Expr::number(rational_from_ints(2, 4)), ex("1/2")));
}

TEST(Canonical, CoefficientsAndNegation) {
  const struct {
    const char* text;
    const char* coefficient;
    const char* rest;
  } splits[] = {{"3*x", "3", "x"}, {"3*x*y", "3", "Mul(x, y)"}, {"x*y", "1", "Mul(x, y)"},
                {"5", "5", "1"}, {"x + 1", "1", "Add(1, x)"}};
  for (const auto& c : splits) {
    // The coefficient is a product's leading rational factor. A number splits into itself and 1,
    // and anything else into 1 and itself, so x + 1 gives 1 and Add(1, x).
    const CoefficientSplit s = split_coefficient(ex(c.text));
    EXPECT_EQ(s.coefficient.to_string(), c.coefficient) << c.text;
    EXPECT_EQ(shape(s.rest), c.rest) << c.text;
  }
  const struct {
    const char* text;
    bool looks_negative;
    const char* negation;  // "" when extract_negation gives none
  } signs[] = {{"-x", true, "x"}, {"-2*x", true, "2*x"}, {"-3", true, "3"},
               {"1 - x", true, "x - 1"}, {"x - 1", false, ""}, {"x", false, ""},
               {"-x - y", true, "x + y"}};
  for (const auto& c : signs) {
    const Expr e = ex(c.text);
    EXPECT_EQ(looks_negative(e), c.looks_negative) << c.text;
    // When the expression looks negative, extract_negation returns its negation: 1 - x gives x - 1
    // and -x - y gives x + y. x - 1 and x give none.
    const std::optional<Expr> m = extract_negation(e);
    EXPECT_EQ(m ? expr_to_string(*m) : "", c.negation) << c.text;
  }
}

TEST(Canonical, FreeSymbolsInOrderOfFirstAppearance) {
  std::vector<std::string> names;
  // Names are appended as they are met, so the vector accumulates over calls and a name already
  // present is not added again.
  expr_free_symbols(ex("y + x**z"), names);
  EXPECT_EQ(names, (std::vector<std::string>{"y", "x", "z"}));
  expr_free_symbols(ex("sin(x*w) + y"), names);  // names already listed are not added again
  EXPECT_EQ(names, (std::vector<std::string>{"y", "x", "z", "w"}));
  // pi, E, sqrt(2) and sin(1) are all constants, and one free symbol anywhere makes the expression
  // non-constant.
  EXPECT_TRUE(expr_is_constant(ex("sqrt(2)*pi + E + sin(1)")));
  EXPECT_FALSE(expr_is_constant(ex("2**x")));
  EXPECT_FALSE(expr_is_constant(ex("sin(1 + a)")));
}

TEST(Canonical, SinAtMultiplesOfPi) {
  const struct {
    std::int64_t num;
    std::uint64_t den;
    const char* value;  // "" for none
  } cases[] = {{0, 1, "0"},    {1, 6, "1/2"},  {1, 4, "sqrt(2)/2"}, {1, 3, "sqrt(3)/2"},
               {1, 2, "1"},    {2, 3, "sqrt(3)/2"}, {1, 1, "0"}, {7, 6, "-1/2"},
               {3, 2, "-1"},   {-1, 4, "-sqrt(2)/2"}, {-7, 4, "sqrt(2)/2"}, {25, 6, "1/2"},
               {1, 5, ""},     {1, 12, ""}};
  for (const auto& c : cases) {
    // sin_pi_multiple(r) is sin(r*pi), exact for the denominators 1, 2, 3, 4 and 6. It reduces by
    // the period 2: 25/6 gives 1/2 as 1/6 does, and -7/4 gives sqrt(2)/2 as 1/4 does. For 1/5 and
    // 1/12 it gives none.
    const std::optional<Expr> v = sin_pi_multiple(rational_from_ints(c.num, c.den));
    EXPECT_EQ(v ? expr_to_string(*v) : "", c.value) << c.num << "/" << c.den;
  }
}

}  // namespace
}  // namespace zu::test
