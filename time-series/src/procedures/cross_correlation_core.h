// Method cores of the cross-correlation procedures: the shared check of the two series, the
// sample cross-correlation at one lag and the search order of the lags.
#pragma once

#include "procedures/kit.h"

namespace ts {

// Both series finite (x first), of one length, at least 3 values, neither constant.
// Ok(Tuple(x, y)) of new Lists of Float, or the first failing check's Value error.
ProcedureResult check_xy(const PyValue& x, const PyValue& y);

// r_xy(k) = (1/n) sum_t (x[t+k] - mean x)(y[t] - mean y) / (s_x s_y), the standard deviations
// with divisor n, for an Int k with |k| <= n - 1; a negative k pairs x[t] with y[t - k]. x and y
// come from check_xy.
ProcedureResult cross_corr(const PyValue& x, const PyValue& y, const PyValue& k);

// The sort key of a candidate lag k, Tuple(abs(k), -k): smaller |k| first, then the positive
// lag. A Function value of one argument.
PyValue best_lag_key();

}  // namespace ts
