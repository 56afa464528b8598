// Substitution, derivative and expansion against sympy's answers, and the walks' own rules.
#include <gtest/gtest.h>

#include "expr_text.h"
#include "symbolic/rewrite.h"
#include "sympy_tables.h"

namespace zu::test {
namespace {

// "name=replacement; name=replacement" as a substitution list.
SubsList subs_of(const std::string& text) {
  // Splits at each "; " and each pair at its first '=': "x=2; y=x + 1" gives x -> 2 and y -> x +
  // 1.
  SubsList out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("; ", start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    out.push_back({pair.substr(0, eq), ex(pair.substr(eq + 1))});
    // Skips the two separator characters. After the last pair, start passes the end of the text
    // and the loop stops.
    start = end + 2;
  }
  return out;
}

// Column 0 names the operation, column 1 is the expression, and column 2 is the variable or the
// substitution text.
std::string answer(const CaseRow& row) {
  const Expr e = ex(row[1]);
  if (row[0] == "diff") return expr_to_string(expr_diff(e, row[2]));
  if (row[0] == "expand") return expr_to_string(expr_expand(e));
  if (row[0] == "subs") return expr_to_string(expr_subs(e, subs_of(row[2])));
  ADD_FAILURE() << "unknown op " << row[0];
  return "";
}

TEST(SymbolicRewrite, AgainstSympy) { check_sympy_table("rewrite_sympy111.tsv", 3, answer); }

TEST(SymbolicRewrite, SubstitutionUsesTheFirstEntryOfAName) {
  // x appears twice, and only its first entry, 2, is used.
  const SubsList subs{{"x", ex("2")}, {"x", ex("3")}, {"y", ex("x")}};
  // Replacements are not substituted again: y becomes x, which stays.
  EXPECT_EQ(expr_to_string(expr_subs(ex("x + y"), subs)), "x + 2");
  // Names compare by their whole text.
  EXPECT_EQ(expr_to_string(expr_subs(ex("x1 + x"), {{"x", ex("0")}})), "x1");
}

// The expected shapes show each derivative after canonical construction, with the factors of a
// product in their sorted order.
TEST(SymbolicRewrite, DerivativesInTheirCanonicalShape) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {
      {"2**x", "Mul(Pow(2, x), log(2))"},
      {"x**x", "Mul(Add(1, log(x)), Pow(x, x))"},  // a sum sorts before a power
      {"sin(x**2)", "Mul(2, x, cos(Pow(x, 2)))"},
      {"log(x)", "Pow(x, -1)"},
      {"Abs(x)", "Mul(x, Pow(Abs(x), -1))"},
      {"zoo", "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(shape(expr_diff(ex(c.text), "x")), c.shape) << c.text;
}

// expr_is_undefined finds zoo or nan at any depth, including inside raw sums, powers and function
// arguments.
TEST(SymbolicRewrite, UndefinedAnywhereInTheTree) {
  const Expr x = ex("x");
  const struct {
    Expr e;
    bool undefined;
  } cases[] = {
      {Expr::zoo(), true},
      {Expr::nan(), true},
      {Expr::raw_pow(x, Expr::zoo()), true},
      {Expr::raw_func(FuncId::Sin, Expr::raw_add({Expr::integer(1), Expr::nan()})), true},
      {Expr::raw_mul({x, Expr::raw_pow(Expr::zoo(), x)}), true},
      {ex("x + 1"), false},
      {ex("sin(pi*x)**y"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(expr_is_undefined(c.e), c.undefined) << shape(c.e);
}

}  // namespace
}  // namespace zu::test
