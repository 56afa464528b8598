// Sample autocovariances and autocorrelations, the Durbin-Levinson recursion, the lag check and
// the portmanteau statistic with its chi-square tail, on runtime values.
#include "procedures/autocorrelation_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "procedures/checks.h"
#include "procedures/native_kernels.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"
#include "runtime/math.h"

namespace ts {

namespace {

PyError refused(Text message) { return reject(std::string(text(message))); }

// The deviations x[t] - mean, divided by the power of two 2^e that brings the largest into
// [0.5, 1): their products and the sums of those stay in range for any series of finite values,
// and the division is exact (short of deviations some 2^1000 below the largest, whose products
// are lost against the others anyway), so a sum of products is the unscaled one times 2^-2e
// exactly.
struct ScaledDeviations {
  std::vector<double> d;
  int e = 0;
};

ScaledDeviations scaled_deviations(const std::vector<double>& x, double mean) {
  ScaledDeviations s;
  s.d.reserve(x.size());
  double largest = 0.0;
  for (const double v : x) {
    s.d.push_back(v - mean);
    largest = std::max(largest, std::fabs(s.d.back()));
  }
  if (largest > 0.0 && std::isfinite(largest)) {
    std::frexp(largest, &s.e);
    for (double& v : s.d) v = std::ldexp(v, -s.e);
  }
  return s;
}

// fsum over t < n - k of d[t] d[t + k] for k = first .. last, charged as the runtime loop of
// sample_acov counts it: four steps per term (the two deviations, the index t + k and the
// product).
Result<std::vector<double>> lag_sums(const ScaledDeviations& s, std::int64_t first,
                                     std::int64_t last) {
  const auto n = static_cast<std::uint64_t>(s.d.size());
  std::uint64_t terms = 0;
  for (auto k = static_cast<std::uint64_t>(first); k <= static_cast<std::uint64_t>(last) && k < n;
       ++k) {
    terms += n - k;
  }
  ZU_TRY(charge_steps(4 * terms));
  return lagged_product_sums(s.d, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
}

}  // namespace

ProcedureResult sample_acov(const PyValue& x, const PyValue& k, const PyValue& xbar) {
  const PyValue n = ZU_TRY(len(x));
  const PyValue mean = xbar.is_none() ? ZU_TRY(series_mean(x)) : xbar;
  const std::int64_t m = ZU_TRY(to_i64(ZU_TRY(sub(n, k))));
  const std::int64_t lag = ZU_TRY(to_i64(k));
  // A negative lag runs the sum past the end of x, where x[n] is out of range.
  if (lag < 0) return item(x, ZU_TRY(size(x)));
  const ScaledDeviations s = scaled_deviations(ZU_TRY(float_values(x)), ZU_TRY(to_f64(mean)));
  if (m <= 0) return div(lit(0.0), n);
  const PyValue scaled = ZU_TRY(div(lit(ZU_TRY(lag_sums(s, lag, lag))[0]), n));
  // The scale back, where the value has one: ldexp rounds once, like the unscaled arithmetic.
  return lit(std::ldexp(scaled.as_float(), 2 * s.e));
}

ProcedureResult sample_acf(const PyValue& x, const PyValue& K) {
  const PyValue xbar = ZU_TRY(series_mean(x));
  const PyValue n = ZU_TRY(len(x));
  const ScaledDeviations s = scaled_deviations(ZU_TRY(float_values(x)), ZU_TRY(to_f64(xbar)));
  // c_j / c_0 with both in the same scale: the factor 2^-2e cancels exactly.
  const PyValue c0 = ZU_TRY(div(lit(ZU_TRY(lag_sums(s, 0, 0))[0]), n));
  if (eq(c0, lit(0))) return refused(Text::SeriesNotConstant);
  const std::int64_t last = ZU_TRY(to_i64(ZU_TRY(add(K, lit(1)))));
  std::vector<PyValue> r = {lit(1.0)};
  if (last <= 1) return list_of(std::move(r));
  const std::vector<double> sums = ZU_TRY(lag_sums(s, 1, last - 1));
  for (const double sum : sums) r.push_back(ZU_TRY(div(ZU_TRY(div(lit(sum), n)), c0)));
  return list_of(std::move(r));
}

// phi_kk = (r_k - sum_j phi_{k-1,j} r_{k-j}) / v_{k-1}, phi_kj = phi_{k-1,j} - phi_kk phi_{k-1,k-j},
// v_k = v_{k-1} (1 - phi_kk^2), v_0 = 1 (Durbin 1960; Brockwell and Davis, section 5.2).
ProcedureResult durbin_levinson(const PyValue& rho, const PyValue& p) {
  PyValue phi = list_of({});
  const PyValue pacf = list_of({});
  PyValue v = lit(1.0);
  const std::int64_t last = ZU_TRY(to_i64(ZU_TRY(add(p, lit(1)))));
  for (std::int64_t k = 1; k < last; ++k) {
    const PyValue fitted = ZU_TRY(fsum_range(0, k - 1, [&](std::int64_t j) -> ProcedureResult {
      const PyValue coef = ZU_TRY(item(phi, j));
      const PyValue lag = ZU_TRY(sub(lit(k - 1), lit(j)));
      return mul(coef, ZU_TRY(item(rho, lag)));
    }));
    const PyValue num = ZU_TRY(sub(ZU_TRY(item(rho, k)), fitted));
    const PyValue phi_kk = ZU_TRY(div(num, v));
    if (!ZU_TRY(lt(ZU_TRY(abs(phi_kk)), lit(1)))) return refused(Text::NotPositiveDefinite);
    // Every update reads the previous order's coefficients.
    const PyValue updated = ZU_TRY(generate(0, k - 1, [&](std::int64_t j) -> ProcedureResult {
      const PyValue old = ZU_TRY(item(phi, j));
      return sub(old, ZU_TRY(mul(phi_kk, ZU_TRY(item(phi, (k - 2) - j)))));
    }));
    phi = ZU_TRY(add(updated, list_of({phi_kk})));
    ZU_TRY(append(pacf, phi_kk));
    v = ZU_TRY(mul(v, ZU_TRY(sub(lit(1), ZU_TRY(mul(phi_kk, phi_kk))))));
  }
  return tuple_of({phi, pacf, v});
}

ProcedureResult sum_of_squares(std::span<const double> values) {
  ZU_TRY(charge_steps(values.size()));
  return exact_dot(values, values);
}

ProcedureResult sum_of_squares(const PyValue& list) {
  if (all_floats(list)) return sum_of_squares(ZU_TRY(float_values(list)));
  const std::int64_t n = ZU_TRY(size(list));
  return fsum_range(0, n, [&](std::int64_t i) -> ProcedureResult {
    const PyValue v = ZU_TRY(item(list, i));
    return mul(v, v);
  });
}

ProcedureResult check_lag(const PyValue& x, const PyValue& k, const PyValue& lo) {
  const PyValue series = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(series, lit(3), "the series"));
  ZU_TRY(check_not_constant(series, "the series"));
  const PyValue hi = ZU_TRY(sub(ZU_TRY(len(series)), lit(1)));
  const PyValue lag = ZU_TRY(check_whole(k, "the lag k", lo, hi));
  return tuple_of({series, lag});
}

ProcedureResult portmanteau_core(const PyValue& x, const PyValue& h, const PyValue& ljung,
                                 const PyValue& model_df) {
  const PyValue series = ZU_TRY(check_series(x, "the series"));
  ZU_TRY(check_min_count(series, lit(3), "the series"));
  ZU_TRY(check_not_constant(series, "the series"));
  const PyValue hi = ZU_TRY(sub(ZU_TRY(len(series)), lit(1)));
  const PyValue lags = ZU_TRY(check_whole(h, "the number of lags h", lit(1), hi));
  const PyValue fitted = ZU_TRY(
      check_whole(model_df, "the fitted-model degrees of freedom", lit(0), none()));
  if (ZU_TRY(le(lags, fitted))) return refused(Text::LagsNotAboveModelDf);

  const PyValue n = ZU_TRY(len(series));
  const PyValue r = ZU_TRY(sample_acf(series, lags));
  const std::int64_t last = ZU_TRY(to_i64(lags)) + 1;
  const auto squared = [&](std::int64_t k) -> ProcedureResult {
    return pow(ZU_TRY(item(r, k)), lit(2));
  };
  PyValue q;
  if (truth(ljung)) {
    const PyValue c = ZU_TRY(mul(n, ZU_TRY(add(n, lit(2)))));
    q = ZU_TRY(mul(c, ZU_TRY(fsum_range(1, last, [&](std::int64_t k) -> ProcedureResult {
      const PyValue sq = ZU_TRY(squared(k));
      return div(sq, ZU_TRY(sub(n, lit(k))));
    }))));
  } else {
    q = ZU_TRY(mul(n, ZU_TRY(fsum_range(1, last, squared))));
  }
  const PyValue df = ZU_TRY(sub(lags, fitted));
  const PyValue p = ZU_TRY(round12(ZU_TRY(chi2_sf(q, df))));
  return outputs({{"q", q}, {"p_value", p}, {"df", df}});
}

ProcedureResult chi2_sf(const PyValue& x, const PyValue& k) {
  const PyValue a = ZU_TRY(div(k, lit(2.0)));
  return gammaincc(a, ZU_TRY(div(x, lit(2.0))));
}

ProcedureResult gammaincc(const PyValue& a, const PyValue& x) {
  if (ZU_TRY(le(x, lit(0)))) return lit(1.0);
  const PyValue a_log_x = ZU_TRY(mul(a, ZU_TRY(zu::call_math("log", x))));
  const PyValue lp = ZU_TRY(sub(ZU_TRY(sub(a_log_x, x)), ZU_TRY(zu::call_math("lgamma", a))));

  if (ZU_TRY(lt(x, ZU_TRY(add(a, lit(1.0)))))) {
    // P(a, x) = e^-x x^a / Gamma(a) * sum_n x^n / (a (a+1) ... (a+n)); Q = 1 - P.
    PyValue ap = a;
    PyValue total = ZU_TRY(div(lit(1.0), a));
    PyValue delta = total;
    for (int n = 0; n < 100000; ++n) {
      ap = ZU_TRY(add(ap, lit(1.0)));
      delta = ZU_TRY(mul(delta, ZU_TRY(div(x, ap))));
      total = ZU_TRY(add(total, delta));
      const PyValue size = ZU_TRY(abs(delta));
      if (ZU_TRY(lt(size, ZU_TRY(mul(ZU_TRY(abs(total)), lit(1e-17)))))) break;
    }
    return sub(lit(1.0), ZU_TRY(mul(total, ZU_TRY(zu::call_math("exp", lp)))));
  }

  // Q(a, x) = e^-x x^a / Gamma(a) * 1/(x+1-a- 1(1-a)/(x+3-a- 2(2-a)/(x+5-a- ...))), evaluated
  // by the modified Lentz method.
  const PyValue tiny = lit(1e-300);
  PyValue b = ZU_TRY(sub(ZU_TRY(add(x, lit(1.0))), a));
  PyValue c = ZU_TRY(div(lit(1.0), tiny));
  PyValue d = ZU_TRY(div(lit(1.0), b));
  PyValue hh = d;
  for (std::int64_t i = 1; i < 100000; ++i) {
    const PyValue minus_i = ZU_TRY(neg(lit(i)));
    const PyValue an = ZU_TRY(mul(minus_i, ZU_TRY(sub(lit(i), a))));
    b = ZU_TRY(add(b, lit(2.0)));
    d = ZU_TRY(add(ZU_TRY(mul(an, d)), b));
    if (ZU_TRY(lt(ZU_TRY(abs(d)), tiny))) d = tiny;
    c = ZU_TRY(add(b, ZU_TRY(div(an, c))));
    if (ZU_TRY(lt(ZU_TRY(abs(c)), tiny))) c = tiny;
    d = ZU_TRY(div(lit(1.0), d));
    const PyValue delta = ZU_TRY(mul(d, c));
    hh = ZU_TRY(mul(hh, delta));
    if (ZU_TRY(lt(ZU_TRY(abs(ZU_TRY(sub(delta, lit(1.0))))), lit(4e-16)))) break;
  }
  return mul(ZU_TRY(zu::call_math("exp", lp)), hh);
}

}  // namespace ts
