// Bodies of the topic ARMA theory: theoretical moments, autocorrelations and partial
// autocorrelations of ARMA models, their psi and pi weights, forecast error variances, and the
// root tests of second-order lag polynomials.
//
// Sign convention: x_t = phi_1 x_{t-1} + ... + phi_p x_{t-p} + e_t + theta_1 e_{t-1} + ... +
// theta_q e_{t-q}; a list such as [0] stands for an absent AR or MA part.
#include <string>
#include <string_view>

#include "procedures/arma_checks.h"
#include "procedures/arma_theory_core.h"
#include "procedures/autocorrelation_core.h"
#include "procedures/bodies.h"
#include "procedures/checks.h"
#include "procedures/numerics.h"
#include "procedures/texts.h"

namespace ts::bodies {
namespace {

// The verdict of a quadratic root test: "yes" when both inverse roots of z^2 + b z + c lie
// strictly inside the unit circle (a unit root says "no"), their largest modulus and their kind.
ProcedureResult root_test(std::string_view verdict, const PyValue& b, const PyValue& c) {
  const PyValue roots = ZU_TRY(quadratic_roots(b, c));
  const PyValue m = ZU_TRY(item(roots, 0));
  const bool inside = ZU_TRY(lt(m, lit(1)));
  const PyValue kind = ZU_TRY(item(roots, 1));
  return outputs({{verdict, lit(inside ? "yes" : "no")}, {"max_modulus", m}, {"roots", kind}});
}

// The checked AR and MA lists (trailing zeros dropped), or the check's rejection.
struct ArmaLists {
  PyValue phi;
  PyValue theta;
};
Result<ArmaLists> checked_arma(const PyValue& phi, const PyValue& theta, bool invertible) {
  const PyValue pair = ZU_TRY(check_arma(phi, theta, lit(invertible)));
  const PyValue phi_checked = ZU_TRY(item(pair, 0));
  const PyValue theta_checked = ZU_TRY(item(pair, 1));
  return ArmaLists{phi_checked, theta_checked};
}

// [gamma[from] / gamma[0], ..., gamma[K] / gamma[0]].
ProcedureResult scaled_by_variance(const PyValue& gamma, std::int64_t from) {
  return generate(from, ZU_TRY(size(gamma)), [&](std::int64_t k) -> ProcedureResult {
    const PyValue g = ZU_TRY(item(gamma, k));
    return div(g, ZU_TRY(item(gamma, 0)));
  });
}

// The autocorrelations rho_1..rho_K of a model with K + 1 autocovariances: "acf" and "rho1".
ProcedureResult acf_outputs(const PyValue& phi, const PyValue& theta, const PyValue& K) {
  const PyValue gamma = ZU_TRY(arma_autocov(phi, theta, lit(1.0), K));
  const PyValue acf = ZU_TRY(scaled_by_variance(gamma, 1));
  const PyValue rho1 = ZU_TRY(item(acf, 0));
  return outputs({{"acf", acf}, {"rho1", rho1}});
}

}  // namespace

// rho_k = gamma_k / gamma_0 from the theoretical autocovariances (the innovation variance
// cancels, so it is taken as 1).
ProcedureResult arma_theoretical_acf(PyValue phi, PyValue theta, PyValue K) {
  const ArmaLists m = ZU_TRY(checked_arma(phi, theta, false));
  K = ZU_TRY(check_whole(K, "the number of lags K", lit(1), lit(200)));
  return acf_outputs(m.phi, m.theta, K);
}

// The autocorrelations of a pure MA(q); without K, lags 1..q + 1, q counting the coefficients
// as typed (a trailing zero included), so the first zero autocorrelation shows.
ProcedureResult ma_theoretical_acf(PyValue theta, PyValue K) {
  const ArmaLists m = ZU_TRY(checked_arma(list_of({}), theta, false));
  const PyValue q = ZU_TRY(len(theta));
  K = K.is_none() ? ZU_TRY(add(q, lit(1)))
                  : ZU_TRY(check_whole(K, "the number of lags K", lit(1), lit(200)));
  return acf_outputs(list_of({}), m.theta, K);
}

// phi_11..phi_KK by the Durbin-Levinson recursion on rho_0..rho_K.
ProcedureResult arma_theoretical_pacf(PyValue phi, PyValue theta, PyValue K) {
  const ArmaLists m = ZU_TRY(checked_arma(phi, theta, false));
  K = ZU_TRY(check_whole(K, "the number of lags K", lit(1), lit(200)));
  const PyValue gamma = ZU_TRY(arma_autocov(m.phi, m.theta, lit(1.0), K));
  const PyValue rho = ZU_TRY(scaled_by_variance(gamma, 0));
  const PyValue pacf = ZU_TRY(item(ZU_TRY(durbin_levinson(rho, K)), 1));
  const PyValue pacf1 = ZU_TRY(item(pacf, 0));
  return outputs({{"pacf", pacf}, {"pacf1", pacf1}});
}

// gamma_0 and gamma_1 for the given innovation variance.
ProcedureResult arma_variance(PyValue phi, PyValue theta, PyValue sigma2) {
  const ArmaLists m = ZU_TRY(checked_arma(phi, theta, false));
  sigma2 = ZU_TRY(check_positive(sigma2, "the innovation variance"));
  const PyValue gamma = ZU_TRY(arma_autocov(m.phi, m.theta, sigma2, lit(1)));
  const PyValue gamma0 = ZU_TRY(item(gamma, 0));
  const PyValue gamma1 = ZU_TRY(item(gamma, 1));
  return outputs({{"gamma0", gamma0}, {"gamma1", gamma1}});
}

// psi_1..psi_K of x_t = sum_j psi_j e_{t-j}, the coefficients of theta(L) / phi(L).
ProcedureResult psi_weights(PyValue phi, PyValue theta, PyValue K) {
  const ArmaLists m = ZU_TRY(checked_arma(phi, theta, false));
  K = ZU_TRY(check_whole(K, "the number of weights K", lit(1), lit(500)));
  const PyValue psi = ZU_TRY(slice(ZU_TRY(psi_coeffs(m.phi, m.theta, K)), 1, {}));
  const PyValue psi1 = ZU_TRY(item(psi, 0));
  return outputs({{"psi", psi}, {"psi1", psi1}});
}

// pi_1..pi_K of x_t = sum_j pi_j x_{t-j} + e_t: the coefficients c_j of phi(L) / theta(L),
// c_j = -phi_j - sum_i theta_i c_{j-i}, negated. Needs an invertible MA part. Beyond the AR
// order the weights of a pure AR model are -(0.0 - 0.0), that is -0.0.
ProcedureResult pi_weights(PyValue phi, PyValue theta, PyValue K) {
  const ArmaLists m = ZU_TRY(checked_arma(phi, theta, true));
  K = ZU_TRY(check_whole(K, "the number of weights K", lit(1), lit(500)));
  const PyValue c = list_of({lit(1.0)});
  const std::int64_t count = ZU_TRY(to_i64(K));
  for (std::int64_t j = 1; j <= count; ++j) {
    const bool within = ZU_TRY(le(lit(j), ZU_TRY(len(m.phi))));
    const PyValue a = within ? ZU_TRY(neg(ZU_TRY(item(m.phi, j - 1)))) : lit(0.0);
    ZU_TRY(append(c, ZU_TRY(sub(a, ZU_TRY(lag_convolution(m.theta, c, j))))));
  }
  const PyValue pi = ZU_TRY(generate(1, count + 1, [&](std::int64_t j) -> ProcedureResult {
    return neg(ZU_TRY(item(c, j)));
  }));
  const PyValue pi1 = ZU_TRY(item(pi, 0));
  return outputs({{"pi", pi}, {"pi1", pi1}});
}

// sigma2 (psi_0^2 + ... + psi_{h-1}^2), the variance of the h-step forecast error, and its root.
ProcedureResult forecast_error_variance(PyValue phi, PyValue theta, PyValue sigma2, PyValue h) {
  const ArmaLists m = ZU_TRY(checked_arma(phi, theta, false));
  sigma2 = ZU_TRY(check_positive(sigma2, "the innovation variance"));
  h = ZU_TRY(check_whole(h, "the horizon h", lit(1), lit(1000)));
  const PyValue psi = ZU_TRY(psi_coeffs(m.phi, m.theta, ZU_TRY(sub(h, lit(1)))));
  const std::int64_t h_values = ZU_TRY(size(psi));
  const PyValue sum = ZU_TRY(fsum_range(0, h_values, [&](std::int64_t j) -> ProcedureResult {
    const PyValue w = ZU_TRY(item(psi, j));
    return mul(w, w);
  }));
  const PyValue variance = ZU_TRY(mul(sigma2, sum));
  const PyValue sd = ZU_TRY(sqrt(variance));
  return outputs({{"variance", variance}, {"sd", sd}});
}

// Mean c / (1 - phi), variance sigma2 / (1 - phi^2), lag-k autocorrelation phi^k and
// autocovariance of the AR(1) x_t = c + phi x_{t-1} + e_t.
ProcedureResult ar1_properties(PyValue phi, PyValue sigma2, PyValue k, PyValue c) {
  phi = ZU_TRY(check_finite(phi, "phi"));
  if (!ZU_TRY(lt(ZU_TRY(abs(phi)), lit(1)))) {
    return reject(std::string(text(Text::Ar1NotStationary)));
  }
  sigma2 = ZU_TRY(check_positive(sigma2, "the innovation variance"));
  k = ZU_TRY(check_whole(k, "the lag k", lit(0), lit(500)));
  c = ZU_TRY(check_finite(c, "the constant"));

  const PyValue variance = ZU_TRY(div(sigma2, ZU_TRY(sub(lit(1), ZU_TRY(mul(phi, phi))))));
  const PyValue mean = ZU_TRY(div(c, ZU_TRY(sub(lit(1), phi))));
  const PyValue acf_k = ZU_TRY(pow(phi, k));
  const PyValue acov_k = ZU_TRY(mul(variance, ZU_TRY(pow(phi, k))));
  return outputs({{"mean", mean}, {"variance", variance}, {"acf_k", acf_k}, {"acov_k", acov_k}});
}

// Inverse roots of z^2 - phi_1 z - phi_2: the AR(2) is stationary when both lie inside the circle.
ProcedureResult ar2_stationarity(PyValue phi1, PyValue phi2) {
  phi1 = ZU_TRY(check_finite(phi1, "phi1"));
  phi2 = ZU_TRY(check_finite(phi2, "phi2"));
  const PyValue b = ZU_TRY(neg(phi1));
  return root_test("stationary", b, ZU_TRY(neg(phi2)));
}

// Inverse roots of z^2 + theta_1 z + theta_2: the MA(2) is invertible when both lie inside.
ProcedureResult ma2_invertibility(PyValue theta1, PyValue theta2) {
  theta1 = ZU_TRY(check_finite(theta1, "theta1"));
  theta2 = ZU_TRY(check_finite(theta2, "theta2"));
  return root_test("invertible", theta1, theta2);
}

// rho_1 = phi_1 / (1 - phi_2), then the Yule-Walker recursion rho_k = phi_1 rho_{k-1} +
// phi_2 rho_{k-2}.
ProcedureResult ar2_theoretical_acf(PyValue phi1, PyValue phi2, PyValue K) {
  phi1 = ZU_TRY(check_finite(phi1, "phi1"));
  phi2 = ZU_TRY(check_finite(phi2, "phi2"));
  if (!truth(ZU_TRY(lag_poly_stationary(list_of({phi1, phi2}))))) {
    return reject(std::string(text(Text::Ar2NotStationary)));
  }
  K = ZU_TRY(check_whole(K, "the number of lags K", lit(1), lit(500)));

  const PyValue rho1 = ZU_TRY(div(phi1, ZU_TRY(sub(lit(1), phi2))));
  const PyValue rho = list_of({lit(1.0), rho1});
  const std::int64_t lags = ZU_TRY(to_i64(K));
  for (std::int64_t k = 2; k <= lags; ++k) {
    const PyValue near = ZU_TRY(mul(phi1, ZU_TRY(item(rho, -1))));
    const PyValue far = ZU_TRY(mul(phi2, ZU_TRY(item(rho, -2))));
    ZU_TRY(append(rho, ZU_TRY(add(near, far))));
  }
  const PyValue acf = ZU_TRY(slice(rho, 1, lags + 1));
  const PyValue rho1_out = ZU_TRY(item(rho, 1));
  return outputs({{"acf", acf}, {"rho1", rho1_out}});
}

// rho_1 = (1 + phi theta)(phi + theta) / (1 + 2 phi theta + theta^2), then rho_k = phi rho_{k-1}.
// Any finite theta is accepted: the autocorrelations exist whether or not the MA part inverts.
ProcedureResult arma11_theoretical_acf(PyValue phi, PyValue theta, PyValue K) {
  phi = ZU_TRY(check_finite(phi, "phi"));
  theta = ZU_TRY(check_finite(theta, "theta"));
  if (!ZU_TRY(lt(ZU_TRY(abs(phi)), lit(1)))) {
    return reject(std::string(text(Text::Ar1NotStationary)));
  }
  K = ZU_TRY(check_whole(K, "the number of lags K", lit(1), lit(200)));

  const PyValue a = ZU_TRY(mul(phi, theta));
  const PyValue one_plus_a = ZU_TRY(add(lit(1), a));
  const PyValue numerator = ZU_TRY(mul(one_plus_a, ZU_TRY(add(phi, theta))));
  const PyValue cross = ZU_TRY(mul(ZU_TRY(mul(lit(2), phi)), theta));
  const PyValue head = ZU_TRY(add(lit(1), cross));
  const PyValue denominator = ZU_TRY(add(head, ZU_TRY(mul(theta, theta))));
  const PyValue rho1 = ZU_TRY(div(numerator, denominator));

  const PyValue acf = list_of({rho1});
  const std::int64_t lags = ZU_TRY(to_i64(K));
  for (std::int64_t k = 1; k < lags; ++k) {
    ZU_TRY(append(acf, ZU_TRY(mul(phi, ZU_TRY(item(acf, -1))))));
  }
  return outputs({{"acf", acf}, {"rho1", rho1}});
}

// phi_kk = -(-theta)^k (1 - theta^2) / (1 - theta^(2(k+1))), each rounded to 12 significant
// digits. For |theta| > 1 the powers of theta leave the float range at large k (theta = 10 from
// k = 154 on), so there the same quantity is taken with numerator and denominator divided by
// theta^(2(k+1)): -(-theta)^(-k) (1 - theta^(-2)) / (1 - theta^(-2(k+1))). The powers of
// 1/theta only shrink, and each power is formed from theta itself, so the rounding of 1/theta
// is not raised to the k-th power.
ProcedureResult ma1_theoretical_pacf(PyValue theta, PyValue K) {
  theta = ZU_TRY(check_finite(theta, "theta"));
  if (eq(ZU_TRY(abs(theta)), lit(1))) return reject(std::string(text(Text::Ma1UnitTheta)));
  K = ZU_TRY(check_whole(K, "the number of lags K", lit(1), lit(500)));

  const bool outside = ZU_TRY(lt(lit(1), ZU_TRY(abs(theta))));
  const auto power = [&](const PyValue& base, const PyValue& e) -> ProcedureResult {
    return pow(base, outside ? ZU_TRY(neg(e)) : e);
  };
  const std::int64_t lags = ZU_TRY(to_i64(K));
  const PyValue pacf = ZU_TRY(generate(1, lags + 1, [&](std::int64_t k) -> ProcedureResult {
    const PyValue sign_power = ZU_TRY(neg(ZU_TRY(power(ZU_TRY(neg(theta)), lit(k)))));
    const PyValue square = outside ? ZU_TRY(power(theta, lit(2))) : ZU_TRY(mul(theta, theta));
    const PyValue numerator = ZU_TRY(mul(sign_power, ZU_TRY(sub(lit(1), square))));
    const PyValue exponent = ZU_TRY(mul(lit(2), ZU_TRY(add(lit(k), lit(1)))));
    const PyValue denominator = ZU_TRY(sub(lit(1), ZU_TRY(power(theta, exponent))));
    return round12(ZU_TRY(div(numerator, denominator)));
  }));
  const PyValue pacf1 = ZU_TRY(item(pacf, 0));
  return outputs({{"pacf", pacf}, {"pacf1", pacf1}});
}

}  // namespace ts::bodies
