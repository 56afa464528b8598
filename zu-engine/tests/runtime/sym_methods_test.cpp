// The methods of expressions and polynomials, and the refusal of methods on numbers.
#include <gtest/gtest.h>

#include "../symbolic/expr_text.h"
#include "outcome.h"
#include "runtime/methods.h"
#include "symbolic/sym_value.h"
#include "tables.h"

namespace zu::test {
namespace {

// E parses the text with ex and wraps the resulting Expr as a runtime value, so a row's receiver
// and arguments can be written as source text.
PyValue E(const char* text) { return expr_to_py(ex(text)); }
// P converts the parsed text to a polynomial in the generator x and wraps it; every text given to
// it below is polynomial in x.
PyValue P(const char* text) { return poly_to_py(*expr_to_poly(ex(text), "x").poly); }
PyValue I(std::int64_t n) { return PyValue::from_int(n); }

// An error result prints as its outcome text, such as "Type: a number is required". A success
// prints as the type name from sym_type_name, a space and the repr, such as "Expr 3". One expected
// string therefore checks both the kind of the result and its text.
std::string typed(const ProcedureResult& r) {
  if (!r) return outcome_text(r);
  return std::string(sym_type_name(r->tag())) + " " + py_repr(*r);
}

// Each row calls one method through dispatch_method. Both expressions and polynomials are covered,
// and so are plain numbers, whose methods are all refused as Unsupported.
TEST(SymbolicMethods, ExpressionsAndPolynomials) {
  // The coefficient at index i multiplies x**i: {1, a} prints as a*x + 1 with degree 1.
  // Coefficients that are not rational make monic and eval refuse, while degree and as_expr still
  // work.
  const PyValue irrational = poly_to_py(Poly{{}, "x", std::vector<Expr>{ex("1"), ex("a")}});
  // The mapping swaps x and y, and x - y becomes y - x. Replacing x by y first and then y by x
  // would give 0, so the pairs are applied together.
  const PyValue subs_dict = py_new_dict({{E("x"), E("y")}, {E("y"), E("x")}});
  // self is the receiver and name the method. args are passed in order, and result is the typed
  // text expected back.
  const struct {
    PyValue self;
    const char* name;
    std::vector<PyValue> args;
    const char* result;
  } cases[] = {
      {E("x + y"), "has", {E("x")}, "bool True"},
      {E("x + y"), "has", {E("x + y")}, "bool True"},
      {E("x + y"), "has", {I(2), E("z"), E("y")}, "bool True"},
      {E("x + y"), "has", {I(2)}, "bool False"},
      {E("x + y"), "has", {}, "bool False"},
      {E("sin(x + y)**2"), "has", {E("x + y")}, "bool True"},
      {E("x**3"), "has", {E("3")}, "bool True"},
      {E("2*x"), "has", {E("3")}, "bool False"},
      {E("x + 1"), "subs", {E("x"), I(2)}, "Expr 3"},
      {E("x + 1"), "subs", {py_new_dict({{E("x"), I(2)}})}, "Expr 3"},
      {E("x - y"), "subs", {subs_dict}, "Expr y - x"},
      {E("x + 1"), "subs", {py_new_str("x"), value_of("0.5")}, "Expr 3/2"},
      {E("x + 1"), "subs", {E("x")}, "Type: subs() arguments"},
      {E("x + 1"), "subs", {}, "Type: .subs() missing an argument"},
      {E("x + 1"), "subs", {I(3), I(2)}, "Type: a variable is expected"},
      {E("x + 1"), "subs", {subs_dict, I(2)}, "Type: a variable is expected"},
      {E("x + 1"), "subs", {E("x"), py_new_str("a")}, "Type: cannot use str as an expression"},
      {E("x**3"), "diff", {E("x")}, "Expr 3*x**2"},
      {E("x**3*y"), "diff", {E("x"), I(2), py_new_str("y")}, "Expr 6*x"},
      {E("x**3"), "diff", {}, "Type: diff() needs a variable"},
      {E("pi"), "evalf", {}, "float 3.141592653589793"},
      {E("(x + 1)**2"), "expand", {}, "Expr x**2 + 2*x + 1"},
      {E("(x + 1)**2"), "as_expr", {}, "Expr (x + 1)**2"},
      {E("x"), "simplify", {}, "Unsupported: expression method .simplify"},
      {P("x**2 + 1"), "eval", {I(2)}, "Expr 5"},
      {P("x**2 + 1"), "eval", {value_of("2.0")}, "float 5.0"},
      {P("x**2 + 1"), "eval", {value_of(R"({"fraction": [1, 2]})")}, "Expr 5/4"},
      {P("x**2 + 1"), "eval", {E("1/3")}, "Expr 10/9"},
      {P("x**2 + 1"), "eval", {E("x")}, "Type: Cannot convert expression to float"},
      {P("x**2 + 1"), "eval", {py_new_str("a")}, "Type: a number is required"},
      {P("x**2 + 1"), "eval", {}, "Type: eval() needs a point"},
      {P("0"), "eval", {value_of("2.0")}, "float 0.0"},
      {P("x**2 + 1"), "degree", {}, "int 2"},
      {P("0"), "degree", {}, "float -inf"},
      {P("x**3 + x"), "diff", {}, "Poly Poly(3*x**2 + 1, x, domain='QQ')"},
      {P("2*x**2 + 4"), "monic", {}, "Poly Poly(x**2 + 2, x, domain='QQ')"},
      {P("x**2 + 1"), "as_expr", {}, "Expr x**2 + 1"},
      {P("x"), "roots", {}, "Unsupported: polynomial method .roots"},
      {irrational, "degree", {}, "int 1"},
      {irrational, "as_expr", {}, "Expr a*x + 1"},
      {irrational, "monic", {}, "Unsupported: method .monic of a polynomial with irrational coefficients"},
      {irrational, "eval", {I(1)}, "Unsupported: method .eval of a polynomial with irrational coefficients"},
      {I(3), "conjugate", {}, "Unsupported: method .conjugate"},
      {value_of("1.5"), "is_integer", {}, "Unsupported: method .is_integer"},
      {value_of(R"({"fraction": [1, 2]})"), "as_integer_ratio", {}, "Unsupported: method .as_integer_ratio"},
  };
  // A failing row is identified by the receiver's repr and the method name streamed after the
  // check.
  for (const auto& c : cases) {
    EXPECT_EQ(typed(dispatch_method(c.self, c.name, c.args)), c.result)
        << py_repr(c.self) << "." << c.name;
  }
}

}  // namespace
}  // namespace zu::test
