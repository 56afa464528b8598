// The functions of the runtime's math module that the procedures use (fsum, sqrt, isfinite, exp,
// expm1, log, erfc), held here until the module itself is merged.
#pragma once

#include <string_view>

#include "runtime/value.h"

namespace ts {

// math.fsum(x): the exactly rounded sum of the items' doubles (Shewchuk's partials); infinities
// and NaNs summed apart, +inf with -inf a Value error, an overflowing finite sum Overflow.
zu::ProcedureResult math_fsum(const zu::PyValue& x);
// math.NAME(x) for NAME "sqrt" (Value "math domain error" below zero), "isfinite" (a Bool),
// "exp" and "expm1" (Overflow when a finite argument gives an infinite result), "log" (Value
// "math domain error" at or below zero) and "erfc". Other names: Unsupported "math.NAME".
zu::ProcedureResult call_math(std::string_view name, const zu::PyValue& x);

}  // namespace ts
