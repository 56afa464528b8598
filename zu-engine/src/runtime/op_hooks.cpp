// The operator hooks in force.
#include "runtime/op_hooks.h"

#include "runtime/mpf.h"
#include "symbolic/sym_value.h"

namespace zu {

namespace {
// The table in force. operator_hooks returns a reference to it, so a scoped replacement is seen by
// every later call.
OperatorHooks g_hooks{.mpf_binary_op = mpf_binary_op,
                      .sym_value_binop = sym_value_binop,
                      .sym_neg = sym_value_neg};
}  // namespace

const OperatorHooks& operator_hooks() { return g_hooks; }

// Saves the current table and then installs the new one. The destructor restores the saved table,
// so nested scopes unwind in reverse order.
ScopedOperatorHooks::ScopedOperatorHooks(const OperatorHooks& hooks) : saved_(g_hooks) {
  g_hooks = hooks;
}

ScopedOperatorHooks::~ScopedOperatorHooks() { g_hooks = saved_; }

}  // namespace zu
