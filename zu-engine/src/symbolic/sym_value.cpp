// Conversions between runtime values and symbolic values, and the symbolic operator hooks.
#include "symbolic/sym_value.h"

#include "runtime/convert.h"
#include "runtime/messages.h"
#include "symbolic/canonical.h"

namespace zu {

// Int and BigInt both report "int". NoValue leaves the switch, and like any tag the switch does
// not return for, it reports "NoneType".
std::string_view sym_type_name(Tag tag) {
  switch (tag) {
    case Tag::None: return "NoneType";
    case Tag::Bool: return "bool";
    case Tag::Int:
    case Tag::BigInt: return "int";
    case Tag::Float: return "float";
    case Tag::Complex: return "complex";
    case Tag::Fraction: return "Fraction";
    case Tag::Str: return "str";
    case Tag::List: return "list";
    case Tag::Tuple: return "tuple";
    case Tag::Dict: return "dict";
    case Tag::Set: return "set";
    case Tag::Function: return "function";
    case Tag::Regex: return "re.Pattern";
    case Tag::Match: return "re.Match";
    case Tag::Expr: return "Expr";
    case Tag::Poly: return "Poly";
    case Tag::Mpf: return "mpf";
    case Tag::NoValue: break;
  }
  return "NoneType";
}

// A Poly is turned into its expression before py_to_fraction is tried. Any value py_to_fraction
// turns down becomes a Type error that names its kind; for example, a list is reported as "list".
Result<Expr> py_to_expr(const PyValue& v) {
  if (v.is(Tag::Poly)) return poly_to_expr(v.as_poly());
  if (std::optional<Expr> e = py_to_fraction(v)) return std::move(*e);
  return PyError::type(msg(Msg::SymNotExpression, sym_type_name(v.tag())));
}

// py_to_poly returns a Poly unchanged only when it is in the same generator and has no symbolic
// coefficients. Everything else goes through py_to_expr and expr_to_poly. A conversion error
// collapses to none instead of being passed on, so the caller can fall back to expression
// arithmetic.
std::optional<Poly> py_to_poly(const PyValue& v, std::string_view generator) {
  if (v.is(Tag::Poly)) {
    const Poly& p = v.as_poly();
    if (!p.sym_coeffs && p.generator == generator) return p;
  }
  Result<Expr> e = py_to_expr(v);
  if (!e) return std::nullopt;
  PolyRead r = expr_to_poly(*e, generator);
  // The answer is only the poly field of the PolyRead, and it is empty when the expression is not
  // a polynomial in the generator.
  return std::move(r.poly);
}

PyValue expr_to_py(Expr e) { return PyValue::from_expr(std::move(e)); }
PyValue poly_to_py(Poly p) { return PyValue::from_poly(std::move(p)); }

namespace {

// Any operator other than the five listed is a Type error that quotes the operator.
ProcedureResult combine(Expr a, Expr b, std::string_view op) {
  if (op == "+") return expr_to_py(expr_add(std::move(a), std::move(b)));
  if (op == "-") return expr_to_py(expr_sub(std::move(a), std::move(b)));
  if (op == "*") return expr_to_py(expr_mul(std::move(a), std::move(b)));
  if (op == "/") {
    // An exact zero divisor gives complex infinity before expr_div sees it, so x/0 yields zoo
    // rather than an error.
    if (expr_is_zero(b)) return expr_to_py(Expr::zoo());
    return expr_to_py(expr_div(std::move(a), std::move(b)));
  }
  if (op == "**") return expr_to_py(expr_pow(std::move(a), std::move(b)));
  return PyError::type(msg(Msg::UnsupportedOperandFor, op));
}

// The polynomial answers of a Poly operand; none when the operation goes on as expressions.
std::optional<Poly> polynomial_result(const PyValue& a, const PyValue& b, std::string_view op) {
  // The caller guarantees that at least one operand is a Poly. When both are, a's generator wins,
  // and b only joins as a polynomial through its expression.
  const std::string& g = (a.is(Tag::Poly) ? a : b).as_poly().generator;
  if (op == "+" || op == "-" || op == "*") {
    std::optional<Poly> x = py_to_poly(a, g);
    if (!x) return std::nullopt;
    std::optional<Poly> y = py_to_poly(b, g);
    if (!y) return std::nullopt;
    if (op == "+") return poly_add(*x, y->coeffs);
    // Subtraction is done as addition of the negated second polynomial.
    if (op == "-") return poly_add(*x, poly_neg(*y).coeffs);
    return poly_mul(*x, y->coeffs);
  }
  // Only a Poly base with rational coefficients is raised as a polynomial, and only to an exact
  // integer from 0 to kMaxPolyExponent. For example, p**3 becomes poly_pow(p, 3), while p**-1 or
  // p**x returns none and goes on as an expression. The upper bound keeps the numerator within
  // to_i64.
  if (op == "**" && a.is(Tag::Poly) && !a.as_poly().sym_coeffs) {
    std::optional<Expr> e = py_to_fraction(b);
    if (!e || !e->is_number() || !e->number_value().is_integer()) return std::nullopt;
    const Rational& n = e->number_value();
    if (n.sign() < 0 || n > Rational(std::int64_t{kMaxPolyExponent})) return std::nullopt;
    return poly_pow(a.as_poly(), static_cast<std::uint32_t>(*n.num().to_i64()));
  }
  return std::nullopt;
}

}  // namespace

HookAnswer sym_value_binop(const PyValue& a, const PyValue& b, std::string_view op) {
  const bool poly = a.is(Tag::Poly) || b.is(Tag::Poly);
  // Returning empty declines the operation, so operands that are neither Expr nor Poly stay with
  // the other operator hooks.
  if (!poly && !a.is(Tag::Expr) && !b.is(Tag::Expr)) return std::nullopt;

  if (poly) {
    if (std::optional<Poly> p = polynomial_result(a, b, op)) return ProcedureResult(poly_to_py(std::move(*p)));
    // When the polynomial route gives none, both sides are read as expressions. An operand that
    // cannot be one, such as a str, ends the operation with its Type error.
    Result<Expr> x = py_to_expr(a);
    if (!x) return ProcedureResult(std::move(x).error());
    Result<Expr> y = py_to_expr(b);
    if (!y) return ProcedureResult(std::move(y).error());
    return combine(std::move(*x), std::move(*y), op);
  }

  // In this branch neither operand is a Poly, so py_to_fraction alone decides. For example, an
  // Expr plus a str fails here as an unsupported operand.
  std::optional<Expr> x = py_to_fraction(a);
  std::optional<Expr> y = py_to_fraction(b);
  if (!x || !y) return ProcedureResult(PyError::type(msg(Msg::UnsupportedOperandFor, op)));
  return combine(std::move(*x), std::move(*y), op);
}

HookAnswer sym_value_neg(const PyValue& a) {
  if (a.is(Tag::Expr)) return ProcedureResult(expr_to_py(expr_neg(a.as_expr())));
  if (!a.is(Tag::Poly)) return std::nullopt;
  const Poly& p = a.as_poly();
  if (!p.sym_coeffs) return ProcedureResult(poly_to_py(poly_neg(p)));
  // Negating the symbolic coefficients keeps the polynomial they describe.
  std::vector<Expr> negated;
  negated.reserve(p.sym_coeffs->size());
  for (const Expr& c : *p.sym_coeffs) negated.push_back(expr_neg(c));
  // The result has empty rational coefficients and carries the negated list as its symbolic
  // coefficients.
  return ProcedureResult(poly_to_py(Poly{{}, p.generator, std::move(negated)}));
}

}  // namespace zu
