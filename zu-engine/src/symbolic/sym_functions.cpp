// The symbolic functions by name, the reading of substitution pairs, and the layer's errors.
#include "symbolic/sym_functions.h"

#include <cmath>
#include <limits>

#include "runtime/messages.h"
#include "runtime/ops.h"
#include "symbolic/canonical.h"
#include "symbolic/poly.h"
#include "symbolic/sym_value.h"
#include "symbolic/symparse.h"

namespace zu {

namespace {

// Bounds of repeated differentiation. Derivatives of many expressions grow with the order (those
// of x**x several times per step), so diff refuses an order beyond kMaxDiffOrder and a derivative
// of more than kMaxDerivativeNodes nodes, unless the derivative has settled before (become zero
// or equal to its own derivative, as exp(x) does), when every further order is known.
constexpr std::uint64_t kMaxDiffOrder = 100;
constexpr std::size_t kMaxDerivativeNodes = 10000;

// Whether e has more than `budget` nodes, a shared subtree counted at each occurrence. The walk
// stops as soon as the budget is spent.
bool larger_than(const Expr& e, std::size_t& budget) {
  if (budget == 0) return true;
  --budget;
  switch (e.kind()) {
    case Expr::Kind::Add:
    case Expr::Kind::Mul:
      for (const Expr& item : e.args()) {
        if (larger_than(item, budget)) return true;
      }
      return false;
    case Expr::Kind::Pow: return larger_than(e.base(), budget) || larger_than(e.exponent(), budget);
    case Expr::Kind::Func: return larger_than(e.arg(), budget);
    default: return false;
  }
}

const SymbolLookup& no_symbols() {
  // A lookup that knows no symbol, so evaluation fails on any free symbol.
  static const SymbolLookup lookup = [](std::string_view) { return std::optional<double>(); };
  return lookup;
}

PyValue number_value(std::int64_t n) { return expr_to_py(Expr::integer(n)); }

// Int and Float are converted directly. Anything else is evaluated in double precision: a non-real
// result gives a complex nan, and any other failure gives a float nan.
ProcedureResult numeric_value(const PyValue& x) {
  if (x.is(Tag::Int) || x.is(Tag::Float)) return PyValue::from_float(ZU_TRY(py_to_float(x)));
  const Expr e = ZU_TRY(py_to_expr(x));
  const EvalF64 r = expr_eval_f64(e, no_symbols());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (r.ok()) return PyValue::from_float(r.value);
  if (r.failure == EvalFailure::NotReal) return PyValue::from_complex(nan, nan);
  return PyValue::from_float(nan);
}

// A string is parsed, and a parse failure becomes a ValueError carrying the parser's message. A
// Poly is returned as it is; any other value is converted to an expression.
ProcedureResult read_value(const PyValue& x) {
  if (x.is(Tag::Str)) {
    OrMessage<Expr> read = parse_expression(x.as_str());
    if (!read) return PyError::value(read.message());
    return expr_to_py(std::move(read).value());
  }
  if (x.is(Tag::Poly)) return x;
  return expr_to_py(ZU_TRY(py_to_expr(x)));
}

// The count after a variable: an Int or a Float truncated toward zero, negative and NaN giving 0.
std::optional<std::uint64_t> derivative_count(const PyValue& v) {
  if (!v.is(Tag::Int) && !v.is(Tag::Float)) return std::nullopt;
  const double d = v.is(Tag::Int) ? static_cast<double>(v.as_int()) : v.as_float();
  // !(d > 0) catches zero, negative values and NaN together.
  if (!(d > 0.0)) return 0;
  // Values from 2**64 upward saturate, because converting an out-of-range double to uint64 is
  // undefined.
  if (d >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(d);
}

// The arguments after the first are variables, each optionally followed by a count. diff(f, x, 2,
// y) differentiates twice in x, then once in y. args[0] exists because apply_sym_function calls
// sym_first_arg first.
ProcedureResult derivative(std::span<const PyValue> args) {
  Expr f = ZU_TRY(py_to_expr(args[0]));
  if (args.size() < 2) return sym_error_text(msg(Msg::SymDiffNeedsVariable));
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string name = ZU_TRY(expect_symbol_name(args[i]));
    std::uint64_t count = 1;
    // A count is consumed only when the next argument is an Int or Float; a following symbol
    // leaves count at 1 and is read as the next variable.
    if (i + 1 < args.size()) {
      if (std::optional<std::uint64_t> c = derivative_count(args[i + 1])) {
        count = *c;
        ++i;
      }
    }
    for (std::uint64_t k = 0; k < count; ++k) {
      // A zero derivative stays zero, so any further order is known.
      if (expr_is_zero(f)) break;
      Expr next = expr_diff(f, name);
      if (expr_eq(next, f)) break;  // exp(x) and the like: every further derivative is the same
      std::size_t budget = kMaxDerivativeNodes;
      // k counts completed steps, so orders up to kMaxDiffOrder pass. The size check applies to
      // each new derivative, with a fresh budget.
      if (k == kMaxDiffOrder || larger_than(next, budget)) {
        return PyError::unsupported(msg(Msg::SymDiffTooLarge));
      }
      f = std::move(next);
    }
  }
  return expr_to_py(std::move(f));
}

ProcedureResult polynomial(std::span<const PyValue> args) {
  if (args.size() < 2) return err_poly_without_generator();
  std::string g = ZU_TRY(expect_symbol_name(args[1]));
  // An existing Poly is rebuilt from its rational coefficients under the requested generator.
  if (args[0].is(Tag::Poly)) return poly_to_py(poly_from_coeffs(std::move(g), args[0].as_poly().coeffs));
  const Expr e = ZU_TRY(py_to_expr(args[0]));
  PolyRead read = expr_to_poly(e, g);
  if (read.ok()) return poly_to_py(std::move(*read.poly));
  // Only a non-rational coefficient leads on to the symbolic form; anything not polynomial is an
  // error.
  if (read.failure == PolyReadFailure::NotPolynomial) {
    return PyError::other(msg(Msg::SymPolynomialError));
  }
  std::vector<Expr> coeffs = expr_coeffs(e, g).value_or(std::vector<Expr>{});
  while (!coeffs.empty() && expr_is_zero(coeffs.back())) coeffs.pop_back();
  Poly p;
  p.generator = std::move(g);
  p.sym_coeffs = std::move(coeffs);
  return poly_to_py(std::move(p));
}

ProcedureResult sign_of(const PyValue& x) {
  std::optional<Expr> v = py_to_fraction(x);
  if (!v) return sym_error_text(msg(Msg::SymSignOfValue));
  // Numbers take their exact sign. Otherwise the value is evaluated numerically, so sign(pi - 3)
  // gives 1, while a free symbol makes evaluation fail and gives the unsupported error.
  if (v->is_number()) return number_value(v->number_value().sign());
  const EvalF64 r = expr_eval_f64(*v, no_symbols());
  if (!r.ok()) return err_sign_unsupported();
  return number_value(r.value > 0.0 ? 1 : r.value < 0.0 ? -1 : 0);
}

ProcedureResult product_of(const PyValue& x) {
  std::vector<PyValue> items = ZU_TRY(py_to_vec(x));
  // The product starts at 1 and uses py_mul, so an empty sequence gives 1 and the first failing
  // multiplication stops it.
  PyValue acc = number_value(1);
  for (const PyValue& item : items) acc = ZU_TRY(py_mul(acc, item));
  return acc;
}

}  // namespace

ProcedureResult apply_sym_function(std::string_view name, std::span<const PyValue> args) {
  // Names are checked before any argument is read, so an unknown name reports as unknown even when
  // called with no arguments.
  const bool known = name == "N" || name == "S" || name == "sqrt" || name == "diff" ||
                     name == "Poly" || name == "sign" || name == "prod" || func_by_name(name);
  if (!known) return PyError::unsupported(msg(Msg::SymUnknownFunction, name));
  // Every known function needs at least one argument. diff and Poly then read the whole list.
  const PyValue x = ZU_TRY(sym_first_arg(args, name));
  if (name == "N") return numeric_value(x);
  if (name == "S") return read_value(x);
  if (name == "diff") return derivative(args);
  if (name == "Poly") return polynomial(args);
  if (name == "sign") return sign_of(x);
  if (name == "prod") return product_of(x);
  // The remaining names, sqrt and the named functions, use only the first argument; any others are
  // ignored.
  Expr arg = ZU_TRY(py_to_expr(x));
  if (name == "sqrt") return expr_to_py(expr_sqrt(std::move(arg)));
  return expr_to_py(expr_func(*func_by_name(name), std::move(arg)));
}

ProcedureResult sym_first_arg(std::span<const PyValue> args, std::string_view function) {
  if (args.empty()) return PyError::type(msg(Msg::SymMissingArgument, function));
  return args[0];
}

// Pairs keep their order, so for a repeated name the first pair wins in expr_subs. The first bad
// key or value ends the reading with its error.
Result<SubsList> subs_pairs(std::span<const std::pair<PyValue, PyValue>> pairs) {
  SubsList out;
  for (const auto& [key, value] : pairs) {
    std::string name = ZU_TRY(expect_symbol_name(key));
    Expr replacement = ZU_TRY(py_to_expr(value));
    out.push_back(SubsEntry{std::move(name), std::move(replacement)});
  }
  return out;
}

// A name comes from a string or a Symbol expression; any other value is a TypeError.
Result<std::string> expect_symbol_name(const PyValue& v) {
  if (v.is(Tag::Str)) return std::string(v.as_str());
  if (v.is(Tag::Expr) && v.as_expr().is_symbol()) return v.as_expr().name();
  return PyError::type(msg(Msg::SymVariableExpected));
}

PyError sym_error_text(std::string_view text) { return PyError::type(std::string(text)); }
PyError err_eval_needs_point() { return PyError::type(msg(Msg::SymEvalNeedsPoint)); }
PyError err_sign_unsupported() { return PyError::unsupported(msg(Msg::SymSignUnsupported)); }
PyError err_poly_without_generator() {
  return PyError::unsupported(msg(Msg::SymPolyWithoutGenerator));
}

}  // namespace zu
