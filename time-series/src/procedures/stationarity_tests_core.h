// Cores of the unit-root and stationarity tests: the (augmented) Dickey-Fuller regression and
// the KPSS statistic. Both give the values of the runtime's operations (their loops over the
// series run on its doubles, native_kernels.h), keep no state and return the statistic only;
// critical values are the user's to compare with.
#pragma once

#include "procedures/kit.h"

namespace ts {

// The t-ratio of gamma in the least-squares regression of dx_t on x_{t-1}, p lagged differences
// dx_{t-1}..dx_{t-p} and the deterministic terms of regression ("n" none, "c" a constant, "ct" a
// constant and a trend; a false value stands for "c"). The residual variance divides by the
// rows minus the columns, or by the rows when by_rows is true.
// Ok(Dict{"tau", "gamma", "se", "nobs"}). A series that its regression reproduces to within
// rounding is refused: the statistic would be rounding noise or a division by zero.
ProcedureResult df_core(const PyValue& x, const PyValue& p, PyValue regression,
                        const PyValue& by_rows);

// The KPSS statistic sum S_t^2 / (n^2 lrv) of the partial sums S_t of the residuals about the
// mean (regression "c", or a false value) or about a least-squares line ("ct"), with the
// long-run variance lrv from nlags Bartlett-weighted autocovariances (every weight 1.0 when
// flat_weights is true). Ok(Dict{"kpss", "long_run_variance"}). A series that a line or its
// mean reproduces to within rounding is refused.
ProcedureResult kpss_core(const PyValue& x, const PyValue& nlags, PyValue regression,
                          const PyValue& flat_weights);

}  // namespace ts
