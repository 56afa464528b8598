// Bodies of the topic Autocorrelation: sample autocovariance, autocorrelation and partial
// autocorrelation at a lag, Bartlett's standard error, and the portmanteau tests.
#include <string>

#include "procedures/autocorrelation_core.h"
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {

namespace {

// The series and the lag checked for a lag-k autocorrelation, with r_0..r_k.
struct LagAcf {
  PyValue x, k, r;
};

Result<LagAcf> lag_acf(const PyValue& x, const PyValue& k) {
  const PyValue checked = ZU_TRY(check_lag(x, k, lit(1)));
  // The autocorrelations are free of the data's scale; computed on values near 1, none of the
  // products leaves the range of doubles.
  const PyValue series = ZU_TRY(scaled_down(ZU_TRY(item(checked, 0)))).values;
  const PyValue lag = ZU_TRY(item(checked, 1));
  const PyValue r = ZU_TRY(sample_acf(series, lag));
  return LagAcf{series, lag, r};
}

}  // namespace

// c_k and c_0 about the series mean, both with divisor n. A constant series is fine here: both
// are 0.0.
ProcedureResult sample_autocovariance(PyValue x, PyValue k) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(2), "the series"));
  const PyValue hi = ZU_TRY(sub(ZU_TRY(len(x)), lit(1)));
  k = ZU_TRY(check_whole(k, "the lag k", lit(0), hi));
  // Computed on values near 1 and scaled back by the square of the scale, so that only a result
  // beyond the range of doubles is refused, never a product on the way.
  const ScaledSeries scaled = ZU_TRY(scaled_down(x));
  x = scaled.values;
  const PyValue xbar = ZU_TRY(series_mean(x));
  const PyValue acov = ZU_TRY(sample_acov(x, k, xbar));
  const PyValue gamma0 = ZU_TRY(sample_acov(x, lit(0), xbar));
  const PyValue acov_out = ZU_TRY(rescaled(acov, scaled.scale, 2));
  const PyValue gamma0_out = ZU_TRY(rescaled(gamma0, scaled.scale, 2));
  return outputs({{"acov", acov_out}, {"gamma0", gamma0_out}});
}

// r_k and the list r_1..r_k.
ProcedureResult sample_autocorrelation(PyValue x, PyValue k) {
  const LagAcf c = ZU_TRY(lag_acf(x, k));
  const PyValue r = c.r;
  k = c.k;
  const PyValue acf = ZU_TRY(item(r, k));
  const PyValue acf_list = ZU_TRY(slice(r, 1, std::nullopt));
  return outputs({{"acf", acf}, {"acf_list", acf_list}});
}

// phi_kk and the list phi_11..phi_kk from the Durbin-Levinson recursion on r_0..r_k. The lag
// stays below n // 2: beyond it the sample partial autocorrelations rest on too few products.
ProcedureResult sample_partial_autocorrelation(PyValue x, PyValue k) {
  x = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(x, lit(4), "the series"));
  ZU_TRY(check_not_constant(x, "the series"));
  k = ZU_TRY(check_whole(k, "the lag k", lit(1), none()));
  const PyValue half = ZU_TRY(floordiv(ZU_TRY(len(x)), lit(2)));
  if (ZU_TRY(le(half, k))) {
    // The bound itself, so that an odd n reads right: for n = 5 the lag must be below 2.
    const std::string bound = ZU_TRY(format(half, ""));
    return reject("the lag k" + std::string(text(Text::LessThan)) + bound +
                  std::string(text(Text::HalfTheValues)));
  }
  const PyValue r = ZU_TRY(sample_acf(ZU_TRY(scaled_down(x)).values, k));
  const PyValue pacf = ZU_TRY(item(ZU_TRY(durbin_levinson(r, k)), 1));
  const PyValue last = ZU_TRY(item(pacf, -1));
  return outputs({{"pacf", last}, {"pacf_list", pacf}});
}

// se_k = sqrt((1 + 2 sum_{j<k} r_j^2) / n), the standard error of r_k when the autocorrelations
// from lag k on vanish (Bartlett 1946), and the half-width of the 95 % band.
ProcedureResult bartlett_standard_error(PyValue x, PyValue k) {
  const LagAcf c = ZU_TRY(lag_acf(x, k));
  const PyValue r = c.r;
  k = c.k;
  const PyValue earlier = ZU_TRY(slice(r, 1, ZU_TRY(to_i64(k))));
  const PyValue s = ZU_TRY(sum_of_squares(earlier));
  const PyValue inflated = ZU_TRY(add(lit(1), ZU_TRY(mul(lit(2), s))));
  const PyValue se = ZU_TRY(sqrt(ZU_TRY(div(inflated, ZU_TRY(len(c.x))))));
  const PyValue half_width = ZU_TRY(mul(ZU_TRY(Z975()), se));
  const PyValue acf = ZU_TRY(item(r, k));
  return outputs({{"se", se}, {"half_width_95", half_width}, {"acf", acf}});
}

// Box-Pierce (ljung false) or Ljung-Box (ljung true).
// The series goes to the test divided by the power of two of its size (the statistic is free of
// the scale), after the check that the test itself makes first.
ProcedureResult portmanteau_test(PyValue x, PyValue h, PyValue model_df, PyValue ljung) {
  x = ZU_TRY(scaled_down(ZU_TRY(check_series(x, "the series")))).values;
  return portmanteau_core(x, h, ljung, model_df);
}

}  // namespace ts::bodies
