// Small numerical helpers of the procedure bodies: rounding to 12 significant digits, the 0.975
// normal quantile, the mean with an exact sum, integer ranges, the time axis 1.0 .. n, and float()
// as a function value.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// float(format(v, ".12g")) + 0.0: v rounded to 12 significant digits (not decimal places), -0.0
// reported as 0.0, NaN and the infinities unchanged. One work step (the addition).
ProcedureResult round12(const PyValue& v);

// The 0.975 quantile of the standard normal distribution, 1.959963984540054: z standard errors
// either side span a two-sided 95 % interval. Always Ok, a new Float at every call.
ProcedureResult Z975();

// math.fsum(x) / len(x), a Float; an empty x fails with ZeroDivision. One work step.
ProcedureResult series_mean(const PyValue& x);

// The Int values of range(start, stop, step): upward while below stop for a positive step,
// downward while above stop for a negative one; nothing for step 0 or an empty range.
std::vector<PyValue> range_list(std::int64_t start, std::int64_t stop, std::int64_t step);

// [1.0, 2.0, ..., float(n)] for an Int n; [] for n <= 0. stop = n + 1 is a runtime addition (one
// step) and must be a 64-bit Int: a BigInt fails with Unsupported "an integer beyond 64 bits",
// another kind (a Float n) with Type "an integer is required".
ProcedureResult time_index(const PyValue& n);

// float() as a Function value, to map over a list: float() of its first argument, the rest
// ignored; Type "float() takes one argument" when called without one.
PyValue float_callable();
// The same call as a plain function.
ProcedureResult float_callable_once(std::span<const PyValue> args);

}  // namespace ts
