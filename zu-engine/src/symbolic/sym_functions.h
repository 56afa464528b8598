// The function layer of the symbolic algebra: sympy-style functions called by name on runtime
// values (N, S, the named functions, sqrt, diff, Poly, sign, prod), the reading of substitution
// pairs, the numeric evaluation of an expression with typed failures, and the layer's errors.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "runtime/convert.h"
#include "runtime/value.h"
#include "symbolic/expr.h"
#include "symbolic/rewrite.h"

namespace zu {

// name(*args). Arguments beyond those a function reads are ignored. Errors: Unsupported
// "sympy.{}" for an unknown name, Type "sympy.{}() missing an argument" without a first argument,
// and the errors of each function and of the conversions it calls.
ProcedureResult apply_sym_function(std::string_view name, std::span<const PyValue> args);

// Why an expression has no real value: a zero base to a negative power or csc/cot where the sine
// is 0 (Pole); a symbol without a value, complex infinity or nan (Undefined); an even root, a
// logarithm or another fractional power of a negative number, asin or acos beyond 1 (NotReal).
enum class EvalFailure { Pole, Undefined, NotReal };

struct EvalF64 {
  double value = 0.0;
  std::optional<EvalFailure> failure;  // set when there is no value
  bool ok() const { return !failure; }
};


// The numeric value of e, symbols read through `lookup`. Infinities and NaNs met on the way are
// values, not failures (log(0) is -inf, a power beyond the double range is inf).
EvalF64 expr_eval_f64(const Expr& e, const SymbolLookup& lookup);

// A copy of args[0]; Type "sympy.{}() missing an argument" with `function` without arguments.
ProcedureResult sym_first_arg(std::span<const PyValue> args, std::string_view function);

// The substitution of (key, value) pairs in order: each key through expect_symbol_name, each value
// through py_to_expr; the first error is the result.
Result<SubsList> subs_pairs(std::span<const std::pair<PyValue, PyValue>> pairs);

// A Str's text (any text) or a Symbol's name; Type "a variable is expected" otherwise.
Result<std::string> expect_symbol_name(const PyValue& v);

// A Type error carrying the text.
PyError sym_error_text(std::string_view text);
PyError err_eval_needs_point();        // Type "eval() needs a point"
PyError err_sign_unsupported();        // Unsupported "sign"
PyError err_poly_without_generator();  // Unsupported "Poly without a generator"

}  // namespace zu
