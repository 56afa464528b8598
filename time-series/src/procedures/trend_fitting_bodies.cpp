// Bodies of the topic Trend fitting: the drift method, least-squares trends (linear, quadratic,
// exponential, linear with seasonal dummies) extrapolated h periods past the last value, and the
// rank-based Theil-Sen slope and Mann-Kendall test. Times run t = 1..n, the oldest value first.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "procedures/bodies.h"
#include "procedures/change_points_core.h"
#include "procedures/checks.h"
#include "procedures/native_kernels.h"
#include "procedures/numerics.h"
#include "procedures/ols.h"
#include "procedures/texts.h"
#include "procedures/trend_fitting_core.h"
#include "runtime/math.h"
#include "runtime/methods.h"

namespace ts::bodies {

namespace {

// The design rows [1.0, t] (or [1.0, t, t * t]) for t = 1.0 .. n, in time order.
ProcedureResult time_rows(const PyValue& n, bool squared) {
  const PyValue rows = list_of({});
  for (const PyValue& t : ZU_TRY(items(ZU_TRY(time_index(n))))) {
    if (squared) {
      const PyValue t_squared = ZU_TRY(mul(t, t));
      ZU_TRY(append(rows, list_of({lit(1.0), t, t_squared})));
    } else {
      ZU_TRY(append(rows, list_of({lit(1.0), t})));
    }
  }
  return rows;
}

// The checks every regression trend starts with: the series, at least `count` values, and
// (after `between`, the body's own test) a horizon of 1..10000. Returns (x, h).
template <class Between>
Result<std::pair<PyValue, PyValue>> series_and_horizon(PyValue x, PyValue h, std::int64_t count,
                                                       Between&& between) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(count), "the series"));
  ZU_TRY(ProcedureResult(between(x)));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(10000)));
  return std::pair{std::move(x), std::move(h)};
}

ProcedureResult no_test(const PyValue&) { return none(); }

}  // namespace

// The random walk with drift: the average step (x_n - x_1) / (n - 1) carried on from x_n.
ProcedureResult drift_forecast(PyValue x, PyValue h) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(2), "the series"));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(100000)));

  const PyValue rise = ZU_TRY(sub(ZU_TRY(item(x, -1)), ZU_TRY(item(x, 0))));
  const PyValue drift = ZU_TRY(div(rise, ZU_TRY(sub(ZU_TRY(len(x)), lit(1)))));
  const PyValue newest = ZU_TRY(item(x, -1));
  const PyValue forecast = ZU_TRY(add(newest, ZU_TRY(mul(h, drift))));
  return outputs({{"drift", drift}, {"forecast", forecast}});
}

// x_t = a + b t by least squares, with R^2 = 1 - SSE / SST and the trend value at t = n + h.
ProcedureResult linear_trend_forecast(PyValue x, PyValue h) {
  const auto not_constant = [](const PyValue& s) { return check_not_constant(s, "the series"); };
  std::tie(x, h) = ZU_TRY(series_and_horizon(std::move(x), std::move(h), 3, not_constant));

  // Fitted on values near 1 (see scaled_down) and scaled back: only a result beyond the range of
  // doubles is refused, never a square on the way.
  const ScaledSeries scaled = ZU_TRY(scaled_down(x));
  x = scaled.values;
  const PyValue n = ZU_TRY(len(x));
  const PyValue fit = ZU_TRY(ols_qr(ZU_TRY(time_rows(n, false)), x));
  const PyValue beta = ZU_TRY(item(fit, 0));
  const PyValue residuals = ZU_TRY(item(fit, 1));
  const PyValue squares = list_of({});
  for (const PyValue& e : ZU_TRY(items(residuals))) ZU_TRY(append(squares, ZU_TRY(mul(e, e))));
  const PyValue sse = ZU_TRY(fsum(squares));
  const PyValue sst = ZU_TRY(segment_ss(x));
  const PyValue r_squared = ZU_TRY(sub(lit(1), ZU_TRY(div(sse, sst))));

  const PyValue T = ZU_TRY(add(n, h));
  const PyValue b0 = ZU_TRY(item(beta, 0));
  const PyValue b1 = ZU_TRY(item(beta, 1));
  const PyValue forecast = ZU_TRY(add(b0, ZU_TRY(mul(b1, T))));
  const PyValue& scale = scaled.scale;
  const PyValue slope = ZU_TRY(rescaled(b1, scale, 1));
  const PyValue intercept = ZU_TRY(rescaled(b0, scale, 1));
  const PyValue forecast_out = ZU_TRY(rescaled(forecast, scale, 1));
  return outputs({{"slope", slope},
                  {"intercept", intercept},
                  {"forecast", forecast_out},
                  {"r_squared", r_squared}});
}

// x_t = b0 + b1 t + b2 t^2 by least squares (QR), evaluated at t = n + h. A constant series is
// fitted like any other (b1 = b2 = 0 up to rounding).
ProcedureResult quadratic_trend_forecast(PyValue x, PyValue h) {
  std::tie(x, h) = ZU_TRY(series_and_horizon(std::move(x), std::move(h), 4, no_test));

  // Fitted on values near 1 and scaled back, as the linear trend.
  const ScaledSeries scaled = ZU_TRY(scaled_down(x));
  x = scaled.values;
  const PyValue n = ZU_TRY(len(x));
  const PyValue beta = ZU_TRY(item(ZU_TRY(ols_qr(ZU_TRY(time_rows(n, true)), x)), 0));
  const PyValue b0 = ZU_TRY(item(beta, 0));
  const PyValue b1 = ZU_TRY(item(beta, 1));
  const PyValue b2 = ZU_TRY(item(beta, 2));
  const PyValue T = ZU_TRY(add(n, h));
  const PyValue linear = ZU_TRY(add(b0, ZU_TRY(mul(b1, T))));
  const PyValue curve = ZU_TRY(mul(ZU_TRY(mul(b2, T)), T));
  const PyValue forecast = ZU_TRY(add(linear, curve));
  const PyValue& scale = scaled.scale;
  const PyValue b0_out = ZU_TRY(rescaled(b0, scale, 1));
  const PyValue b1_out = ZU_TRY(rescaled(b1, scale, 1));
  const PyValue b2_out = ZU_TRY(rescaled(b2, scale, 1));
  const PyValue forecast_out = ZU_TRY(rescaled(forecast, scale, 1));
  return outputs(
      {{"b0", b0_out}, {"b1", b1_out}, {"b2", b2_out}, {"forecast", forecast_out}});
}

// x_t = a e^(b t), fitted as the straight line ln x_t = ln a + b t by least squares on the
// logarithms; every output rounded to 12 significant digits. The growth rate per period is
// e^b - 1, formed by expm1 so that a small b keeps its digits.
ProcedureResult exponential_trend_forecast(PyValue x, PyValue h) {
  // Logarithms of the values: a value below the normal range has lost the digits its logarithm
  // would carry into the fit.
  const auto positive = [](const PyValue& s) -> ProcedureResult {
    ZU_TRY(check_positive_values(s, "the series"));
    ZU_TRY(check_normal_values(s, "the series"));
    return none();
  };
  std::tie(x, h) = ZU_TRY(series_and_horizon(std::move(x), std::move(h), 3, positive));

  const PyValue n = ZU_TRY(len(x));
  const PyValue rows = ZU_TRY(time_rows(n, false));
  const PyValue logs = list_of({});
  for (const PyValue& v : ZU_TRY(items(x))) {
    ZU_TRY(append(logs, ZU_TRY(zu::call_math("log", v))));
  }
  const PyValue beta = ZU_TRY(item(ZU_TRY(ols_qr(rows, logs)), 0));
  const PyValue b0 = ZU_TRY(item(beta, 0));
  const PyValue b1 = ZU_TRY(item(beta, 1));
  const PyValue A = ZU_TRY(zu::call_math("exp", b0));
  // A scale a below the normal range would be shown as 0 or with digits it does not have; data
  // in smaller units (larger numbers) move it up.
  if (ZU_TRY(to_f64(A)) < kSmallestNormal) return values_too_small();

  const PyValue a_out = ZU_TRY(round12(A));
  const PyValue b_out = ZU_TRY(round12(b1));
  const PyValue growth = ZU_TRY(round12(ZU_TRY(zu::call_math("expm1", b1))));
  const PyValue T = ZU_TRY(add(n, h));
  const PyValue bT = ZU_TRY(mul(b1, T));
  const ProcedureResult ahead = zu::call_math("exp", bT);
  PyValue forecast;
  if (ahead) {
    forecast = ZU_TRY(round12(ZU_TRY(mul(A, *ahead))));
  } else if (ahead.error().kind == zu::ErrKind::Overflow) {
    // A steep rise from a small scale: e^(b T) alone overflows while a e^(b T) need not, so the
    // exponent b0 + b T is formed first. Only a forecast beyond the range is refused as too large.
    forecast = ZU_TRY(round12(ZU_TRY(zu::call_math("exp", ZU_TRY(add(b0, bT))))));
  } else {
    return ahead.error();
  }
  return outputs({{"a", a_out}, {"b", b_out}, {"growth_rate", growth}, {"forecast", forecast}});
}

// x_t = a + b t + s_(season of t) by least squares with m - 1 dummy columns; season 1 (that of
// the first value) is the baseline with effect 0. The forecast adds the effect of the season of
// t = n + h to the trend there.
ProcedureResult trend_seasonal_regression(PyValue x, PyValue m, PyValue h) {
  x = ZU_TRY(check_series(x, "the series"));
  m = ZU_TRY(check_whole(m, "the season length m", lit(2), lit(52)));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(10000)));
  const PyValue n = ZU_TRY(len(x));
  if (ZU_TRY(lt(n, ZU_TRY(add(m, lit(3)))))) {
    return reject(std::string(text(Text::SeasonalSeriesTooShort)));
  }

  const PyValue row_of = seasonal_design_row(m);
  const std::int64_t stop = ZU_TRY(to_i64(ZU_TRY(add(n, lit(1)))));
  const PyValue rows = ZU_TRY(generate(1, stop, [&](std::int64_t t) -> ProcedureResult {
    const PyValue args[] = {lit(t)};
    return zu::py_call(row_of, args);
  }));
  const PyValue beta = ZU_TRY(item(ZU_TRY(ols_qr(rows, x)), 0));

  const PyValue effects = ZU_TRY(add(list_of({lit(0.0)}), ZU_TRY(slice(beta, 2, std::nullopt))));
  const PyValue T = ZU_TRY(add(n, h));
  const PyValue b0 = ZU_TRY(item(beta, 0));
  const PyValue b1 = ZU_TRY(item(beta, 1));
  const PyValue trend = ZU_TRY(add(b0, ZU_TRY(mul(b1, T))));
  const PyValue season = ZU_TRY(mod(ZU_TRY(sub(T, lit(1))), m));
  const PyValue forecast = ZU_TRY(add(trend, ZU_TRY(item(effects, season))));
  return outputs(
      {{"forecast", forecast}, {"intercept", b0}, {"slope", b1}, {"season_effects", effects}});
}

// The Theil-Sen slope: the median of the n(n-1)/2 slopes (x_j - x_i) / (j - i), i < j, with the
// intercept median(x) - slope (n + 1) / 2 that puts the line through the medians (Sen 1968).
ProcedureResult sens_slope(PyValue x) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(3), "the series"));
  const std::int64_t n = ZU_TRY(size(x));

  const PyValue slope = ZU_TRY(median_pairwise_slope(ZU_TRY(float_values(x))));
  const PyValue middle = ZU_TRY(list_median(x));
  const PyValue shift = ZU_TRY(div(ZU_TRY(mul(slope, ZU_TRY(add(lit(n), lit(1))))), lit(2)));
  const PyValue intercept = ZU_TRY(sub(middle, shift));
  return outputs({{"slope", slope}, {"intercept", intercept}});
}

// The Mann-Kendall test (Kendall 1975): S = sum of sign(x_j - x_i) over i < j, its variance
// [n(n-1)(2n+5) - sum over tie groups of t(t-1)(2t+5)] / 18, the continuity-corrected score
// (S - sign S) / sqrt(var S) and its two-sided normal p-value erfc(|z| / sqrt 2).
ProcedureResult mann_kendall_test(PyValue x) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(4), "the series"));
  const PyValue n = ZU_TRY(len(x));

  // S and the tie groups by merge counting; groups of one add nothing to the tie term.
  const KendallCounts counts = ZU_TRY(kendall_counts(ZU_TRY(float_values(x))));
  const PyValue S = lit(counts.s);
  // t (t - 1) (2 t + 5), grouped as written, for the whole series and for each tie group.
  const auto spread = [](const PyValue& t) -> ProcedureResult {
    const PyValue pairs = ZU_TRY(mul(t, ZU_TRY(sub(t, lit(1)))));
    return mul(pairs, ZU_TRY(add(ZU_TRY(mul(lit(2), t)), lit(5))));
  };
  const PyValue base = ZU_TRY(spread(n));
  const PyValue group_terms = list_of({});
  for (const std::int64_t t : counts.tie_groups) {
    ZU_TRY(append(group_terms, ZU_TRY(spread(lit(t)))));
  }
  const PyValue ties = ZU_TRY(zu::py_sum(group_terms));
  const PyValue var_s = ZU_TRY(div(ZU_TRY(sub(base, ties)), lit(18)));
  if (ZU_TRY(le(var_s, lit(0)))) {
    return reject("the series" + std::string(text(Text::NotConstant)));
  }

  PyValue z = lit(0.0);
  if (ZU_TRY(lt(lit(0), S))) {
    const PyValue corrected = ZU_TRY(sub(S, lit(1)));
    z = ZU_TRY(div(corrected, ZU_TRY(sqrt(var_s))));
  } else if (ZU_TRY(lt(S, lit(0)))) {
    const PyValue corrected = ZU_TRY(add(S, lit(1)));
    z = ZU_TRY(div(corrected, ZU_TRY(sqrt(var_s))));
  }
  const PyValue scaled = ZU_TRY(div(ZU_TRY(abs(z)), ZU_TRY(sqrt(lit(2)))));
  const PyValue p_value = ZU_TRY(round12(ZU_TRY(zu::call_math("erfc", scaled))));
  return outputs({{"s", S}, {"var_s", var_s}, {"z", z}, {"p_value", p_value}});
}

}  // namespace ts::bodies
