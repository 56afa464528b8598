// The symbolic functions by name and the numeric evaluation of expressions.
#include <gtest/gtest.h>

#include <cmath>

#include "../runtime/outcome.h"
#include "../runtime/tables.h"
#include "expr_text.h"
#include "runtime/convert.h"
#include "symbolic/sym_functions.h"
#include "symbolic/sym_value.h"

namespace zu::test {
namespace {

PyValue E(const char* text) { return expr_to_py(ex(text)); }
PyValue S(const char* text) { return py_new_str(text); }
PyValue I(std::int64_t n) { return PyValue::from_int(n); }
PyValue F(double d) { return PyValue::from_float(d); }

// The kind and the repr of a result ("Expr 2*x", "float 1.5"), or its error.
std::string typed(const ProcedureResult& r) {
  // A failed call prints its outcome text, such as "Type: ..."; a success prints its type name and
  // its repr.
  if (!r) return outcome_text(r);
  return std::string(sym_type_name(r->tag())) + " " + py_repr(*r);
}

TEST(SymbolicFunctions, ByName) {
  // A Poly value read from x**2 + 1 in x, used by the S and Poly rows; Poly with a str generator
  // "y" renames x to y.
  const PyValue poly = poly_to_py(*expr_to_poly(ex("x**2 + 1"), "x").poly);
  const struct {
    const char* name;
    std::vector<PyValue> args;
    // N gives a float nan for a free symbol or zoo, and a complex nan for log(-1). diff truncates
    // a float order (2.9 acts as 2) and returns the expression unchanged for orders 0 and -1. A
    // variable after an order differentiates once more: x**2*y by x twice, then by y, gives 2. For
    // sin(x), order 100 returns sin(x) while 101 is refused. Unknown names, matched by exact case,
    // give "Unsupported: sympy." plus the name.
    const char* result;
  } cases[] = {
      {"N", {E("sqrt(2)")}, "float 1.4142135623730951"},
      {"N", {E("1/3")}, "float 0.3333333333333333"},
      {"N", {E("x + 1")}, "float nan"},
      {"N", {E("zoo")}, "float nan"},
      {"N", {expr_to_py(Expr::raw_func(FuncId::Log, Expr::integer(-1)))}, "complex (nan+nanj)"},
      {"N", {I(3)}, "float 3.0"},
      {"N", {S("x")}, "Type: cannot use str as an expression"},
      {"N", {}, "Type: sympy.N() missing an argument"},
      {"S", {S("2x + 1")}, "Expr 2*x + 1"},
      {"S", {S("1/0")}, "Value: division by zero in the expression"},
      {"S", {poly}, "Poly Poly(x**2 + 1, x, domain='QQ')"},
      {"S", {F(0.5)}, "Expr 1/2"},
      {"S", {value_of("[1]")}, "Type: cannot use list as an expression"},
      {"sin", {I(0)}, "Expr 0"},
      {"cos", {E("x")}, "Expr cos(x)"},
      {"Abs", {I(-3)}, "Expr 3"},
      {"log", {I(8), I(2)}, "Expr log(8)"},
      {"sqrt", {I(8)}, "Expr 2*sqrt(2)"},
      {"exp", {S("x")}, "Type: cannot use str as an expression"},
      {"diff", {E("x**3"), E("x"), I(2)}, "Expr 6*x"},
      {"diff", {E("x**3"), S("x"), F(2.9)}, "Expr 6*x"},
      {"diff", {E("x**3"), E("x"), I(0)}, "Expr x**3"},
      {"diff", {E("x**3"), E("x"), I(-1)}, "Expr x**3"},
      {"diff", {E("x**2*y"), E("x"), E("y")}, "Expr 2*x"},
      {"diff", {E("x**2*y"), E("x"), I(2), E("y")}, "Expr 2"},
      {"diff", {E("x**2"), E("x"), PyValue::from_bool(true)}, "Type: a variable is expected"},
      {"diff", {E("x**2"), I(2)}, "Type: a variable is expected"},
      {"diff", {E("x**2")}, "Type: diff() needs a variable"},
      {"diff", {}, "Type: sympy.diff() missing an argument"},
      // Huge orders: exact when the derivative settles, refused when it does not.
      {"diff", {E("x**3"), E("x"), I(1000000000000)}, "Expr 0"},
      {"diff", {E("exp(x)"), E("x"), I(1000000000000)}, "Expr exp(x)"},
      {"diff", {E("sin(x)"), E("x"), I(100)}, "Expr sin(x)"},
      {"diff", {E("sin(x)"), E("x"), I(101)}, "Unsupported: diff() of too high an order"},
      {"diff", {E("x**x"), E("x"), I(30)}, "Unsupported: diff() of too high an order"},
      {"Poly", {E("x**2 + 1"), S("x")}, "Poly Poly(x**2 + 1, x, domain='QQ')"},
      {"Poly", {E("x**2 + 1"), E("x")}, "Poly Poly(x**2 + 1, x, domain='QQ')"},
      {"Poly", {poly, S("y")}, "Poly Poly(y**2 + 1, y, domain='QQ')"},
      {"Poly", {E("sin(x)"), E("x")}, "Other: PolynomialError"},
      {"Poly", {E("a*x + 1"), E("x")}, "Poly Poly(a*x + 1, x, domain='QQ')"},
      {"Poly", {E("x")}, "Unsupported: Poly without a generator"},
      {"Poly", {E("x"), I(1)}, "Type: a variable is expected"},
      {"sign", {E("x - x")}, "Expr 0"},
      {"sign", {E("pi")}, "Expr 1"},
      {"sign", {E("1 - pi")}, "Expr -1"},
      {"sign", {F(-2.5)}, "Expr -1"},
      {"sign", {E("x")}, "Unsupported: sign"},
      {"sign", {S("a")}, "Type: sign() of this value"},
      {"prod", {value_of("[]")}, "Expr 1"},
      {"prod", {value_of("[2, 3]")}, "Expr 6"},
      {"prod", {value_of("[2, 0.5]")}, "Expr 1"},
      {"prod", {I(5)}, "Type: object is not iterable"},
      {"prod", {value_of("[2, \"a\"]")}, "Type: unsupported operand for *"},
      {"integrate", {E("x")}, "Unsupported: sympy.integrate"},
      {"ABS", {}, "Unsupported: sympy.ABS"},
  };
  // Each case is called by name, and the streamed name identifies a failing row.
  for (const auto& c : cases) {
    EXPECT_EQ(typed(apply_sym_function(c.name, c.args)), c.result) << c.name;
  }
}

TEST(SymbolicFunctions, SubstitutionPairs) {
  // A name may be a str or a symbol expression. The pairs keep their order, so the second entry is
  // y.
  const std::pair<PyValue, PyValue> good[] = {{S("x"), I(2)}, {E("y"), E("x")}};
  Result<SubsList> r = subs_pairs(good);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[1].name, "y");
  // A compound expression such as 2*y is refused as a name, and a str is refused as a value.
  const std::pair<PyValue, PyValue> bad_name[] = {{S("x"), I(2)}, {E("2*y"), I(1)}};
  EXPECT_EQ(error_text(subs_pairs(bad_name).error()), "Type: a variable is expected");
  const std::pair<PyValue, PyValue> bad_value[] = {{S("x"), S("y")}};
  EXPECT_EQ(error_text(subs_pairs(bad_value).error()), "Type: cannot use str as an expression");
}

// The value at the given symbol values, or the failure's name.
std::string evaluated(const Expr& e, std::optional<double> x = std::nullopt,
                      std::optional<double> y = std::nullopt) {
  // The lookup knows only x and y, and only when a value is given. Any other name, or an unset
  // one, gets nullopt, which evaluation reports as Undefined, as "x*y + 1" with no y shows.
  const EvalF64 r = expr_eval_f64(e, [&](std::string_view n) {
    return n == "x" ? x : n == "y" ? y : std::nullopt;
  });
  if (r.ok()) return float_repr(r.value);
  // Each failure kind maps to its name; the trailing "?" covers a value outside the three.
  switch (*r.failure) {
    case EvalFailure::Pole: return "Pole";
    case EvalFailure::Undefined: return "Undefined";
    case EvalFailure::NotReal: return "NotReal";
  }
  return "?";
}

// Poles (x**-2, csc and cot at 0) are kept apart from NotReal and from Undefined. NotReal covers
// square and cube roots of a negative, asin outside [-1, 1] and log of a negative. log(0) gives
// -inf and exp(1000) gives inf rather than a failure, and a nan input passes through as nan.
TEST(SymbolicFunctions, NumericEvaluation) {
  const double nan = std::nan("");
  const Expr x = Expr::symbol("x");
  const struct {
    Expr e;
    std::optional<double> x, y;
    const char* result;
  } cases[] = {
      {ex("(-8)**(1/3)"), {}, {}, "NotReal"},
      {ex("x**-2"), 0.0, {}, "Pole"},
      {ex("x**3"), -2.0, {}, "-8.0"},
      {Expr::raw_pow(Expr::integer(-2), Expr::integer(3)), {}, {}, "-8.0"},
      {ex("x**(1/2)"), -1.0, {}, "NotReal"},
      {ex("x**(1/2)"), 2.0, {}, "1.4142135623730951"},
      {ex("x**(1/3)"), -8.0, {}, "NotReal"},
      {ex("x**y"), 0.0, -1.0, "Pole"},
      {ex("x**y"), -2.0, 2.0, "4.0"},
      {ex("x**y"), -2.0, nan, "nan"},
      {Expr::raw_pow(x, Expr::integer(1LL << 40)), 1.0, {}, "1.0"},  // clamped to 2**31 - 1
      {Expr::raw_pow(x, Expr::integer(1LL << 40)), 2.0, {}, "inf"},
      {Expr::raw_pow(x, Expr::integer(-(1LL << 40))), 2.0, {}, "0.0"},
      {ex("csc(x)"), 0.0, {}, "Pole"},
      {ex("cot(x)"), 0.0, {}, "Pole"},
      {ex("sec(x)"), 0.0, {}, "1.0"},
      {ex("asin(x)"), 2.0, {}, "NotReal"},
      {ex("acos(x)"), nan, {}, "nan"},
      {ex("log(x)"), 0.0, {}, "-inf"},
      {ex("log(x)"), -1.0, {}, "NotReal"},
      {ex("exp(x)"), 1000.0, {}, "inf"},
      {ex("Abs(x) + 1"), -2.5, {}, "3.5"},
      {ex("x*y + 1"), 2.0, {}, "Undefined"},
      {ex("zoo"), {}, {}, "Undefined"},
      {ex("nan"), {}, {}, "Undefined"},
      {ex("pi + E"), {}, {}, "5.859874482048838"},
      {ex("sin(x)**2 + cos(x)**2"), 0.5, {}, "1.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.e, c.x, c.y), c.result) << expr_to_string(c.e);
}

// The runtime's float conversion of an expression refuses every value that is not finite.
TEST(SymbolicFunctions, FloatConversionOfExpressions) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"sqrt(2)", "1.4142135623730951"},
      {"exp(2)", "7.38905609893065"},
      {"atan(2) + pi", "4.2487413713838835"},
      {"exp(1000)", "Type: Cannot convert expression to float"},
      {"log(-1)", "Type: Cannot convert expression to float"},
      {"x + 1", "Type: Cannot convert expression to float"},
  };
  for (const auto& c : cases) {
    // py_to_float rejects a value that is not finite (exp(1000)), not real (log(-1)) or not
    // numeric (x + 1), all with the same Type error.
    Result<double> r = py_to_float(E(c.text));
    EXPECT_EQ(r ? float_repr(*r) : error_text(r.error()), c.result) << c.text;
  }
  // The two failure codes: no finite value, and a domain error.
  const SymbolLookup none = [](std::string_view) { return std::optional<double>(); };
  // expr_eval_float tells the failures apart: log(-1) is a Domain failure, while log(0) and
  // 2**(2**40) are NotFinite.
  EXPECT_EQ(expr_eval_float(Expr::raw_func(FuncId::Log, Expr::integer(-1)), none).code, ExprFloat::Domain);
  EXPECT_EQ(expr_eval_float(Expr::raw_func(FuncId::Log, Expr::integer(0)), none).code, ExprFloat::NotFinite);
  EXPECT_EQ(expr_eval_float(Expr::raw_pow(Expr::integer(2), Expr::integer(1LL << 40)), none).code,
            ExprFloat::NotFinite);
  // An integer power is returned as it is, even when it overflows; as the exponent of a negative
  // base it is no whole number.
  const Expr huge = Expr::raw_pow(Expr::integer(10), Expr::integer(400));
  const ExprFloat big = expr_eval_float(huge, none);
  EXPECT_TRUE(big.ok && std::isinf(big.value));
  // The exponent here is the same 10**400 node, under a base of -2.
  EXPECT_EQ(expr_eval_float(Expr::raw_pow(Expr::integer(-2), huge), none).code, ExprFloat::Domain);
}

}  // namespace
}  // namespace zu::test
