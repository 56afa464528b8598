// Bodies of the topic Stationarity tests: entries into the Dickey-Fuller and KPSS cores.
#include "procedures/bodies.h"
#include "procedures/stationarity_tests_core.h"

namespace ts::bodies {

// The Dickey-Fuller statistic is the augmented one without lagged differences.
ProcedureResult dickey_fuller_test(PyValue x, PyValue regression) {
  return df_core(x, lit(0), regression, lit(false));
}

ProcedureResult augmented_dickey_fuller_test(PyValue x, PyValue p, PyValue regression) {
  return df_core(x, p, regression, lit(false));
}

ProcedureResult kpss_test(PyValue x, PyValue nlags, PyValue regression) {
  return kpss_core(x, nlags, regression, lit(false));
}

}  // namespace ts::bodies
