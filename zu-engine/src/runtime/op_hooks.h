// The slots through which the binary operators and unary minus hand multi-precision and symbolic
// operands to the modules that own those kinds. An empty slot declines. A hook declines every
// pair of Bools, Ints and Floats (they are not its kinds), so the operators settle such pairs
// without asking.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/value.h"

namespace zu {

// A hook's answer: a value or an error decides the operation; empty means declined (the operands
// are not the hook's kinds) and the operator goes on with its own rules.
using HookAnswer = std::optional<ProcedureResult>;

// a op b, op being "+", "-", "*", "/" or "**".
using BinaryOpHook = HookAnswer (*)(const PyValue& a, const PyValue& b, std::string_view op);
// -a.
using UnaryOpHook = HookAnswer (*)(const PyValue& a);

struct OperatorHooks {
  BinaryOpHook mpf_binary_op = nullptr;    // tried first by + - * / **
  BinaryOpHook sym_value_binop = nullptr;  // tried second
  UnaryOpHook sym_neg = nullptr;           // unary minus of an Expr or a Poly
};

// The hooks in force. The modules that own the kinds are entered in the table in op_hooks.cpp;
// it is not changed while computations run.
const OperatorHooks& operator_hooks();

// Replaces the hooks for as long as it lives (tests).
class ScopedOperatorHooks {
 public:
  explicit ScopedOperatorHooks(const OperatorHooks& hooks);
  ScopedOperatorHooks(const ScopedOperatorHooks&) = delete;
  ScopedOperatorHooks& operator=(const ScopedOperatorHooks&) = delete;
  ~ScopedOperatorHooks();

 private:
  OperatorHooks saved_;
};

}  // namespace zu
