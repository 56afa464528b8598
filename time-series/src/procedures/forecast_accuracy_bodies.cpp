// Bodies of the topic Forecast accuracy: measures of a list of forecasts against the actual values
// they forecast. The errors are e_t = actual - forecast, so a positive error means the forecast
// was too low. Every mean is one math.fsum of the terms divided once by the count.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// The checked actual values, forecasts and errors of check_actual_forecast, all divided by one
// power of two of the size of the values (and of more series in the same units, when given),
// with that scale. Every measure is computed on values near 1, where no error, square or ratio
// leaves the range of doubles, and a measure in the data's units is scaled back with rescaled,
// which refuses only a result that the doubles cannot hold. A power of two scales exactly.
struct Scored {
  PyValue y, f, e, scale;
  PyValue y_given, f_given;  // the checked values before the scaling
};

Result<Scored> scored(const PyValue& y, const PyValue& f, const PyValue& same_units = none()) {
  // The items are checked before the scale is taken; check_actual_forecast repeats these two
  // checks on the quotients (they pass) and refuses unequal lengths after them, as it always does.
  const PyValue ys = ZU_TRY(check_series(y, text(Text::ActualValues)));
  const PyValue fs = ZU_TRY(check_series(f, text(Text::Forecasts)));
  const PyValue scale = same_units.is_none() ? ZU_TRY(binary_scale({ys, fs}))
                                             : ZU_TRY(binary_scale({ys, fs, same_units}));
  const PyValue t = ZU_TRY(check_actual_forecast(ZU_TRY(divided(ys, scale)),
                                                 ZU_TRY(divided(fs, scale))));
  const PyValue t0 = ZU_TRY(item(t, 0));
  const PyValue t1 = ZU_TRY(item(t, 1));
  const PyValue t2 = ZU_TRY(item(t, 2));
  return Scored{t0, t1, t2, scale, ys, fs};
}

// math.fsum([term(v) for v in list]) / len(list).
template <class Term>
ProcedureResult mean_of(const PyValue& list, Term&& term) {
  const PyValue terms = list_of({});
  for (const PyValue& v : ZU_TRY(items(list))) {
    ZU_TRY(append(terms, ZU_TRY(ProcedureResult(term(v)))));
  }
  return series_mean(terms);
}

// The mean absolute error of the errors e.
ProcedureResult mean_abs(const PyValue& e) {
  return mean_of(e, [](const PyValue& v) { return abs(v); });
}

// A measure and the number of forecasts, in that order.
PyValue measure_and_count(std::string_view name, const PyValue& value, const PyValue& n) {
  return outputs({{name, value}, {"n", n}});
}

// The RMSE from the result of mean_squared_error: the square root of its mse with its n.
ProcedureResult rmse_from_mse(const PyValue& d) {
  const PyValue rmse = ZU_TRY(sqrt(ZU_TRY(item(d, lit("mse")))));
  return measure_and_count("rmse", rmse, ZU_TRY(item(d, lit("n"))));
}

// 100 x math.fsum(terms) / n, the Int 100 multiplying the sum.
ProcedureResult percent_mean(const PyValue& terms, const PyValue& n) {
  const PyValue scaled = ZU_TRY(mul(lit(100), ZU_TRY(fsum(terms))));
  return div(scaled, n);
}

}  // namespace

ProcedureResult mean_squared_error(PyValue y, PyValue f) {
  const Scored s = ZU_TRY(scored(y, f));
  // Each square is the product of the error with itself, not a power.
  const PyValue mse = ZU_TRY(mean_of(s.e, [](const PyValue& v) { return mul(v, v); }));
  return measure_and_count("mse", ZU_TRY(rescaled(mse, s.scale, 2)), ZU_TRY(len(s.e)));
}

ProcedureResult mean_absolute_error(PyValue y, PyValue f) {
  const Scored s = ZU_TRY(scored(y, f));
  const PyValue mae = ZU_TRY(mean_abs(s.e));
  return measure_and_count("mae", ZU_TRY(rescaled(mae, s.scale, 1)), ZU_TRY(len(s.e)));
}

// One exactly rounded sum of the errors themselves, divided once. The difference of the mean
// actual value and the mean forecast can differ from it in the last digits.
ProcedureResult mean_forecast_error(PyValue y, PyValue f) {
  const Scored s = ZU_TRY(scored(y, f));
  const PyValue mean_error = ZU_TRY(series_mean(s.e));
  return measure_and_count("mean_error", ZU_TRY(rescaled(mean_error, s.scale, 1)),
                           ZU_TRY(len(s.e)));
}

// mean_squared_error's result, refusals included, turned into its square root.
ProcedureResult root_mean_squared_error(PyValue y, PyValue f) {
  const PyValue d = ZU_TRY(mean_squared_error(std::move(y), std::move(f)));
  return rmse_from_mse(d);
}

// 100 x the mean of |e_t / y_t|; no actual value may be 0 (0.0 and -0.0 alike).
//
// The actual values are tested for 0 as given: one that the scaling took below the normal range
// (or to 0) is no 0, and its term is formed from the values as given, where it keeps its digits
// (the quotient is the same at every scale). A percentage error or a mean beyond the range of
// doubles comes from an actual value that small next to its error, which no change of units
// mends; it is refused as such, not as data too large.
ProcedureResult mean_absolute_percentage_error(PyValue y, PyValue f) {
  const Scored s = ZU_TRY(scored(y, f));
  for (const PyValue& v : ZU_TRY(items(s.y_given))) {
    if (eq(v, lit(0))) return reject(std::string(text(Text::MapeZeroActual)));
  }
  const std::int64_t n = ZU_TRY(size(s.e));
  const PyValue terms = ZU_TRY(generate(0, n, [&](std::int64_t t) -> ProcedureResult {
    PyValue y_t = ZU_TRY(item(s.y, t));
    PyValue e_t = ZU_TRY(item(s.e, t));
    if (std::fabs(ZU_TRY(to_f64(y_t))) < kSmallestNormal) {
      y_t = ZU_TRY(item(s.y_given, t));
      e_t = ZU_TRY(sub(y_t, ZU_TRY(item(s.f_given, t))));
    }
    return abs(ZU_TRY(div(e_t, y_t)));
  }));
  const ProcedureResult mape = percent_mean(terms, ZU_TRY(len(s.e)));
  if (!mape && mape.error().kind != zu::ErrKind::Overflow) return mape.error();
  if (!mape || !truth(ZU_TRY(isfinite(*mape)))) {
    return reject(std::string(text(Text::MapeBeyondRange)));
  }
  return measure_and_count("mape", *mape, ZU_TRY(len(s.e)));
}

// 100 x the mean of 2|y_t - f_t| / (|y_t| + |f_t|), each term between 0 and 2; only a pair that
// is 0 on both sides is refused.
ProcedureResult symmetric_mape(PyValue y, PyValue f) {
  const Scored s = ZU_TRY(scored(y, f));
  const std::vector<PyValue> pairs = ZU_TRY(items(ZU_TRY(zip(s.y, s.f))));
  // |y_t| + |f_t| of a pair, the actual value's on the left.
  const auto magnitude = [](const PyValue& a, const PyValue& b) -> ProcedureResult {
    const PyValue abs_a = ZU_TRY(abs(a));
    return add(abs_a, ZU_TRY(abs(b)));
  };
  for (const PyValue& pair : pairs) {
    const PyValue a = ZU_TRY(item(pair, 0));
    if (eq(ZU_TRY(magnitude(a, ZU_TRY(item(pair, 1)))), lit(0))) {
      return reject(std::string(text(Text::SmapeZeroPair)));
    }
  }
  const PyValue terms = list_of({});
  for (const PyValue& pair : pairs) {
    const PyValue a = ZU_TRY(item(pair, 0));
    const PyValue b = ZU_TRY(item(pair, 1));
    const PyValue twice = ZU_TRY(mul(lit(2), ZU_TRY(abs(ZU_TRY(sub(a, b))))));
    ZU_TRY(append(terms, ZU_TRY(div(twice, ZU_TRY(magnitude(a, b))))));
  }
  const PyValue smape = ZU_TRY(percent_mean(terms, ZU_TRY(len(s.y))));
  return measure_and_count("smape", smape, ZU_TRY(len(s.y)));
}

// The forecasts' MAE scaled by the in-sample MAE of the naive forecast that repeats the value sp
// periods before (sp = 1: the previous value). Below 1, the forecasts beat that benchmark.
ProcedureResult mean_absolute_scaled_error(PyValue y_train, PyValue y, PyValue f, PyValue sp) {
  y_train = ZU_TRY(check_series(y_train, "the training data"));
  const Scored s = ZU_TRY(scored(y, f, y_train));
  y_train = ZU_TRY(divided(y_train, s.scale));
  sp = ZU_TRY(check_whole(sp, "the seasonal period sp", lit(1), none()));
  const PyValue n_train = ZU_TRY(len(y_train));
  if (ZU_TRY(le(n_train, sp))) return reject(std::string(text(Text::MaseTrainingTooShort)));

  const std::int64_t lag = ZU_TRY(to_i64(sp));
  const PyValue changes =
      ZU_TRY(generate(lag, ZU_TRY(to_i64(n_train)), [&](std::int64_t t) -> ProcedureResult {
        const PyValue now = ZU_TRY(item(y_train, t));
        const PyValue before = ZU_TRY(item(y_train, ZU_TRY(int_sub(t, lag))));
        return abs(ZU_TRY(sub(now, before)));
      }));
  const PyValue change_sum = ZU_TRY(fsum(changes));
  const PyValue scale = ZU_TRY(div(change_sum, ZU_TRY(sub(n_train, sp))));
  if (eq(scale, lit(0))) return reject(std::string(text(Text::MaseZeroScale)));

  const PyValue mae = ZU_TRY(mean_abs(s.e));
  const PyValue mase = ZU_TRY(div(mae, scale));
  const PyValue mae_out = ZU_TRY(rescaled(mae, s.scale, 1));
  const PyValue scale_out = ZU_TRY(rescaled(scale, s.scale, 1));
  return outputs({{"mase", mase}, {"mae", mae_out}, {"scale", scale_out}});
}

}  // namespace ts::bodies
