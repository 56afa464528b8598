// The operator hooks in force.
#include "runtime/op_hooks.h"

#include "runtime/mpf.h"

namespace zu {

namespace {
// The symbolic module enters its hooks here as it lands; until then those slots decline and the
// operators' own rules take symbolic operands.
OperatorHooks g_hooks{.mpf_binary_op = mpf_binary_op};
}  // namespace

const OperatorHooks& operator_hooks() { return g_hooks; }

ScopedOperatorHooks::ScopedOperatorHooks(const OperatorHooks& hooks) : saved_(g_hooks) {
  g_hooks = hooks;
}

ScopedOperatorHooks::~ScopedOperatorHooks() { g_hooks = saved_; }

}  // namespace zu
