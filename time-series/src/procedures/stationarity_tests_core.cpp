// The Dickey-Fuller regression and the KPSS statistic on runtime values.
#include "procedures/stationarity_tests_core.h"

#include <cstdint>
#include <string>

#include "procedures/autocorrelation_core.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/ols.h"
#include "procedures/texts.h"

namespace ts {

namespace {

PyError refused(Text message) { return reject(std::string(text(message))); }

// Residuals whose sum of squares is at most 1e-24 times the sum of squares of the series about
// its mean (a root mean square below about 1e-12 of the data's spread) are the rounding noise of
// an exact fit: a test statistic built on them means nothing, and an exactly zero one would
// divide by zero. The spread, not the raw size: small moves about a large level are genuine.
Result<bool> exact_fit(const PyValue& ssr, const PyValue& x) {
  const PyValue spread = ZU_TRY(sum_of_squares(ZU_TRY(deviations(x))));
  return le(ssr, ZU_TRY(mul(lit(1e-24), spread)));
}

}  // namespace

// Dickey and Fuller (1979); with lagged differences, Said and Dickey (1984).
ProcedureResult df_core(const PyValue& x_in, const PyValue& p_in, PyValue regression,
                        const PyValue& by_rows) {
  // Every statistic here is free of the data's scale: computed on values near 1, no square or
  // product of the data leaves the range of doubles, whatever the data's size.
  PyValue x = ZU_TRY(scaled_down(ZU_TRY(check_series(x_in, "the series")))).values;
  const PyValue p = ZU_TRY(check_whole(p_in, "the number of lagged differences", lit(0), lit(12)));
  if (!truth(regression)) regression = lit("c");
  if (!ZU_TRY(contains(tuple_of({lit("n"), lit("c"), lit("ct")}), regression))) {
    return refused(Text::RegressionChoice);
  }
  ZU_TRY(check_not_constant(x, "the series"));
  const PyValue terms = zu::py_new_dict({{lit("n"), lit(0)}, {lit("c"), lit(1)},
                                         {lit("ct"), lit(2)}});
  const PyValue k = ZU_TRY(item(terms, regression));
  const PyValue half = ZU_TRY(floordiv(ZU_TRY(len(x)), lit(2)));
  const PyValue room = ZU_TRY(sub(ZU_TRY(sub(half, k)), lit(1)));
  if (ZU_TRY(lt(room, p))) return refused(Text::TooManyLags);
  // With a constant in the regression the level enters about its mean: the constant absorbs the
  // shift and gamma, its standard error and tau are unchanged, while small moves about a large
  // level no longer look collinear with the constant.
  if (ZU_TRY(le(lit(1), k))) x = ZU_TRY(deviations(x));

  const std::int64_t n = ZU_TRY(size(x));
  const PyValue dx = ZU_TRY(generate(1, n, [&](std::int64_t i) -> ProcedureResult {
    const PyValue now = ZU_TRY(item(x, i));
    return sub(now, ZU_TRY(item(x, i - 1)));
  }));

  const std::int64_t lags = ZU_TRY(to_i64(p));
  const PyValue rows = list_of({});
  const PyValue y = list_of({});
  const std::int64_t ndx = ZU_TRY(size(dx));
  for (std::int64_t t = lags, i = 0; t < ndx; ++t, ++i) {
    const PyValue lagged_level = ZU_TRY(item(x, t));
    const PyValue level = list_of({lagged_level});
    const PyValue lagged = ZU_TRY(generate(1, lags + 1, [&](std::int64_t j) {
      return item(dx, t - j);
    }));
    const PyValue row = ZU_TRY(add(level, lagged));
    if (ZU_TRY(le(lit(1), k))) ZU_TRY(append(row, lit(1.0)));
    if (eq(k, lit(2))) ZU_TRY(append(row, ZU_TRY(to_float(ZU_TRY(add(lit(i), lit(1)))))));
    ZU_TRY(append(rows, row));
    ZU_TRY(append(y, ZU_TRY(item(dx, t))));
  }
  const PyValue columns = ZU_TRY(len(ZU_TRY(item(rows, 0))));
  if (ZU_TRY(le(ZU_TRY(len(rows)), columns))) return refused(Text::TooShortForRegression);

  const PyValue fit = ZU_TRY(ols_qr(rows, y));
  const PyValue beta = ZU_TRY(item(fit, 0));
  const PyValue resid = ZU_TRY(item(fit, 1));
  const PyValue d = ZU_TRY(item(fit, 2));
  const PyValue nobs = ZU_TRY(len(y));
  const PyValue ssr = ZU_TRY(sum_of_squares(resid));
  if (ZU_TRY(exact_fit(ssr, x))) return refused(Text::ExactTrend);
  const PyValue dof = truth(by_rows) ? nobs : ZU_TRY(sub(nobs, columns));
  const PyValue s2 = ZU_TRY(div(ssr, dof));
  const PyValue se = ZU_TRY(sqrt(ZU_TRY(mul(s2, ZU_TRY(item(d, 0))))));
  const PyValue gamma = ZU_TRY(item(beta, 0));
  const PyValue tau = ZU_TRY(div(gamma, se));
  return outputs({{"tau", tau}, {"gamma", gamma}, {"se", se}, {"nobs", nobs}});
}

// Kwiatkowski, Phillips, Schmidt and Shin (1992), with the Newey-West (Bartlett) long-run
// variance.
ProcedureResult kpss_core(const PyValue& x_in, const PyValue& nlags_in, PyValue regression,
                          const PyValue& flat_weights) {
  // The statistic is free of the data's scale; the long-run variance is scaled back.
  const ScaledSeries scaled = ZU_TRY(scaled_down(ZU_TRY(check_series(x_in, "the series"))));
  const PyValue x = scaled.values;
  ZU_TRY(check_min_count(x, lit(4), "the series"));
  ZU_TRY(check_not_constant(x, "the series"));
  const PyValue nlags = ZU_TRY(check_whole(nlags_in, "the number of lags", lit(0), none()));
  if (!truth(regression)) regression = lit("c");
  if (!ZU_TRY(contains(tuple_of({lit("c"), lit("ct")}), regression))) {
    return refused(Text::KpssRegressionChoice);
  }
  const PyValue n = ZU_TRY(len(x));
  if (ZU_TRY(le(n, nlags))) return refused(Text::LagsNotBelowN);

  // The residuals about the mean; about a line, those of the deviations (the same residuals,
  // with the level taken out before the fit rather than by it).
  PyValue e = ZU_TRY(deviations(x));
  if (eq(regression, lit("ct"))) {
    const PyValue X = list_of({});
    for (const PyValue& tv : ZU_TRY(items(ZU_TRY(time_index(n))))) {
      ZU_TRY(append(X, list_of({lit(1.0), tv})));
    }
    e = ZU_TRY(item(ZU_TRY(ols_qr(X, e)), 1));
  }

  PyValue s = lit(0.0);
  PyValue eta = lit(0.0);
  for (const PyValue& v : ZU_TRY(items(e))) {
    s = ZU_TRY(add(s, v));
    eta = ZU_TRY(add(eta, ZU_TRY(mul(s, s))));
  }
  eta = ZU_TRY(div(eta, ZU_TRY(mul(n, n))));

  PyValue acc = ZU_TRY(sum_of_squares(e));
  if (ZU_TRY(exact_fit(acc, x))) return refused(Text::ExactTrend);
  const std::int64_t count = ZU_TRY(to_i64(n));
  const std::int64_t last = ZU_TRY(to_i64(nlags));
  for (std::int64_t j = 1; j <= last; ++j) {
    PyValue w = lit(1.0);
    if (!truth(flat_weights)) {
      const PyValue span = ZU_TRY(add(nlags, lit(1.0)));
      w = ZU_TRY(sub(lit(1.0), ZU_TRY(div(lit(j), span))));
    }
    const PyValue g = ZU_TRY(fsum_range(j, count, [&](std::int64_t t) -> ProcedureResult {
      const PyValue now = ZU_TRY(item(e, t));
      return mul(now, ZU_TRY(item(e, t - j)));
    }));
    acc = ZU_TRY(add(acc, ZU_TRY(mul(ZU_TRY(mul(lit(2), w)), g))));
  }
  const PyValue lrv = ZU_TRY(div(acc, n));
  if (ZU_TRY(le(lrv, lit(0)))) return refused(Text::LongRunVarianceNotPositive);
  const PyValue kpss = ZU_TRY(div(eta, lrv));
  const PyValue long_run_variance = ZU_TRY(rescaled(lrv, scaled.scale, 2));
  return outputs({{"kpss", kpss}, {"long_run_variance", long_run_variance}});
}

}  // namespace ts
