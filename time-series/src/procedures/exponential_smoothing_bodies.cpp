// Bodies of the topic Exponential smoothing.
#include <cstdint>
#include <optional>
#include <string>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/native_kernels.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// The level recursion of simple_exponential_smoothing on doubles: the same operations in the same
// order, 5 counted operations per value charged at the end. Nothing when a value is no Float or
// a square overflows: the runtime loop then runs and fails where it fails.
std::optional<ProcedureResult> smoothing_on_doubles(const PyValue& x, const PyValue& alpha_value,
                                                    const PyValue& level0) {
  if (!all_floats(x) || !alpha_value.is(Tag::Float) || !level0.is(Tag::Float)) {
    return std::nullopt;
  }
  const auto xs = x.as_list().read();
  const double alpha = alpha_value.as_float();
  double level = level0.as_float(), sse = 0.0;
  for (const PyValue& v : xs) {
    const double xt = v.as_float();
    const std::optional<double> square = runtime_square(xt - level);
    if (!square) return std::nullopt;
    sse = sse + *square;
    level = level + alpha * (xt - level);
  }
  if (Status s = charge_steps(5 * static_cast<std::uint64_t>(xs.size())); !s) {
    return ProcedureResult(std::move(s).error());
  }
  return outputs({{"forecast", lit(level)}, {"sse", lit(sse)}});
}

}  // namespace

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
  if (std::optional<ProcedureResult> r = smoothing_on_doubles(x, alpha, level)) {
    return std::move(*r);
  }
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
      const PyValue forecast = ZU_TRY(item(r, lit("forecast")));
      best = tuple_of({a, sse, forecast});
    }
  }
  // An empty candidate list (refused by the engine before the body runs) leaves best at None,
  // and reading it fails as a Type error: the call declines.
  const PyValue alpha = ZU_TRY(item(best, 0));
  const PyValue sse = ZU_TRY(item(best, 1));
  const PyValue forecast = ZU_TRY(item(best, 2));
  return outputs({{"alpha", alpha}, {"sse", sse}, {"forecast", forecast}});
}

// One update of a forecast by its error: F + alpha (A - F).
ProcedureResult exponential_smoothing_update(PyValue F, PyValue A, PyValue alpha) {
  F = ZU_TRY(check_finite(F, "the previous forecast"));
  A = ZU_TRY(check_finite(A, "the actual value"));
  alpha = ZU_TRY(check_unit_interval(alpha, "alpha"));
  const PyValue step = ZU_TRY(mul(alpha, ZU_TRY(sub(A, F))));
  const PyValue forecast = ZU_TRY(add(F, step));
  const PyValue error = ZU_TRY(sub(A, F));
  return outputs({{"forecast", forecast}, {"error", error}});
}

}  // namespace ts::bodies
