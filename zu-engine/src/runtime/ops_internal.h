// Small pieces the operator files share (not part of the public interface).
#pragma once

#include <optional>
#include <string_view>

#include "runtime/messages.h"
#include "runtime/op_hooks.h"
#include "runtime/ops.h"
#include "runtime/value.h"

namespace zu::ops {

inline bool is_integer(const PyValue& v) { return is_small_int(v) || v.is(Tag::BigInt); }

// The kinds that the float rules take through py_to_float: Bool, Int, BigInt, Float, Mpf.
inline bool is_float_operand(const PyValue& v) {
  switch (v.tag()) {
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
    case Tag::Float:
    case Tag::Mpf: return true;
    default: return false;
  }
}

// Type "unsupported operand for {}" with the operator text.
inline PyError unsupported_operand(std::string_view op) {
  return PyError::type(msg(Msg::UnsupportedOperandFor, op));
}

// The multi-precision hook, then the symbolic one; the first answer that is not declined.
inline std::optional<ProcedureResult> try_binary_hooks(const PyValue& a, const PyValue& b,
                                                       std::string_view op) {
  const OperatorHooks& h = operator_hooks();
  if (h.mpf_binary_op) {
    if (auto r = h.mpf_binary_op(a, b, op)) return r;
  }
  if (h.sym_value_binop) {
    if (auto r = h.sym_value_binop(a, b, op)) return r;
  }
  return std::nullopt;
}

// (ar, ai) / (br, bi) by Smith's method; ZeroDivision for a zero divisor.
Result<PyComplex> complex_div(PyComplex a, PyComplex b);

}  // namespace zu::ops
