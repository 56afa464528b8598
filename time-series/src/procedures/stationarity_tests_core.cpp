// The Dickey-Fuller regression and the KPSS statistic: the checks and the statistic on runtime
// values, the loops over the series on its doubles with the runtime's values and work steps.
#include "procedures/stationarity_tests_core.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "procedures/autocorrelation_core.h"
#include "procedures/checks.h"
#include "procedures/native_kernels.h"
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
Result<bool> exact_fit(const PyValue& ssr, std::span<const double> x) {
  std::vector<double> d(x.begin(), x.end());
  ZU_TRY(subtract_mean(d));
  const PyValue spread = ZU_TRY(sum_of_squares(d));
  return le(ssr, ZU_TRY(mul(lit(1e-24), spread)));
}

}  // namespace

// Dickey and Fuller (1979); with lagged differences, Said and Dickey (1984).
ProcedureResult df_core(const PyValue& x_in, const PyValue& p_in, PyValue regression,
                        const PyValue& by_rows) {
  // Every statistic here is free of the data's scale: computed on values near 1, no square or
  // product of the data leaves the range of doubles, whatever the data's size.
  std::vector<double> x = ZU_TRY(check_series_values(x_in, "the series"));
  ZU_TRY(scale_down(x));
  const PyValue p = ZU_TRY(check_whole(p_in, "the number of lagged differences", lit(0), lit(12)));
  if (!truth(regression)) regression = lit("c");
  if (!ZU_TRY(contains(tuple_of({lit("n"), lit("c"), lit("ct")}), regression))) {
    return refused(Text::RegressionChoice);
  }
  ZU_TRY(check_not_constant(x, "the series"));
  const PyValue terms = zu::py_new_dict({{lit("n"), lit(0)}, {lit("c"), lit(1)},
                                         {lit("ct"), lit(2)}});
  const PyValue k = ZU_TRY(item(terms, regression));
  const PyValue n_value = lit(static_cast<std::int64_t>(x.size()));
  const PyValue half = ZU_TRY(floordiv(n_value, lit(2)));
  const PyValue room = ZU_TRY(sub(ZU_TRY(sub(half, k)), lit(1)));
  if (ZU_TRY(lt(room, p))) return refused(Text::TooManyLags);
  // With a constant in the regression the level enters about its mean: the constant absorbs the
  // shift and gamma, its standard error and tau are unchanged, while small moves about a large
  // level no longer look collinear with the constant.
  if (ZU_TRY(le(lit(1), k))) ZU_TRY(subtract_mean(x));

  // The regression: row t (t = p .. n - 2) holds x[t], dx[t-1] .. dx[t-p], then 1.0 and the row's
  // number from 1 as its deterministic terms, and its response is dx[t]. Steps: the n - 1
  // differences, and per row the joining of its two lists, the test 1 <= k and for a trend i + 1.
  const std::size_t n = x.size();
  const auto lags = static_cast<std::size_t>(ZU_TRY(to_i64(p)));
  const auto deterministic = static_cast<std::size_t>(ZU_TRY(to_i64(k)));
  // At least n / 2 rows: the lag test above left p <= n // 2 - 1, and n > 1 is not constant.
  const std::size_t rows = n - 1 - lags;
  ZU_TRY(charge_steps((n - 1) + rows * (deterministic == 2 ? 3 : 2)));
  std::vector<double> dx(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) dx[i] = x[i + 1] - x[i];
  std::vector<std::vector<double>> X(1 + lags + deterministic, std::vector<double>(rows));
  std::vector<double> y(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t t = lags + i;
    X[0][i] = x[t];
    for (std::size_t j = 1; j <= lags; ++j) X[j][i] = dx[t - j];
    if (deterministic >= 1) X[lags + 1][i] = 1.0;
    if (deterministic == 2) X[lags + 2][i] = static_cast<double>(i + 1);
    y[i] = dx[t];
  }
  const PyValue columns = lit(static_cast<std::int64_t>(X.size()));
  if (ZU_TRY(le(lit(static_cast<std::int64_t>(rows)), columns))) {
    return refused(Text::TooShortForRegression);
  }

  const LeastSquares fit = ZU_TRY(ols_qr_columns(X, y));
  const PyValue nobs = lit(static_cast<std::int64_t>(rows));
  const PyValue ssr = ZU_TRY(sum_of_squares(fit.residuals));
  if (ZU_TRY(exact_fit(ssr, x))) return refused(Text::ExactTrend);
  const PyValue dof = truth(by_rows) ? nobs : ZU_TRY(sub(nobs, columns));
  const PyValue s2 = ZU_TRY(div(ssr, dof));
  const PyValue se = ZU_TRY(sqrt(ZU_TRY(mul(s2, lit(fit.w[0])))));
  const PyValue gamma = lit(fit.beta[0]);
  const PyValue tau = ZU_TRY(div(gamma, se));
  return outputs({{"tau", tau}, {"gamma", gamma}, {"se", se}, {"nobs", nobs}});
}

// Kwiatkowski, Phillips, Schmidt and Shin (1992), with the Newey-West (Bartlett) long-run
// variance.
ProcedureResult kpss_core(const PyValue& x_in, const PyValue& nlags_in, PyValue regression,
                          const PyValue& flat_weights) {
  // The statistic is free of the data's scale; the long-run variance is scaled back.
  std::vector<double> x = ZU_TRY(check_series_values(x_in, "the series"));
  const PyValue scale = lit(ZU_TRY(scale_down(x)));
  ZU_TRY(check_min_count(x, lit(4), "the series"));
  ZU_TRY(check_not_constant(x, "the series"));
  const PyValue nlags = ZU_TRY(check_whole(nlags_in, "the number of lags", lit(0), none()));
  if (!truth(regression)) regression = lit("c");
  if (!ZU_TRY(contains(tuple_of({lit("c"), lit("ct")}), regression))) {
    return refused(Text::KpssRegressionChoice);
  }
  const PyValue n = lit(static_cast<std::int64_t>(x.size()));
  if (ZU_TRY(le(n, nlags))) return refused(Text::LagsNotBelowN);

  // The residuals about the mean; about a line, those of the deviations (the same residuals,
  // with the level taken out before the fit rather than by it). The line's rows are [1.0, t]
  // for t = 1.0 .. n (time_index: one step, for n + 1).
  std::vector<double> e = x;
  ZU_TRY(subtract_mean(e));
  const std::size_t count = e.size();
  if (eq(regression, lit("ct"))) {
    ZU_TRY(charge_steps(1));
    std::vector<std::vector<double>> line(2, std::vector<double>(count, 1.0));
    for (std::size_t t = 0; t < count; ++t) line[1][t] = static_cast<double>(t + 1);
    e = ZU_TRY(ols_qr_columns(line, e)).residuals;
  }

  // The running partial sum s and the sum eta of its squares: per value s + v, s * s and the
  // sum.
  ZU_TRY(charge_steps(3 * static_cast<std::uint64_t>(count)));
  double partial = 0.0, squares = 0.0;
  for (const double v : e) {
    partial = partial + v;
    squares = squares + partial * partial;
  }
  const PyValue eta = ZU_TRY(div(lit(squares), ZU_TRY(mul(n, n))));

  // The Bartlett-weighted autocovariances: per lag, its weight 1 - j / (L + 1.0) (three steps,
  // none for flat weights), the n - j products and the three operations adding 2 w g.
  const PyValue squared_residuals = ZU_TRY(sum_of_squares(e));
  if (ZU_TRY(exact_fit(squared_residuals, x))) return refused(Text::ExactTrend);
  const auto last = static_cast<std::size_t>(ZU_TRY(to_i64(nlags)));
  const bool flat = truth(flat_weights);
  const auto lags = static_cast<std::uint64_t>(last);
  const std::uint64_t products = lags * count - lags * (lags + 1) / 2;
  ZU_TRY(charge_steps(products + (flat ? 3 : 6) * lags));
  double acc = squared_residuals.as_float();
  if (last > 0) {
    const std::vector<double> g = ZU_TRY(lagged_product_sums(e, 1, last));
    const double span = static_cast<double>(last) + 1.0;
    for (std::size_t j = 1; j <= last; ++j) {
      const double w = flat ? 1.0 : 1.0 - static_cast<double>(j) / span;
      acc = acc + (2.0 * w) * g[j - 1];
    }
  }
  const PyValue lrv = ZU_TRY(div(lit(acc), n));
  if (ZU_TRY(le(lrv, lit(0)))) return refused(Text::LongRunVarianceNotPositive);
  const PyValue kpss = ZU_TRY(div(eta, lrv));
  const PyValue long_run_variance = ZU_TRY(rescaled(lrv, scale, 2));
  return outputs({{"kpss", kpss}, {"long_run_variance", long_run_variance}});
}

}  // namespace ts
