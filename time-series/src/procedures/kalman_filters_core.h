// Method cores of the Kalman filters over a series: the local-level (random-walk) forward pass
// with its argument checks, and the covariance steps of the two-state constant-velocity model.
#pragma once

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

}  // namespace ts
