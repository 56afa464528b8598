// Bodies of the topic ARIMA models: forecasts from a model with known coefficients, and AR
// fits by the Yule-Walker equations and by conditional least squares.
#include <cstdint>
#include <string>

#include "procedures/arma_checks.h"
#include "procedures/autocorrelation_core.h"
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/ols.h"
#include "procedures/texts.h"

namespace ts::bodies {

// The h-step forecast of a stationary AR(1) with known mean, mu + phi^h (x - mu), and, when the
// innovation variance sigma2 is given, the forecast error variance
// sigma2 (1 - phi^(2h)) / (1 - phi^2) with the 95 % interval around the forecast. Every output
// is rounded to 12 significant digits; the interval is built on the rounded forecast and the
// unrounded variance. sigma2 is checked only after the forecast, as an optional extra.
ProcedureResult ar1_forecast(PyValue x, PyValue phi, PyValue mu, PyValue h, PyValue sigma2) {
  x = ZU_TRY(check_finite(x, "the last value"));
  phi = ZU_TRY(check_finite(phi, "phi"));
  mu = ZU_TRY(check_finite(mu, "the mean"));
  if (!ZU_TRY(lt(ZU_TRY(abs(phi)), lit(1)))) {
    return reject(std::string(text(Text::Ar1NotStationary)));
  }
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(100000)));

  const PyValue decay = ZU_TRY(pow(phi, h));
  const PyValue gap = ZU_TRY(sub(x, mu));
  const PyValue pulled = ZU_TRY(mul(decay, gap));
  const PyValue out = outputs({{"forecast", ZU_TRY(round12(ZU_TRY(add(mu, pulled))))}});
  if (sigma2.is_none()) return out;

  sigma2 = ZU_TRY(check_positive(sigma2, "the innovation variance"));
  const PyValue two_h = ZU_TRY(mul(lit(2), h));
  const PyValue kept = ZU_TRY(sub(lit(1), ZU_TRY(pow(phi, two_h))));
  const PyValue numerator = ZU_TRY(mul(sigma2, kept));
  const PyValue denominator = ZU_TRY(sub(lit(1), ZU_TRY(mul(phi, phi))));
  const PyValue v = ZU_TRY(div(numerator, denominator));
  ZU_TRY(zu::py_setitem(out, lit("variance"), ZU_TRY(round12(v))));

  // forecast -/+ z sqrt(v), the forecast read back from the Dict (rounded), z and sqrt(v)
  // formed afresh for each bound.
  const auto bound = [&](bool upper) -> ProcedureResult {
    const PyValue forecast = ZU_TRY(item(out, lit("forecast")));
    const PyValue z = ZU_TRY(Z975());
    const PyValue half_width = ZU_TRY(mul(z, ZU_TRY(sqrt(v))));
    return round12(ZU_TRY(upper ? add(forecast, half_width) : sub(forecast, half_width)));
  };
  ZU_TRY(zu::py_setitem(out, lit("lower"), ZU_TRY(bound(false))));
  ZU_TRY(zu::py_setitem(out, lit("upper"), ZU_TRY(bound(true))));
  return out;
}

namespace {

PyError refused(Text message) { return reject(std::string(text(message))); }

// f = sum_i phi_i * hist[-1 - i], exactly summed: phi_1 times the latest value.
ProcedureResult ar_step(const PyValue& phi, const PyValue& hist) {
  const std::int64_t p = ZU_TRY(size(phi));
  return fsum_range(0, p, [&](std::int64_t i) -> ProcedureResult {
    const PyValue coef = ZU_TRY(item(phi, i));
    return mul(coef, ZU_TRY(item(hist, -1 - i)));
  });
}

}  // namespace

// Forecasts for steps 1..h of x_t = c + phi_1 x_{t-1} + ... + phi_p x_{t-p}: each step's
// forecast joins the history, so observed values stand where they exist.
ProcedureResult ar_forecast(PyValue x, PyValue phi, PyValue c, PyValue h) {
  x = ZU_TRY(check_series(x, "the series"));
  phi = ZU_TRY(check_series(phi, "the coefficients"));
  c = ZU_TRY(check_finite(c, "the constant"));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(500)));
  const PyValue p = ZU_TRY(len(phi));
  if (ZU_TRY(lt(ZU_TRY(len(x)), p))) return refused(Text::SeriesShorterThanP);
  const PyValue hist = list_of(ZU_TRY(items(x)));
  const PyValue forecasts = list_of({});
  const std::int64_t steps = ZU_TRY(to_i64(h));
  for (std::int64_t step = 0; step < steps; ++step) {
    const PyValue f = ZU_TRY(add(c, ZU_TRY(ar_step(phi, hist))));
    ZU_TRY(append(hist, f));
    ZU_TRY(append(forecasts, f));
  }
  const PyValue last = ZU_TRY(item(forecasts, -1));
  return outputs({{"forecasts", forecasts}, {"forecast", last}});
}

// ARIMA(p,1,0) without drift: the differences follow the AR(p) recursion, and the level
// forecasts are the last value plus the cumulated forecast differences.
ProcedureResult arima_p10_forecast(PyValue x, PyValue phi, PyValue h) {
  x = ZU_TRY(check_series(x, "the series"));
  phi = ZU_TRY(check_series(phi, "the coefficients"));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(500)));
  const PyValue p = ZU_TRY(len(phi));
  const PyValue n = ZU_TRY(len(x));
  if (ZU_TRY(lt(n, ZU_TRY(add(p, lit(2)))))) return refused(Text::SeriesShorterThanP2);
  if (!truth(ZU_TRY(lag_poly_stationary(phi)))) return refused(Text::ArNotStationary);
  const PyValue d = ZU_TRY(generate(1, ZU_TRY(to_i64(n)), [&](std::int64_t t) -> ProcedureResult {
    const PyValue now = ZU_TRY(item(x, t));
    return sub(now, ZU_TRY(item(x, t - 1)));
  }));
  PyValue level = ZU_TRY(item(x, -1));
  const PyValue forecasts = list_of({});
  const std::int64_t steps = ZU_TRY(to_i64(h));
  for (std::int64_t step = 0; step < steps; ++step) {
    const PyValue dnext = ZU_TRY(ar_step(phi, d));
    ZU_TRY(append(d, dnext));
    level = ZU_TRY(add(level, dnext));
    ZU_TRY(append(forecasts, level));
  }
  const PyValue last = ZU_TRY(item(forecasts, -1));
  return outputs({{"forecasts", forecasts}, {"forecast", last}});
}

// The AR(p) coefficients that reproduce the autocorrelations rho_1..rho_p, and
// sigma^2 / gamma_0 = prod (1 - phi_kk^2).
ProcedureResult yule_walker_from_autocorrelations(PyValue rho) {
  rho = ZU_TRY(check_series(rho, "the autocorrelations"));
  const PyValue p = ZU_TRY(len(rho));
  const PyValue r = ZU_TRY(add(list_of({lit(1.0)}), rho));
  const PyValue fit = ZU_TRY(durbin_levinson(r, p));
  const PyValue phi = ZU_TRY(item(fit, 0));
  const PyValue phi1 = ZU_TRY(item(phi, 0));
  const PyValue v = ZU_TRY(item(fit, 2));
  return outputs({{"phi", phi}, {"phi1", phi1}, {"variance_ratio", v}});
}

// The partial autocorrelations phi_11..phi_pp of the autocorrelations rho_1..rho_p.
ProcedureResult partial_autocorrelations_from_autocorrelations(PyValue rho) {
  rho = ZU_TRY(check_series(rho, "the autocorrelations"));
  const PyValue r = ZU_TRY(add(list_of({lit(1.0)}), rho));
  const PyValue p = ZU_TRY(len(rho));
  const PyValue pacf = ZU_TRY(item(ZU_TRY(durbin_levinson(r, p)), 1));
  const PyValue last = ZU_TRY(item(pacf, -1));
  return outputs({{"pacf", pacf}, {"last", last}});
}

// The Yule-Walker AR(p) fit of a series: the sample autocorrelations (divisor n) solved by the
// Durbin-Levinson recursion, sigma^2 = c_0 prod (1 - phi_kk^2).
ProcedureResult ar_yule_walker(PyValue x, PyValue p) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(4), "the series"));
  ZU_TRY(check_not_constant(x, "the series"));
  p = ZU_TRY(check_whole(p, "the order p", lit(1), lit(10)));
  if (ZU_TRY(le(ZU_TRY(sub(ZU_TRY(len(x)), lit(1))), p))) return refused(Text::OrderBelowNMinus1);
  // Fitted on values near 1 (phi is free of the scale); sigma^2 is scaled back.
  const ScaledSeries scaled = ZU_TRY(scaled_down(x));
  x = scaled.values;
  const PyValue r = ZU_TRY(sample_acf(x, p));
  const PyValue fit = ZU_TRY(durbin_levinson(r, p));
  const PyValue phi = ZU_TRY(item(fit, 0));
  const PyValue c0 = ZU_TRY(sample_acov(x, lit(0), none()));
  const PyValue sigma2 =
      ZU_TRY(rescaled(ZU_TRY(mul(c0, ZU_TRY(item(fit, 2)))), scaled.scale, 2));
  const PyValue phi1 = ZU_TRY(item(phi, 0));
  return outputs({{"phi", phi}, {"phi1", phi1}, {"sigma2", sigma2}});
}

// Conditional least squares: x_t on (1, x_{t-1}, ..., x_{t-p}) for t = p+1..n, by QR;
// sigma^2 = the residual sum of squares over the n - p rows.
ProcedureResult ar_least_squares(PyValue x, PyValue p) {
  x = ZU_TRY(check_series(x, "the series"));
  p = ZU_TRY(check_whole(p, "the order p", lit(1), lit(10)));
  const PyValue n = ZU_TRY(len(x));
  const PyValue rows_left = ZU_TRY(sub(n, p));
  if (ZU_TRY(le(rows_left, ZU_TRY(add(p, lit(2)))))) return refused(Text::TooFewForAr);
  // Fitted on values near 1 (phi is free of the scale); the constant and sigma^2 are scaled back.
  const ScaledSeries scaled = ZU_TRY(scaled_down(x));
  // The series about its mean m: the lags then carry the moves rather than the level, so small
  // moves about a large level are not collinear with the constant. Shifting every value by m
  // changes only the constant, which becomes c' = c - m (1 - sum phi).
  const Deviations centred = ZU_TRY(deviations_and_mean(scaled.values));
  const PyValue& m = centred.mean;
  x = centred.values;
  const std::int64_t order = ZU_TRY(to_i64(p));
  const std::int64_t count = ZU_TRY(to_i64(n));
  const PyValue X = list_of({});
  for (std::int64_t t = order; t < count; ++t) {
    const PyValue lags = ZU_TRY(generate(1, order + 1, [&](std::int64_t j) {
      return item(x, t - j);
    }));
    ZU_TRY(append(X, ZU_TRY(add(list_of({lit(1.0)}), lags))));
  }
  const PyValue y = ZU_TRY(slice(x, order, std::nullopt));
  const PyValue fit = ZU_TRY(ols_qr(X, y));
  const PyValue beta = ZU_TRY(item(fit, 0));
  const PyValue residuals = ZU_TRY(item(fit, 1));
  const PyValue rss = ZU_TRY(sum_of_squares(residuals));
  const PyValue phi = ZU_TRY(slice(beta, 1, std::nullopt));
  const PyValue persistence = ZU_TRY(sub(lit(1), ZU_TRY(fsum(phi))));
  const PyValue level_part = ZU_TRY(mul(m, persistence));
  const PyValue c = ZU_TRY(rescaled(ZU_TRY(add(ZU_TRY(item(beta, 0)), level_part)),
                                    scaled.scale, 1));
  const PyValue phi1 = ZU_TRY(item(beta, 1));
  const PyValue sigma2 = ZU_TRY(rescaled(ZU_TRY(div(rss, ZU_TRY(len(y)))), scaled.scale, 2));
  return outputs({{"const", c}, {"phi", phi}, {"phi1", phi1}, {"sigma2", sigma2}});
}

}  // namespace ts::bodies
