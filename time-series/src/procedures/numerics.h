// Small numerical helpers of the procedure bodies: rounding to 12 significant digits, the 0.975
// normal quantile, the mean with an exact sum, integer ranges, the time axis 1.0 .. n, and float()
// as a function value.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// The smallest normal double, 2^-1022 (about 2.2e-308): nearer to 0 a double keeps fewer
// significant digits, down to one at 5e-324.
inline constexpr double kSmallestNormal = std::numeric_limits<double>::min();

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

// x less m = series_mean(x), in place, on the doubles of a series with at least one value (the
// exact sum, the division and a subtraction per value: len(x) + 1 steps); m.
Result<double> subtract_mean(std::span<double> x);

// [v - m for v in x] with m = series_mean(x), a new List, and m.
struct Deviations {
  PyValue values;
  PyValue mean;
};
Result<Deviations> deviations_and_mean(const PyValue& x);
// The same list alone.
ProcedureResult deviations(const PyValue& x);

// The power of two 2^e, a Float, with the largest magnitude m among the items of the lists in
// [2^e, 2^(e+1)); 1.0 when every item is 0 or there is none. Dividing data by it brings the
// values near 1 without changing a digit (a power of two scales exactly while the quotients stay
// in the normal range), so a statistic free of the data's scale, computed on the quotients, is
// the same at every scale, and no square or product of the data overflows or underflows on the
// way. The items must be finite Floats (checked series).
ProcedureResult binary_scale(std::initializer_list<PyValue> lists);
// The same for the doubles of one series.
Result<double> binary_scale(std::span<const double> x);

// [v / scale for v in x], a new List; on doubles, a new vector.
ProcedureResult divided(const PyValue& x, const PyValue& scale);
Result<std::vector<double>> divided(std::span<const double> x, double scale);

// A checked series divided by binary_scale({x}), and that scale.
struct ScaledSeries {
  PyValue values;
  PyValue scale;
};
Result<ScaledSeries> scaled_down(const PyValue& x);
// The same on a series' doubles, which it replaces; the scale.
Result<double> scale_down(std::vector<double>& x);

// v * scale ** power (power 1 or 2, one multiplication by scale each) for an output in the
// data's units computed from data divided by scale. A result that leaves the range of doubles
// (an infinity, or below the smallest normal double from a value that is not 0) is refused with
// a message that asks for rescaled data.
ProcedureResult rescaled(const PyValue& v, const PyValue& scale, int power);

// The refusal of values whose result the doubles cannot hold: too large (overflow) or too small
// (underflow), with what to do about it.
PyError values_too_large();
PyError values_too_small();

// float() as a Function value, to map over a list: float() of its first argument, the rest
// ignored; Type "float() takes one argument" when called without one.
PyValue float_callable();
// The same call as a plain function.
ProcedureResult float_callable_once(std::span<const PyValue> args);

}  // namespace ts
