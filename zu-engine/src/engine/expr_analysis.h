// Analysis of expression trees: first-order error bounds, reliability and sign tests, and
// magnitudes (as decimal logarithms) that reach beyond the double range.
#pragma once

#include <optional>

#include "engine/expr.h"

namespace zu {

// A value with a bound on its absolute error (>= 0, possibly +infinity).
struct ValueWithError {
  ComplexPair value;
  double error = 0.0;
};

// Evaluates like eval_expr (except that every power goes through complex_pow) and carries a
// first-order bound on the absolute rounding and propagated error. Fails as eval_expr does.
OrMessage<ValueWithError> eval_with_error(const ExprNode& node, const Bindings& bindings);

// Whether the error bound is small enough (at most half the modulus) that the value's sign and
// leading digit can be trusted; an exact zero counts as determined.
bool sign_is_determined(const ExprNode& node, const Bindings& bindings);

// Whether the value can be trusted, looking through products, powers and exponentials whose
// value may overflow while their parts are sound.
bool is_reliable(const ExprNode& node, const Bindings& bindings);

// An estimate of log10 |value| that works beyond the double range (exp(1000) gives 434.29...);
// -infinity for an exact zero, nothing when it cannot be told.
std::optional<double> log10_magnitude(const ExprNode& node, const Bindings& bindings);

// log10 |value| from the evaluated value alone (exact for subnormals); nothing when the value
// does not evaluate to finite parts.
std::optional<double> log10_of_value(const ExprNode& node, const Bindings& bindings);

// +1 or -1, also for values beyond the double range; nothing when the sign cannot be told.
std::optional<int> sign_of(const ExprNode& node, const Bindings& bindings);

// Whether log1p is called anywhere in the tree.
bool contains_log1p(const ExprNode& node);

}  // namespace zu
