// The methods of expressions (Expr) and polynomials (Poly): argument checks here, the work in the
// symbolic layer.
#include <limits>
#include <utility>
#include <vector>

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "runtime/method_table.h"
#include "symbolic/poly.h"
#include "symbolic/rewrite.h"
#include "symbolic/sym_functions.h"
#include "symbolic/sym_value.h"

namespace zu {

namespace {

// Whether t occurs in e: e itself, or inside a power's base or exponent, a function's argument,
// a term of a sum or a factor of a product.
bool occurs_in(const Expr& e, const Expr& t) {
  // The whole of e is compared before its parts, so a t equal to an entire sum or product is found
  // here; inside a sum or product only whole terms or factors are compared, one at a time.
  if (expr_eq(e, t)) return true;
  switch (e.kind()) {
    case Expr::Kind::Pow: return occurs_in(e.base(), t) || occurs_in(e.exponent(), t);
    case Expr::Kind::Func: return occurs_in(e.arg(), t);
    case Expr::Kind::Add:
    case Expr::Kind::Mul:
      for (const Expr& item : e.args()) {
        if (occurs_in(item, t)) return true;
      }
      return false;
    // Every other kind has no parts that are searched, so the equality test above is its only
    // chance of a match.
    default: return false;
  }
}

// True as soon as one argument is an Expr occurring in self; arguments of other kinds are passed
// over, so no arguments, or only non-Expr ones, give False.
ProcedureResult expr_has(const PyValue& self, std::span<const PyValue> args) {
  for (const PyValue& a : args) {
    if (a.is(Tag::Expr) && occurs_in(self.as_expr(), a.as_expr())) return PyValue::from_bool(true);
  }
  return PyValue::from_bool(false);
}

ProcedureResult expr_subs_method(const PyValue& self, std::span<const PyValue> args) {
  // No argument is a Type error; one argument must be a Dict of old-to-new replacements; with two
  // or more, the first two form a single pair and any further ones are ignored.
  if (args.empty()) return PyError::type(msg(Msg::SymMethodMissingArgument, "subs"));
  SubsList subs;
  if (args.size() == 1) {
    if (!args[0].is(Tag::Dict)) return sym_error_text(msg(Msg::SymSubsArguments));
    std::vector<std::pair<PyValue, PyValue>> pairs;
    {
      auto entries = args[0].as_dict().read();
      for (const DictEntry& e : entries) pairs.emplace_back(e.key, e.value);
    }
    subs = ZU_TRY(subs_pairs(pairs));
  } else {
    const std::pair<PyValue, PyValue> pair{args[0], args[1]};
    subs = ZU_TRY(subs_pairs(std::span(&pair, 1)));
  }
  return expr_to_py(expr_subs(self.as_expr(), subs));
}

ProcedureResult expr_diff_method(const PyValue& self, std::span<const PyValue> args) {
  // self goes first, ahead of the method's own arguments, so diff gets the expression and then its
  // arguments unchanged.
  std::vector<PyValue> all{self};
  all.insert(all.end(), args.begin(), args.end());
  return apply_sym_function("diff", all);
}

// Rows are looked up by method name; as_expr, evalf and expand ignore their arguments, and evalf
// passes self alone to "N".
constexpr MethodRow kExprMethods[] = {
    {"as_expr", [](const PyValue& self, std::span<const PyValue>) -> ProcedureResult { return self; }},
    {"has", expr_has},
    {"subs", expr_subs_method},
    {"diff", expr_diff_method},
    {"evalf",
     [](const PyValue& self, std::span<const PyValue>) { return apply_sym_function("N", {&self, 1}); }},
    {"expand",
     [](const PyValue& self, std::span<const PyValue>) -> ProcedureResult {
       return expr_to_py(expr_expand(self.as_expr()));
     }},
};

// The value at x: exact at a rational point, a Float anywhere else.
ProcedureResult poly_eval(const PyValue& self, std::span<const PyValue> args) {
  if (args.empty()) return err_eval_needs_point();
  const Poly& p = self.as_poly();
  // A Float point always takes the floating path; any other point that converts to an exact number
  // is evaluated exactly by poly_horner, and the rest fall through to py_to_float, whose error is
  // returned as is.
  if (!args[0].is(Tag::Float)) {
    std::optional<Expr> q = py_to_fraction(args[0]);
    if (q && q->is_number()) return expr_to_py(Expr::number(poly_horner(p.coeffs, q->number_value())));
  }
  const double x = ZU_TRY(py_to_float(args[0]));
  double acc = 0.0;
  // Horner's rule from the last coefficient down, so coeffs[k] weighs x to the k: coeffs {1, 2, 3}
  // at x = 2 give 3, then 3·2+2 = 8, then 8·2+1 = 17. A coefficient with no double value turns the
  // result into NaN.
  for (std::size_t k = p.coeffs.size(); k-- > 0;) {
    const std::optional<double> c = p.coeffs[k].to_double();
    acc = acc * x + (c ? *c : std::numeric_limits<double>::quiet_NaN());
  }
  return PyValue::from_float(acc);
}

ProcedureResult poly_degree(const PyValue& self, std::span<const PyValue>) {
  const Poly& p = self.as_poly();
  // sym_coeffs, when present, decides the count instead of coeffs. Three coefficients give degree
  // 2; none give the Float minus infinity rather than an Int.
  const std::size_t n = p.sym_coeffs ? p.sym_coeffs->size() : p.coeffs.size();
  if (n == 0) return PyValue::from_float(-std::numeric_limits<double>::infinity());
  return PyValue::from_int(static_cast<std::int64_t>(n - 1));
}

// Each Poly method ignores its arguments except eval, which reads only the first.
constexpr MethodRow kPolyMethods[] = {
    {"diff",
     [](const PyValue& self, std::span<const PyValue>) -> ProcedureResult {
       return poly_to_py(poly_diff(self.as_poly()));
     }},
    {"eval", poly_eval},
    {"monic",
     [](const PyValue& self, std::span<const PyValue>) -> ProcedureResult {
       return poly_to_py(poly_monic(self.as_poly()));
     }},
    {"degree", poly_degree},
    {"as_expr",
     [](const PyValue& self, std::span<const PyValue>) -> ProcedureResult {
       return expr_to_py(poly_to_expr(self.as_poly()));
     }},
};

}  // namespace

std::span<const MethodRow> expr_methods() { return kExprMethods; }
std::span<const MethodRow> poly_methods() { return kPolyMethods; }

}  // namespace zu
