// The argument checks shared by the procedure bodies. Each takes the value under test and the
// label that names it for the user ("the window k", "the series"); a refusal is the Value error
// label + fixed phrase (+ bound or count), which the body returns unchanged as its rejection.
// Any other runtime error met on the way (a value that is not iterable or has no len(), an
// integer beyond the double range, an exhausted work budget) is passed on as it is.
//
// A number here is an Int, a BigInt or a Float; a Bool is refused although the runtime otherwise
// counts it as 0 or 1. The checks never change their arguments; callers use the returned value
// in place of the argument.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "procedures/kit.h"

namespace ts {

// A finite number; Ok(float(x)). " must be a finite number".
ProcedureResult check_finite(const PyValue& x, std::string_view what);

// A finite number with no fraction part, then lo <= x and x <= hi for the bounds that are not
// None (an Int each, both inclusive); Ok(int(x)), so 3.0 continues as the Int 3.
// " must be a whole number", " must be at least " lo, " must be at most " hi.
ProcedureResult check_whole(const PyValue& x, std::string_view what, const PyValue& lo,
                            const PyValue& hi);

// check_finite, then x > 0; Ok(float(x)). " must be positive".
ProcedureResult check_positive(const PyValue& x, std::string_view what);

// check_finite, then 0 < x <= 1; Ok(float(x)). " must lie in (0, 1]".
ProcedureResult check_unit_interval(const PyValue& x, std::string_view what);

// Every item of the iterable x a finite number; Ok(a new List of float(item)), [] for an empty x.
// " must contain finite numbers only".
ProcedureResult check_series(const PyValue& x, std::string_view what);
// The same check, giving the doubles of the List it returns (a List of Floats is read in place).
Result<std::vector<double>> check_series_values(const PyValue& x, std::string_view what);

// len(x) >= n (an Int); Ok(None). " needs at least " n " values". Also on a series' doubles.
ProcedureResult check_min_count(const PyValue& x, const PyValue& n, std::string_view what);
ProcedureResult check_min_count(std::span<const double> x, const PyValue& n,
                                std::string_view what);

// max(x) != min(x); Ok(None). " must not be constant". An empty x fails with max()'s own
// Value error.
ProcedureResult check_not_constant(const PyValue& x, std::string_view what);
// The same on the doubles of a series.
ProcedureResult check_not_constant(std::span<const double> x, std::string_view what);

// No item <= 0 (every item is compared before the verdict; a NaN passes); Ok(None).
// " must contain positive values only".
ProcedureResult check_positive_values(const PyValue& x, std::string_view what);
// The same on the doubles of a series.
ProcedureResult check_positive_values(std::span<const double> x, std::string_view what);

// No item nearer to 0 than the smallest normal double (2^-1022, about 2.2e-308) other than 0
// itself; Ok(None). Below it a double keeps fewer digits than were written, down to one at
// 5e-324, so a ratio or a logarithm of such a value is not the one asked for (and a ratio to it
// overflows). A test of each item's double, not counted (like isfinite).
// " must not contain values too small to compute with (...)".
ProcedureResult check_normal_values(const PyValue& x, std::string_view what);

// len(a) == len(b); Ok(None). what_a " and " what_b " must have the same length".
ProcedureResult check_same_length(const PyValue& a, const PyValue& b, std::string_view what_a,
                                  std::string_view what_b);

// The actual values y and the forecasts f of an accuracy measure: both series checked, y first,
// then their lengths; Ok(Tuple(y', f', e)) with the errors e[i] = y'[i] - f'[i].
ProcedureResult check_actual_forecast(const PyValue& y, const PyValue& f);

}  // namespace ts
