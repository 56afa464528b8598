// The operator hooks in force.
#include "runtime/op_hooks.h"

namespace zu {

namespace {
// The multi-precision and symbolic modules enter their hooks here as they land; until then the
// slots decline and the operators' own rules take those operands.
OperatorHooks g_hooks{};
}  // namespace

const OperatorHooks& operator_hooks() { return g_hooks; }

ScopedOperatorHooks::ScopedOperatorHooks(const OperatorHooks& hooks) : saved_(g_hooks) {
  g_hooks = hooks;
}

ScopedOperatorHooks::~ScopedOperatorHooks() { g_hooks = saved_; }

}  // namespace zu
