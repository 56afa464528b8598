// Method cores of the Kalman filters over a series: the local-level forward pass and the
// covariance steps of the constant-velocity model (Bar-Shalom, Li and Kirubarajan, Estimation
// with Applications to Tracking and Navigation, sec. 6.3.3: discrete white-noise acceleration).
#include "procedures/kalman_filters_core.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "procedures/checks.h"
#include "procedures/native_kernels.h"
#include "procedures/texts.h"
#include "runtime/kernels.h"
#include "runtime/math.h"

namespace ts {

namespace {

// The forward pass on the doubles of the checked Floats, 15 counted operations per measurement
// charged at the end. No step can fail: with q, p0 >= 0 and r > 0, S >= r > 0, so the log's
// argument is positive (an overflow gives inf or NaN, which the finished result refuses).
ProcedureResult native_local_level(const PyValue& x, const PyValue& q_value, const PyValue& r_value,
                                   const PyValue& m0, const PyValue& p0) {
  const auto zs = x.as_list().read();
  const double q = q_value.as_float(), r = r_value.as_float();
  std::vector<PyValue> estimates, variances;
  estimates.reserve(zs.size());
  variances.reserve(zs.size());
  double log_likelihood = 0.0, gain = 0.0, m = m0.as_float(), P = p0.as_float();
  const double two_pi = 2.0 * std::numbers::pi;
  for (const PyValue& z : zs) {
    const double prior = P + q;
    const double S = prior + r;
    gain = prior / S;
    const double v = z.as_float() - m;
    const double two_pi_s = two_pi * S;
    const double log_term = zu::math_log(two_pi_s);
    const double square = (v * v) / S;
    log_likelihood = log_likelihood + -0.5 * (log_term + square);
    m = m + gain * v;
    P = (1.0 - gain) * prior;
    estimates.push_back(lit(m));
    variances.push_back(lit(P));
  }
  ZU_TRY(charge_steps(15 * static_cast<std::uint64_t>(zs.size())));
  return tuple_of({list_of(std::move(estimates)), list_of(std::move(variances)),
                   lit(log_likelihood), lit(gain), q_value});
}

}  // namespace

ProcedureResult kalman_local_level(const PyValue& x_in, const PyValue& q_in, const PyValue& r_in,
                                   const PyValue& m0_in, const PyValue& p0_in) {
  const PyValue x = ZU_TRY(check_series(x_in, "the measurements"));
  ZU_TRY(check_min_count(x, lit(1), "the measurements"));
  const PyValue q = ZU_TRY(check_finite(q_in, "the process variance"));
  const PyValue r = ZU_TRY(check_positive(r_in, "the measurement variance"));
  const PyValue m0 = ZU_TRY(check_finite(m0_in, "the initial estimate"));
  const PyValue p0 = ZU_TRY(check_finite(p0_in, "the initial variance"));
  if (ZU_TRY(lt(q, lit(0))) || ZU_TRY(lt(p0, lit(0)))) {
    return reject(std::string(text(Text::KalmanVariancesNonNegative)));
  }
  return native_local_level(x, q, r, m0, p0);
}

ProcedureResult kalman_cv_model(const PyValue& dt, const PyValue& q) {
  const PyValue F = list_of({list_of({lit(1.0), dt}), list_of({lit(0.0), lit(1.0)})});
  // Each entry on its own; the two off-diagonal entries are two equal computations.
  const auto scaled = [&](std::int64_t power, std::int64_t divisor) -> ProcedureResult {
    const PyValue qp = ZU_TRY(mul(q, ZU_TRY(pow(dt, lit(power)))));
    return div(qp, lit(divisor));
  };
  const PyValue q11 = ZU_TRY(scaled(4, 4));
  const PyValue q12 = ZU_TRY(scaled(3, 2));
  const PyValue q21 = ZU_TRY(scaled(3, 2));
  const PyValue q22 = ZU_TRY(mul(q, ZU_TRY(pow(dt, lit(2)))));
  const PyValue Q = list_of({list_of({q11, q12}), list_of({q21, q22})});
  return tuple_of({F, Q});
}

ProcedureResult kalman_cv_predict(const PyValue& P, const PyValue& F, const PyValue& Q) {
  const PyValue p11 = ZU_TRY(item(P, 0, 0));
  const PyValue p12 = ZU_TRY(item(P, 0, 1));
  const PyValue p22 = ZU_TRY(item(P, 1, 1));
  const PyValue dt = ZU_TRY(item(F, 0, 1));
  // a11 = ((p11 + (2 dt) p12) + (dt dt) p22) + Q[0][0]
  const PyValue cross = ZU_TRY(mul(ZU_TRY(mul(lit(2), dt)), p12));
  const PyValue a11_part = ZU_TRY(add(p11, cross));
  const PyValue drift = ZU_TRY(mul(ZU_TRY(mul(dt, dt)), p22));
  const PyValue a11 = ZU_TRY(add(ZU_TRY(add(a11_part, drift)), ZU_TRY(item(Q, 0, 0))));
  // a12 = (p12 + dt p22) + Q[0][1]
  const PyValue a12 = ZU_TRY(add(ZU_TRY(add(p12, ZU_TRY(mul(dt, p22)))), ZU_TRY(item(Q, 0, 1))));
  const PyValue a22 = ZU_TRY(add(p22, ZU_TRY(item(Q, 1, 1))));
  return list_of({list_of({a11, a12}), list_of({a12, a22})});
}

ProcedureResult kalman_cv_update(const PyValue& P, const PyValue& r) {
  const PyValue p11 = ZU_TRY(item(P, 0, 0));
  const PyValue p12 = ZU_TRY(item(P, 0, 1));
  const PyValue p22 = ZU_TRY(item(P, 1, 1));
  const PyValue S = ZU_TRY(add(p11, r));
  const PyValue k1 = ZU_TRY(div(p11, S));
  const PyValue k2 = ZU_TRY(div(p12, S));
  // Each (1 - k1) is formed afresh, as the entries are written out one by one.
  const PyValue u11 = ZU_TRY(mul(ZU_TRY(sub(lit(1), k1)), p11));
  const PyValue u12 = ZU_TRY(mul(ZU_TRY(sub(lit(1), k1)), p12));
  const PyValue u21 = ZU_TRY(mul(ZU_TRY(sub(lit(1), k1)), p12));
  const PyValue u22 = ZU_TRY(sub(p22, ZU_TRY(mul(k2, p12))));
  const PyValue updated = list_of({list_of({u11, u12}), list_of({u21, u22})});
  return tuple_of({updated, tuple_of({k1, k2})});
}

Result<CvIteration> kalman_cv_iterate(double dt, const double (&Q)[2][2], double r,
                                      std::int64_t max_iterations) {
  // The counted operations of one iteration on runtime values: 11 in the update, 11 in the
  // prediction, 4 differences and 6 comparisons for the two largest entries, the product with
  // 1e-15 and the final comparison.
  constexpr std::uint64_t kIterationSteps = 34;
  // The first predicted covariance, Q + r I: two additions.
  ZU_TRY(charge_steps(2));
  double p11 = Q[0][0] + r, p12 = Q[0][1], p21 = Q[1][0], p22 = Q[1][1] + r;
  for (std::int64_t iteration = 0; iteration < max_iterations; ++iteration) {
    ZU_TRY(charge_steps(kIterationSteps));
    // The update (kalman_cv_update): gains and (I - K H) P.
    const double S = p11 + r;
    const double k1 = p11 / S;
    const double k2 = p12 / S;
    const double u11 = (1.0 - k1) * p11;
    const double u12 = (1.0 - k1) * p12;
    const double u22 = p22 - k2 * p12;
    // The prediction (kalman_cv_predict): F U F' + Q.
    const double a11 = ((u11 + (2.0 * dt) * u12) + (dt * dt) * u22) + Q[0][0];
    const double a12 = (u12 + dt * u22) + Q[0][1];
    const double a22 = u22 + Q[1][1];
    const double diff = std::max({std::fabs(a11 - p11), std::fabs(a12 - p12),
                                  std::fabs(a12 - p21), std::fabs(a22 - p22)});
    const double scale = std::max({std::fabs(a11), std::fabs(a12), std::fabs(a22)});
    p11 = a11;
    p12 = a12;
    p21 = a12;
    p22 = a22;
    // An infinite entry (or the NaN of infinities met) never passes the test: the variances are
    // beyond the range of doubles, and iterating on would only end at the cap.
    if (!std::isfinite(diff) || !std::isfinite(scale)) return CvIteration{std::nullopt, true};
    if (diff <= 1e-15 * scale) return CvIteration{CvPrior{p11, p12}, false};
  }
  return CvIteration{};
}

std::optional<CvGains> kalman_cv_closed_form(double dt, double q, double r) {
  // sqrt(q) / sqrt(r) rather than sqrt(q / r), so that the ratio cannot overflow or underflow.
  const double lambda = std::sqrt(q) / std::sqrt(r) * (dt * dt);
  const double root = std::sqrt(lambda) * std::sqrt(lambda + 8.0);
  const double D = (4.0 + lambda) + root;
  const double s = 4.0 / D;
  const double one_minus_s = (lambda + root) / D;
  CvGains g{};
  g.k_position = one_minus_s * (1.0 + s);
  g.k_velocity = 2.0 * one_minus_s * one_minus_s / dt;
  g.measurement_share = s * s;
  g.prior_p11 = g.k_position * r / g.measurement_share;
  if (!std::isfinite(g.k_position) || !std::isfinite(g.k_velocity) ||
      !std::isfinite(g.prior_p11) || g.measurement_share == 0.0) {
    return std::nullopt;
  }
  return g;
}

}  // namespace ts
