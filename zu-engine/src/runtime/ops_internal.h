// Small pieces the operator files share (not part of the public interface).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/messages.h"
#include "runtime/op_hooks.h"
#include "runtime/value.h"

namespace zu::ops {

// Bool or Int: a 64-bit integer without allocation.
inline bool is_small_int(const PyValue& v) { return v.is(Tag::Bool) || v.is(Tag::Int); }
inline std::int64_t small_int(const PyValue& v) {
  return v.is(Tag::Bool) ? std::int64_t{v.as_bool()} : v.as_int();
}
inline bool is_integer(const PyValue& v) { return is_small_int(v) || v.is(Tag::BigInt); }

// Bool, Int and Float: the kinds that neither operator hook takes (both decline them), so that
// an operator settles a pair of them by its 64-bit integer and float rules alone. The operators
// take such pairs first, on a short path that gives what the full rule order gives.
inline bool is_plain_number(const PyValue& v) {
  constexpr std::uint32_t kPlain = (std::uint32_t{1} << static_cast<unsigned>(Tag::Bool)) |
                                   (std::uint32_t{1} << static_cast<unsigned>(Tag::Int)) |
                                   (std::uint32_t{1} << static_cast<unsigned>(Tag::Float));
  return (kPlain >> (static_cast<unsigned>(v.tag()) & 31u)) & 1u;  // NoValue maps to bit 31
}
inline bool is_plain_pair(const PyValue& a, const PyValue& b) {
  return is_plain_number(a) && is_plain_number(b);
}
// A plain number as the double that py_to_float gives for it.
inline double plain_double(const PyValue& v) {
  return v.is(Tag::Float) ? v.as_float() : static_cast<double>(small_int(v));
}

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
