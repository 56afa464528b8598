// Method cores of the Kalman filters over a series: the local-level (random-walk) forward pass
// with its argument checks, and the covariance steps of the two-state constant-velocity model.
#pragma once

#include <cstdint>
#include <optional>

#include "procedures/kit.h"

namespace ts {

// The forward pass of the local-level filter from the prior (m0, p0) before the first
// measurement, after its checks. Tuple (estimates, variances, log_likelihood, last gain, q): the
// filtered means and variances per measurement, the unrounded Gaussian log-likelihood of the
// innovations and the checked process variance. A Value error for a failed check or a negative
// variance.
ProcedureResult kalman_local_level(const PyValue& x, const PyValue& q, const PyValue& r,
                                   const PyValue& m0, const PyValue& p0);

// The constant-velocity model for time step dt and white-acceleration variance q:
// Tuple (F, Q) with F = [[1, dt], [0, 1]] and Q = q [[dt^4/4, dt^3/2], [dt^3/2, dt^2]].
ProcedureResult kalman_cv_model(const PyValue& dt, const PyValue& q);

// F P F' + Q written out for F = [[1, dt], [0, 1]]: a new symmetric 2 x 2 matrix. Reads P[0][0],
// P[0][1], P[1][1], dt = F[0][1] and Q[0][0], Q[0][1], Q[1][1].
ProcedureResult kalman_cv_predict(const PyValue& P, const PyValue& F, const PyValue& Q);

// The measurement update of a predicted covariance by a position measurement of variance r:
// Tuple (updated covariance, (k1, k2)), the gain being P[0][0] / S and P[0][1] / S with
// S = P[0][0] + r.
ProcedureResult kalman_cv_update(const PyValue& P, const PyValue& r);

// The fixed point of the constant-velocity Riccati recursion P <- F (I - K H) P F' + Q from
// P = Q + r I, iterated on doubles with the arithmetic of kalman_cv_update and kalman_cv_predict
// (the same operations in the same order, so the same predicted covariance) until no entry moves
// by more than 1e-15 times the largest entry, for at most `max_iterations` iterations. Each
// iteration charges the work budget the 34 counted operations it stands for. Ok(the predicted
// p11 and p12 at the fixed point), or Ok without them when the test was not passed in time or an
// entry left the range of doubles (overflowed; the iteration stops there).
struct CvPrior {
  double p11, p12;
};
struct CvIteration {
  std::optional<CvPrior> prior;
  bool overflowed = false;
};
Result<CvIteration> kalman_cv_iterate(double dt, const double (&Q)[2][2], double r,
                                      std::int64_t max_iterations);

// The steady-state gains in closed form (the alpha-beta filter; Kalata, "The tracking index",
// IEEE Trans. AES 20 (1984) 174-182), written without cancellation for every tracking index
// lambda = sqrt(q / r) dt^2: with s = sqrt(1 - alpha) = 4 / (4 + lambda + sqrt(lambda (lambda + 8))),
// alpha = (1 - s)(1 + s), beta = 2 (1 - s)^2, the velocity gain beta / dt and the predicted
// position variance alpha r / s^2; s^2 = 1 - alpha = r / (p11 + r) is the measurement's share of
// the innovation variance. Nullopt when a value leaves the double range.
struct CvGains {
  double k_position, k_velocity, prior_p11, measurement_share;
};
std::optional<CvGains> kalman_cv_closed_form(double dt, double q, double r);

}  // namespace ts
