// Cores of the autocorrelation and AR procedures: sample autocovariances and autocorrelations,
// the Durbin-Levinson recursion, the lag check, and the portmanteau statistic with its
// chi-square tail.
//
// All of them compute through the runtime's operators on runtime values (their counted steps and
// their error texts are the runtime's), keep no state and never change their arguments; the sums
// of lagged products alone run as a native loop (native_kernels.h) on deviations scaled by a
// power of two, which gives the runtime's values wherever those stay in the double range and
// keeps the autocorrelations free of the series' scale beyond it. A rejection is a Value error
// for the user; any other error is the failing operation's own.
#pragma once

#include <span>

#include "procedures/kit.h"

namespace ts {

// c_k = (1/n) sum_{t<n-k} (x[t] - xbar)(x[t+k] - xbar): the divisor is n at every lag, the sum
// exactly rounded (math.fsum). xbar None takes the mean of x; any other value is used as it is.
// A lag k >= n has no terms (0.0). k must be an Int (a Float lag fails with the runtime's Type
// error). A c_k beyond the double range is 0.0 or infinite, as the runtime's arithmetic gives it.
ProcedureResult sample_acov(const PyValue& x, const PyValue& k, const PyValue& xbar);

// [1.0, r_1, ..., r_K] with r_j = c_j / c_0, all lags about the one mean of x, formed from the
// scaled sums, so the same for the series times any power of ten whose values stay finite. A
// series whose deviations from its mean are all 0.0 is refused:
// "the series must not be constant".
ProcedureResult sample_acf(const PyValue& x, const PyValue& K);

// The Durbin-Levinson recursion on rho = [r_0, r_1, ..., r_p] (r_0 never read) for the order p:
// Ok(Tuple(phi, pacf, v)) with the order-p coefficients phi_1..phi_p, the partial
// autocorrelations phi_11..phi_pp and v = prod (1 - phi_kk^2), the innovation variance over
// r_0's variance. ([], [], 1.0) for p = 0. Refused at the first |phi_kk| that is not below 1
// (NaN included): "the autocorrelations are not a valid (positive definite) sequence".
ProcedureResult durbin_levinson(const PyValue& rho, const PyValue& p);

// math.fsum of x * x over the items of a list (each square a runtime product).
ProcedureResult sum_of_squares(const PyValue& list);
// The same over doubles: the products on the doubles, a step each, charged at once.
ProcedureResult sum_of_squares(std::span<const double> values);

// The series and one lag: finite numbers, at least 3 of them, not constant, and a whole lag
// from lo to n - 1. Ok(Tuple(the series as Floats, the lag as an Int)).
ProcedureResult check_lag(const PyValue& x, const PyValue& k, const PyValue& lo);

// The portmanteau test of no autocorrelation up to lag h: Ljung-Box
// n(n+2) sum r_k^2 / (n-k) when ljung is true, Box-Pierce n sum r_k^2 otherwise, against the
// chi-square distribution with h - model_df degrees of freedom.
// Ok(Dict{"q", "p_value" (12 significant digits), "df"}).
ProcedureResult portmanteau_core(const PyValue& x, const PyValue& h, const PyValue& ljung,
                                 const PyValue& model_df);

// The upper tail P(X > x) of the chi-square distribution with k degrees of freedom:
// gammaincc(k / 2.0, x / 2.0).
ProcedureResult chi2_sf(const PyValue& x, const PyValue& k);

// The regularized upper incomplete gamma function Q(a, x) = Gamma(a, x) / Gamma(a) for a > 0:
// 1.0 for x <= 0; otherwise the power series of P(a, x) below x = a + 1 and Lentz's continued
// fraction for Q above (Numerical Recipes, 6.2).
ProcedureResult gammaincc(const PyValue& a, const PyValue& x);

}  // namespace ts
