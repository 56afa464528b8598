// Bodies of the topic Exponential smoothing.
#include <string>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/texts.h"

namespace ts::bodies {

// ---- Simple exponential smoothing --------------------------------------------------------------

// The level recursion l_t = l_{t-1} + alpha (x_t - l_{t-1}) from l_0 (x_1 when not given); the
// forecast of the next period is the last level, and sse sums the squared one-step errors
// x_t - l_{t-1} over every observation (the first is 0 when l_0 = x_1).
ProcedureResult simple_exponential_smoothing(PyValue x, PyValue alpha, PyValue l0) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(1), "the series"));
  alpha = ZU_TRY(check_unit_interval(alpha, "alpha"));
  if (!l0.is_none()) l0 = ZU_TRY(check_finite(l0, "the initial level"));

  PyValue level = l0.is_none() ? ZU_TRY(item(x, 0)) : l0;
  PyValue sse = lit(0.0);
  for (const PyValue& xt : ZU_TRY(items(x))) {
    const PyValue e = ZU_TRY(sub(xt, level));
    // The square through the power operator: an error beyond about 1.34e154 overflows there
    // and declines the call rather than summing an infinity.
    sse = ZU_TRY(zu::py_iadd(sse, ZU_TRY(pow(e, lit(2)))));
    const PyValue step = ZU_TRY(mul(alpha, ZU_TRY(sub(xt, level))));
    level = ZU_TRY(add(level, step));
  }
  return outputs({{"forecast", level}, {"sse", sse}});
}

// simple_exponential_smoothing (with l_0 = x_1) for each candidate in the order listed; a later
// candidate replaces the best only with a strictly smaller sse, so ties keep the earlier one. A
// candidate outside (0, 1] ends the search with the smoothing body's own refusal.
ProcedureResult ses_best_alpha(PyValue x, PyValue alphas) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(2), "the series"));
  alphas = ZU_TRY(check_series(alphas, "the candidate alphas"));

  PyValue best = none();
  for (const PyValue& a : ZU_TRY(items(alphas))) {
    const PyValue r = ZU_TRY(simple_exponential_smoothing(x, a, none()));
    const PyValue sse = ZU_TRY(item(r, lit("sse")));
    if (best.is_none() || ZU_TRY(lt(sse, ZU_TRY(item(best, 1))))) {
      best = tuple_of({a, sse, ZU_TRY(item(r, lit("forecast")))});
    }
  }
  // An empty candidate list (refused by the engine before the body runs) leaves best at None,
  // and reading it fails as a Type error: the call declines.
  const PyValue alpha = ZU_TRY(item(best, 0));
  const PyValue sse = ZU_TRY(item(best, 1));
  return outputs({{"alpha", alpha}, {"sse", sse}, {"forecast", ZU_TRY(item(best, 2))}});
}

// One update of a forecast by its error: F + alpha (A - F).
ProcedureResult exponential_smoothing_update(PyValue F, PyValue A, PyValue alpha) {
  F = ZU_TRY(check_finite(F, "the previous forecast"));
  A = ZU_TRY(check_finite(A, "the actual value"));
  alpha = ZU_TRY(check_unit_interval(alpha, "alpha"));
  const PyValue step = ZU_TRY(mul(alpha, ZU_TRY(sub(A, F))));
  const PyValue forecast = ZU_TRY(add(F, step));
  return outputs({{"forecast", forecast}, {"error", ZU_TRY(sub(A, F))}});
}

}  // namespace ts::bodies
