// Bodies of the topic Exponential smoothing that smooth a level and a trend: one update of
// Holt's method, Holt's linear and damped trend methods over a series, and Holt-Winters with an
// additive or a multiplicative season.
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/holt_core.h"

namespace ts::bodies {

// One step of Holt's method from a given level and trend: the new level, the new trend and the
// forecast h steps past the new observation.
ProcedureResult holt_update(PyValue l, PyValue b, PyValue y, PyValue alpha, PyValue beta,
                            PyValue h) {
  l = ZU_TRY(check_finite(l, "the previous level"));
  b = ZU_TRY(check_finite(b, "the previous trend"));
  y = ZU_TRY(check_finite(y, "the new observation"));
  alpha = ZU_TRY(check_unit_interval(alpha, "alpha"));
  beta = ZU_TRY(check_unit_interval(beta, "beta"));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(1000)));

  const PyValue seen = ZU_TRY(mul(alpha, y));
  const PyValue kept = ZU_TRY(sub(lit(1), alpha));
  const PyValue level = ZU_TRY(add(seen, ZU_TRY(mul(kept, ZU_TRY(add(l, b))))));
  const PyValue moved = ZU_TRY(mul(beta, ZU_TRY(sub(level, l))));
  const PyValue trend = ZU_TRY(add(moved, ZU_TRY(mul(ZU_TRY(sub(lit(1), beta)), b))));
  const PyValue forecast = ZU_TRY(add(level, ZU_TRY(mul(h, trend))));
  return outputs({{"level", level}, {"trend", trend}, {"forecast", forecast}});
}

ProcedureResult holt_linear_trend(PyValue x, PyValue alpha, PyValue beta, PyValue l0, PyValue b0,
                                  PyValue h) {
  return holt_core(ZU_TRY(check_holt_args(x, alpha, beta, l0, b0, h)));
}

// The damping parameter is checked after every other input, the horizon included.
ProcedureResult holt_damped_trend(PyValue x, PyValue alpha, PyValue beta, PyValue phi, PyValue l0,
                                  PyValue b0, PyValue h) {
  const HoltArgs args = ZU_TRY(check_holt_args(x, alpha, beta, l0, b0, h));
  phi = ZU_TRY(check_unit_interval(phi, "the damping parameter phi"));
  return holt_core(args, phi);
}

// Both Holt-Winters keys; _m is True for the multiplicative season.
ProcedureResult holt_winters(PyValue x, PyValue m, PyValue alpha, PyValue beta, PyValue gamma,
                             PyValue h, PyValue _m) {
  return holt_winters_core(std::move(x), std::move(m), std::move(alpha), std::move(beta),
                           std::move(gamma), std::move(h), truth(_m));
}

}  // namespace ts::bodies
