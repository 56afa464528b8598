// The printer on trees as they stand, including shapes that only raw nodes make.
#include <gtest/gtest.h>

#include "expr_text.h"
#include "symbolic/print.h"

namespace zu::test {
namespace {

// Shorthands: n makes an integer, q makes the rational a/b, and sym makes a symbol.
Expr n(std::int64_t v) { return Expr::integer(v); }
Expr q(std::int64_t a, std::uint64_t b) { return Expr::number(rational_from_ints(a, b)); }
Expr sym(const char* name) { return Expr::symbol(name); }

// Each row builds a node directly with the raw_ constructors and fixes how the printer handles it.
// An empty sum prints as nothing, and a negative or fractional base is parenthesised. An exponent
// of 1/2 becomes sqrt, and factors with negative exponents move under a slash, with a compound
// denominator in parentheses.
TEST(Print, TreesAsTheyStand) {
  const Expr x = sym("x"), y = sym("y");
  // Built with the 1 first, yet the printer writes it as "x + 1".
  const Expr x1 = Expr::raw_add({n(1), x});
  const struct {
    Expr e;
    const char* text;
  } cases[] = {
      {Expr::raw_add({}), ""},
      {Expr::raw_pow(x, Expr::nan()), "x**(nan)"},
      {Expr::raw_pow(x, Expr::zoo()), "x**(zoo)"},
      {Expr::raw_pow(x, Expr::e()), "x**E"},
      {Expr::raw_pow(x, Expr::raw_mul({n(2), y})), "x**(2*y)"},
      {Expr::raw_pow(n(-1), q(1, 2)), "sqrt(-1)"},
      {Expr::raw_pow(n(-1), q(1, 3)), "(-1)**(1/3)"},
      {Expr::raw_pow(x1, q(1, 3)), "(x + 1)**(1/3)"},
      {Expr::raw_pow(n(-2), x), "(-2)**x"},
      {Expr::raw_pow(q(2, 3), x), "(2/3)**x"},
      {Expr::raw_pow(n(0), x), "0**x"},
      {Expr::raw_pow(Expr::raw_pow(x, n(2)), y), "(x**2)**y"},
      {Expr::raw_pow(Expr::raw_func(FuncId::Sin, x), n(2)), "sin(x)**2"},
      {Expr::raw_pow(x, n(-2)), "x**(-2)"},
      {Expr::raw_mul({n(3), Expr::raw_pow(x, n(-2))}), "3/x**2"},
      {Expr::raw_mul({n(-1), Expr::raw_pow(x, n(-2))}), "-1/x**2"},
      {Expr::raw_mul({n(-1), Expr::raw_pow(x, n(-1))}), "-1/x"},
      {Expr::raw_mul({q(-2, 3), x, Expr::raw_pow(y, n(-1))}), "-2*x/(3*y)"},
      {Expr::raw_mul({n(-1), y, x1}), "-y*(x + 1)"},
      {Expr::raw_mul({n(2), Expr::raw_pow(x1, n(-1))}), "2/(x + 1)"},
      {Expr::raw_mul({x, Expr::raw_pow(x1, n(-2))}), "x/(x + 1)**2"},
      {Expr::raw_mul({x, Expr::raw_pow(x1, q(-1, 2))}), "x/sqrt(x + 1)"},
      {Expr::raw_mul({x, Expr::raw_pow(y, q(-3, 2))}), "x/y**(3/2)"},
      {Expr::raw_add({n(-1), Expr::raw_mul({n(-1), x})}), "-x - 1"},
      {Expr::raw_add({Expr::raw_func(FuncId::Sin, x), Expr::raw_func(FuncId::Cos, x)}),
       "sin(x) + cos(x)"},
      {Expr::raw_add({q(-3, 4), x}), "x - 3/4"},
      {Expr::raw_func(FuncId::Abs, x1), "Abs(x + 1)"},
      {Expr::number(Rational(*Integer::from_decimal("-123456789012345678901234567890"))),
       "-123456789012345678901234567890"},
  };
  // The failure message shows the tree through shape, because the printed text is the thing under
  // test.
  for (const auto& c : cases) EXPECT_EQ(expr_to_string(c.e), c.text) << shape(c.e);
}

// term_degree adds the numeric exponents of symbol factors, so "3*x*y**2" has 1 + 2 = 3. A
// symbolic exponent, a non-symbol base, a function, a number or a constant gives degree 0.
TEST(Print, DegreesOrderTheTermsOfASum) {
  const struct {
    const char* text;
    const char* degree;
  } cases[] = {{"x", "1"},       {"x**2", "2"},  {"x**-1", "-1"},   {"x**(1/2)", "1/2"},
               {"3*x*y**2", "3"}, {"x**y", "0"}, {"(x + 1)**2", "0"}, {"sin(x)", "0"},
               {"7", "0"},        {"pi", "0"},   {"2**x", "0"}};
  for (const auto& c : cases) EXPECT_EQ(term_degree(ex(c.text)).to_string(), c.degree) << c.text;
  // Symbol terms come before numbers, and a function term also comes before a number, but sin(x)
  // does not come before cos(x).
  EXPECT_TRUE(print_order_less(ex("x"), ex("2")));
  EXPECT_FALSE(print_order_less(ex("2"), ex("sin(x)")));
  EXPECT_TRUE(print_order_less(ex("sin(x)"), ex("2")));
  EXPECT_FALSE(print_order_less(ex("sin(x)"), ex("cos(x)")));
}

TEST(Print, FactorListsWrapSums) {
  std::vector<std::string> out{"first"};
  const Expr items[] = {ex("x + 1"), ex("2*x"), ex("x**2")};
  // exprs_to_strings appends after the entries already in out. It wraps only the sum in
  // parentheses, not the product or the power.
  exprs_to_strings(items, out);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "(x + 1)", "2*x", "x**2"}));
}

}  // namespace
}  // namespace zu::test
