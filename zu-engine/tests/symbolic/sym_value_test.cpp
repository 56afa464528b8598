// Symbolic values in the runtime: the operators on expressions and polynomials, and the
// conversions between runtime values and symbolic ones.
#include <gtest/gtest.h>

#include <cmath>

#include "../runtime/outcome.h"
#include "../runtime/tables.h"
#include "expr_text.h"
#include "runtime/budget.h"
#include "runtime/convert.h"
#include "runtime/exchange.h"
#include "runtime/ops.h"
#include "symbolic/sym_value.h"

namespace zu::test {
namespace {

// Reads the text with ex and wraps the expression as a runtime value, the usual operand of the
// cases below.
PyValue E(const char* text) { return expr_to_py(ex(text)); }
// Reads the text as a polynomial in the given generator; a text that does not read fails the test
// with that text, and the test goes on with a default-constructed Poly.
PyValue P(const char* text, const char* generator = "x") {
  PolyRead r = expr_to_poly(ex(text), generator);
  EXPECT_TRUE(r.ok()) << text;
  return poly_to_py(r.ok() ? *r.poly : Poly{});
}
// The polynomial a*x + 1, whose coefficients are expressions.
PyValue symbolic_poly() { return poly_to_py(Poly{{}, "x", std::vector<Expr>{ex("1"), ex("a")}}); }

// Dispatches on the operator text; anything other than +, -, * and / goes to py_pow, so "**" needs
// no branch of its own.
ProcedureResult apply(const char* op, const PyValue& a, const PyValue& b) {
  const std::string_view o = op;
  if (o == "+") return py_add(a, b);
  if (o == "-") return py_sub(a, b);
  if (o == "*") return py_mul(a, b);
  if (o == "/") return py_truediv(a, b);
  return py_pow(a, b);
}

// a op b and the repr of its result, or its error.
struct OpCase {
  PyValue a;
  const char* op;
  PyValue b;
  // The expected outcome_text of the result: the repr of the value, or the error kind and message
  // written as "Type: ...".
  const char* outcome;
};

// Runs every case; a failure prints the reprs of both operands and the operator, since the
// expected text alone does not show which case it was.
void check_ops(std::span<const OpCase> cases) {
  for (const OpCase& c : cases) {
    EXPECT_EQ(outcome_text(apply(c.op, c.a, c.b)), c.outcome)
        << py_repr(c.a) << " " << c.op << " " << py_repr(c.b);
  }
}

TEST(SymbolicValues, OperatorsOnExpressions) {
  // Numbers join an expression as exact rationals: 0.5 becomes 1/2, 0.1 keeps its binary value
  // over a power-of-two denominator, and true counts as 1. Any division by zero, including 0/0 and
  // division by 0.0, gives zoo. Strings, None, lists, complex numbers (even with a zero imaginary
  // part) and non-finite floats are refused with the generic operand error.
  const OpCase cases[] = {
      {E("x"), "+", value_of("1"), "x + 1"},
      {E("x"), "+", value_of("0.5"), "x + 1/2"},
      {E("x"), "+", value_of("0.1"), "x + 3602879701896397/36028797018963968"},
      {E("x"), "*", value_of("true"), "x"},
      {value_of("1180591620717411303424"), "-", E("x"), "-x + 1180591620717411303424"},
      {value_of(R"({"fraction": [1, 2]})"), "*", E("x"), "x/2"},
      {E("x"), "-", E("x"), "0"},
      {E("x"), "/", value_of("0"), "zoo"},
      {E("0"), "/", value_of("0"), "zoo"},
      {E("x"), "/", E("0"), "zoo"},
      {E("x"), "/", value_of("0.0"), "zoo"},
      {value_of("1"), "/", E("x"), "1/x"},
      {E("x"), "/", value_of("2"), "x/2"},
      {E("x"), "**", value_of(R"({"fraction": [1, 2]})"), "sqrt(x)"},
      {value_of("4"), "**", E("1/2"), "2"},
      {value_of("2"), "**", E("x"), "2**x"},
      {E("x + 1"), "*", E("x + 1"), "(x + 1)**2"},
      {E("x"), "+", py_new_str("a"), "Type: unsupported operand for +"},
      {E("x"), "**", py_new_str("a"), "Type: unsupported operand for **"},
      {value_of("null"), "*", E("x"), "Type: unsupported operand for *"},
      {E("x"), "-", value_of(R"({"complex": [1.0, 0.0]})"), "Type: unsupported operand for -"},
      {E("x"), "/", value_of(R"({"float": "nan"})"), "Type: unsupported operand for /"},
      {E("x"), "+", value_of(R"({"float": "inf"})"), "Type: unsupported operand for +"},
      {E("x"), "+", value_of("[1]"), "Type: unsupported operand for +"},
      // The multi-precision hook comes first and refuses symbolic operands itself.
      {value_of(R"({"mpf": "1.5"})"), "+", E("x"), "Type: unsupported operand type(s) for +"},
  };
  check_ops(cases);
}

TEST(SymbolicValues, OperatorsOnPolynomials) {
  // A polynomial stays a Poly over QQ when the other operand is a number, an expression in its
  // generator or another Poly, and for small non-negative integer powers. Larger, negative or
  // fractional powers, division, and other symbols give plain expressions. Refusals here name the
  // type that cannot become an expression instead of the operator.
  const OpCase cases[] = {
      {P("x + 1"), "+", value_of("2"), "Poly(x + 3, x, domain='QQ')"},
      {value_of("2"), "-", P("x + 1"), "Poly(-x + 1, x, domain='QQ')"},
      {P("x + 1"), "+", E("x**2"), "Poly(x**2 + x + 1, x, domain='QQ')"},
      {E("x"), "*", P("x + 1"), "Poly(x**2 + x, x, domain='QQ')"},
      {P("x + 1"), "*", P("x - 1"), "Poly(x**2 - 1, x, domain='QQ')"},
      {P("x + 1"), "-", P("x + 1"), "Poly(0, x, domain='QQ')"},
      {P("x + 1"), "+", value_of("0.5"), "Poly(x + 3/2, x, domain='QQ')"},
      {P("x + 1"), "**", value_of("2"), "Poly(x**2 + 2*x + 1, x, domain='QQ')"},
      {P("x + 1"), "**", value_of("0"), "Poly(1, x, domain='QQ')"},
      {P("x + 1"), "**", E("3"), "Poly(x**3 + 3*x**2 + 3*x + 1, x, domain='QQ')"},
      // Everything else meets the polynomial as an expression.
      {P("x + 1"), "+", E("y"), "x + y + 1"},
      {P("x + 1"), "*", E("1/x"), "(x + 1)/x"},
      {P("x + 1"), "**", value_of("513"), "(x + 1)**513"},
      {P("x + 1"), "**", value_of("-1"), "1/(x + 1)"},
      {P("x + 1"), "**", value_of(R"({"fraction": [1, 2]})"), "sqrt(x + 1)"},
      {P("x + 1"), "**", value_of("0.5"), "sqrt(x + 1)"},
      {value_of("2"), "**", P("x + 1"), "2**(x + 1)"},
      {P("x + 1"), "**", P("2"), "(x + 1)**2"},
      {P("x + 1"), "/", value_of("2"), "x/2 + 1/2"},
      {P("x + 1"), "/", value_of("0"), "zoo"},
      {P("x + 1"), "+", py_new_str("a"), "Type: cannot use str as an expression"},
      {value_of("null"), "*", P("x"), "Type: cannot use NoneType as an expression"},
      {P("x"), "/", value_of(R"({"complex": [1.0, 2.0]})"), "Type: cannot use complex as an expression"},
      {P("x"), "-", value_of(R"({"float": "nan"})"), "Type: cannot use float as an expression"},
      // Polynomials in other generators join only as constants; otherwise the sum is an
      // expression in both symbols.
      {P("x + 1"), "+", P("3", "y"), "Poly(x + 4, x, domain='QQ')"},
      {P("x + 1"), "+", P("y + 1", "y"), "x + y + 2"},
      {P("y", "y"), "*", P("x + 1"), "y*(x + 1)"},
      // A polynomial with expression coefficients is its expression, not zero.
      {symbolic_poly(), "+", value_of("1"), "a*x + 2"},
      {symbolic_poly(), "*", P("x"), "x*(a*x + 1)"},
      {symbolic_poly(), "**", value_of("2"), "(a*x + 1)**2"},
  };
  check_ops(cases);
}

// Negation keeps the kind of its operand: an expression stays an expression and a Poly stays a
// Poly, even when its coefficients are expressions.
TEST(SymbolicValues, UnaryMinus) {
  EXPECT_EQ(outcome_text(py_neg(E("x - 1"))), "-x + 1");
  EXPECT_EQ(outcome_text(py_neg(E("0"))), "0");
  EXPECT_EQ(outcome_text(py_neg(P("x + 1"))), "Poly(-x - 1, x, domain='QQ')");
  EXPECT_EQ(outcome_text(py_neg(symbolic_poly())), "Poly(-a*x - 1, x, domain='QQ')");
}

// Counts the budget steps taken between the two readings: the addition and the division add one
// each, and neither the power nor the reading of P("x") adds any, or the difference would not be
// 2.
TEST(SymbolicValues, OneStepPerCountedOperation) {
  const PyValue x = E("x");
  const std::uint64_t before = work_budget().steps;
  ASSERT_TRUE(py_add(x, value_of("1")));
  ASSERT_TRUE(py_truediv(P("x"), value_of("2")));
  ASSERT_TRUE(py_pow(x, value_of("2")));  // powers are not counted
  EXPECT_EQ(work_budget().steps - before, 2u);
}

TEST(SymbolicValues, Conversions) {
  // Each value with the expression it converts to, or the error text of its refusal: booleans,
  // integers, floats and fractions become exact numbers, a Poly gives its expression, and strings,
  // tuples and mpf values are refused.
  const struct {
    PyValue v;
    const char* outcome;
  } exprs[] = {
      {value_of("true"), "1"},
      {value_of("-7"), "-7"},
      {value_of("0.5"), "1/2"},
      {value_of(R"({"fraction": [-3, 4]})"), "-3/4"},
      {P("x**2 - 1"), "x**2 - 1"},
      {symbolic_poly(), "a*x + 1"},
      {py_new_str("x"), "Type: cannot use str as an expression"},
      {value_of(R"({"tuple": []})"), "Type: cannot use tuple as an expression"},
      {value_of(R"({"mpf": "1.5"})"), "Type: cannot use mpf as an expression"},
  };
  for (const auto& c : exprs) {
    Result<Expr> e = py_to_expr(c.v);
    // Shows the expression on success and the error text otherwise, so both kinds of case compare
    // against one column.
    EXPECT_EQ(e ? expr_to_string(*e) : error_text(e.error()), c.outcome) << py_repr(c.v);
  }

  // A Poly value in the asked generator is itself; other values are read in that generator.
  const std::optional<Poly> same = py_to_poly(P("t + 1", "t"), "t");
  ASSERT_TRUE(same);
  EXPECT_EQ(expr_to_string(poly_to_expr(*same)), "t + 1");
  // An expression that is polynomial in the generator converts with that generator recorded and
  // its rational coefficient kept.
  const std::optional<Poly> from_expr = py_to_poly(E("x**2/2"), "x");
  ASSERT_TRUE(from_expr);
  EXPECT_EQ(from_expr->generator, "x");
  EXPECT_EQ(expr_to_string(poly_to_expr(*from_expr)), "x**2/2");
  // py_to_poly gives nothing for a second symbol, a non-polynomial function, a string, or a Poly
  // whose coefficients are expressions.
  EXPECT_FALSE(py_to_poly(E("x*y"), "x"));
  EXPECT_FALSE(py_to_poly(E("sin(x)"), "x"));
  EXPECT_FALSE(py_to_poly(py_new_str("x"), "x"));
  EXPECT_FALSE(py_to_poly(symbolic_poly(), "x"));
}

TEST(SymbolicValues, TruthEqualityAndOutput) {
  // x - x simplifies to zero and so is false, while zoo is nonzero and true.
  EXPECT_FALSE(py_is_true(E("x - x")));
  EXPECT_TRUE(py_is_true(E("zoo")));
  EXPECT_FALSE(py_is_true(P("0")));
  EXPECT_FALSE(py_is_true(symbolic_poly()));
  // Equality compares simplified forms: nan equals itself, terms in either order are equal, 1/2
  // equals the float 0.5, but a Poly is not equal to the bare expression of the same text.
  EXPECT_TRUE(py_eq(E("nan"), E("nan")));
  EXPECT_TRUE(py_eq(E("x + 2*y"), E("2*y + x")));
  EXPECT_TRUE(py_eq(E("1/2"), value_of("0.5")));
  EXPECT_FALSE(py_eq(P("x"), E("x")));
  EXPECT_EQ(py_str(E("sqrt(8)*x")), "2*x*sqrt(2)");  // a symbol sorts before a power
  EXPECT_EQ(py_repr(P("2*x**2 + 1")), "Poly(2*x**2 + 1, x, domain='QQ')");
  // Both kinds are written to JSON as the string of their expression; the Poly's generator and
  // domain do not appear.
  EXPECT_EQ(json_write(py_to_json(E("x**2 + 1"))), R"("x**2 + 1")");
  EXPECT_EQ(json_write(py_to_json(P("x**2 + 1"))), R"("x**2 + 1")");
}

}  // namespace
}  // namespace zu::test
