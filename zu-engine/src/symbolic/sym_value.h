// Symbolic values in the runtime: conversions between runtime values and Expr/Poly, and the
// operator hooks through which +, -, *, /, ** and unary minus reach expressions and polynomials.
#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "runtime/op_hooks.h"
#include "runtime/value.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"

namespace zu {

// The type name of a runtime kind as the symbolic messages give it ("int", "str", "Expr", ...).
std::string_view sym_type_name(Tag tag);

// The exact expression of a value: a Poly's expression, or py_to_fraction (numbers, finite floats
// at the exact value the double holds, expressions). Anything else is Type
// "cannot use {} as an expression" with the value's type name.
Result<Expr> py_to_expr(const PyValue& v);

// The value as a polynomial in `generator` with rational coefficients; none when it is not one.
// A Poly in that generator is taken as it is; a Poly in another generator, or one with symbolic
// coefficients, counts through its expression (so only a constant of another generator joins).
std::optional<Poly> py_to_poly(const PyValue& v, std::string_view generator);

PyValue expr_to_py(Expr e);
PyValue poly_to_py(Poly p);

// a op b for op "+", "-", "*", "/" or "**" when either operand is an Expr or a Poly; declined
// (empty) otherwise. A Poly meets a number or a polynomial in its generator as a polynomial and
// everything else as an expression; an Expr meets numbers exactly and refuses anything else with
// Type "unsupported operand for {op}". Division by an exact zero is complex infinity.
HookAnswer sym_value_binop(const PyValue& a, const PyValue& b, std::string_view op);

// -a of an Expr or a Poly; declined for other kinds.
HookAnswer sym_value_neg(const PyValue& a);

}  // namespace zu
