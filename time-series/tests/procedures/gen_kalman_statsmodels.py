#!/usr/bin/python3
# Writes kalman_statsmodels.tsv: the local-level Kalman filter with its log-likelihood, the
# Rauch-Tung-Striebel smoother of the same model, and the constant-velocity filter, computed by
# statsmodels' state-space Kalman filter and smoother (KalmanSmoother with the model matrices
# set directly).
#
# Our prior (m0, p0) stands before the first measurement and is predicted once before the first
# update; statsmodels' known initialisation gives the predicted state of the first period. So
# the local level starts statsmodels from a_1 = m0, P_1 = p0 + q, and the constant-velocity
# model from a_1 = F (p0, v0), P_1 = F diag(var0, var0) F' + Q with
# Q = q [[dt^4/4, dt^3/2], [dt^3/2, dt^2]]. The log-likelihood is the sum of statsmodels'
# per-observation values; ours is reported to 12 significant digits, so the reference is
# rounded the same way (%.12g).
#
# Deliberate differences: none of method. statsmodels forms the matrix products through BLAS,
# solves with the innovation variance's Cholesky factor and updates the covariance as
# P - K S K'; the tolerance 1e-12 (relative to the largest magnitude of each output) covers the
# different rounding. Where the prior is much wider than the measurement noise, the first
# updates cancel most of the covariance and statsmodels keeps fewer correct digits than our
# (1 - k) P form (about 1e-10 against a 50-digit recursion, kalman_mpmath.tsv); those rows
# carry 1e-9 and say so.
#
# Run with Debian's Python: /usr/bin/python3 gen_kalman_statsmodels.py > kalman_statsmodels.tsv
import math

import numpy as np
import statsmodels
from statsmodels.tsa.statespace.kalman_smoother import KalmanSmoother

from reference_table import emit, header

RTOL = 1e-12
REASON = "same recursion; BLAS products and a Cholesky solve in statsmodels round differently"


DIFFUSE = "wide prior: statsmodels' covariance update loses digits in the first steps"


def row(key, args, pairs, rtol=RTOL, reason=REASON):
    emit(key, args, [(k, list(v) if isinstance(v, np.ndarray) else v) for k, v in pairs], rtol,
         reason)


def smoother(x, k_states):
    ks = KalmanSmoother(k_endog=1, k_states=k_states)
    ks.bind(np.array(x, dtype=float))
    return ks


def local_level(x, q, r, m0, p0, rtol=RTOL, reason=REASON):
    ks = smoother(x, 1)
    ks["design"] = np.array([[1.0]])
    ks["transition"] = np.array([[1.0]])
    ks["selection"] = np.array([[1.0]])
    ks["state_cov"] = np.array([[q]])
    ks["obs_cov"] = np.array([[r]])
    ks.initialize_known(np.array([m0]), np.array([[p0 + q]]))
    res = ks.smooth()
    est = res.filtered_state[0]
    var = res.filtered_state_cov[0, 0]
    llf = float("%.12g" % math.fsum(res.llf_obs))
    args = [list(x), q, r, m0, p0]
    row("kalman_filter_local_level", args,
        [("estimate", est[-1]), ("variance", var[-1]), ("gain", res.kalman_gain[0, 0, -1]),
         ("estimates", est), ("log_likelihood", llf)], rtol, reason)
    sm = res.smoothed_state[0]
    row("rts_smoother_local_level", args,
        [("smoothed", sm), ("first", sm[0]), ("first_variance", res.smoothed_state_cov[0, 0, 0])],
        rtol, reason)


def constant_velocity(x, dt, q, r, p0, v0, var0, rtol=RTOL, reason=REASON):
    ks = smoother(x, 2)
    F = np.array([[1.0, dt], [0.0, 1.0]])
    Q = q * np.array([[dt ** 4 / 4, dt ** 3 / 2], [dt ** 3 / 2, dt ** 2]])
    ks["design"] = np.array([[1.0, 0.0]])
    ks["transition"] = F
    ks["selection"] = np.eye(2)
    ks["state_cov"] = Q
    ks["obs_cov"] = np.array([[r]])
    ks.initialize_known(F @ np.array([p0, v0]), F @ (var0 * np.eye(2)) @ F.T + Q)
    res = ks.filter()
    s = res.filtered_state[:, -1]
    P = res.filtered_state_cov[:, :, -1]
    row("kalman_filter_constant_velocity", [list(x), dt, q, r, p0, v0, var0],
        [("position", s[0]), ("velocity", s[1]), ("p11", P[0, 0]), ("p12", P[0, 1]),
         ("p22", P[1, 1])], rtol, reason)


header("gen_kalman_statsmodels.py",
       "statsmodels %s, numpy %s" % (statsmodels.__version__, np.__version__))

levels = [10.4, 11.1, 10.7, 11.9, 12.3]
walk = [round(5 + 0.3 * t + math.sin(1.9 * t) + 0.5 * math.cos(0.7 * t), 3) for t in range(25)]
local_level(levels, 0.5, 2.0, 10.0, 5.0)
local_level(walk, 0.1, 1.0, 0.0, 100.0)
local_level(walk, 2.0, 0.25, 5.0, 0.0, 1e-10, "a gain near 1: statsmodels' covariance update "
            "rounds differently")
local_level(walk[:8], 0.0, 3.0, 4.0, 1.0)
local_level([3.0], 0.0, 1.0, 3.0, 0.0)
local_level([-2.5, 7.25], 1e-3, 1e3, 1.0, 1e4, 1e-9, DIFFUSE)

track = [round(0.8 * t + 0.05 * t * t + 0.6 * math.sin(2.3 * t), 3) for t in range(30)]
constant_velocity([1.1, 1.9, 3.2, 4.0, 4.8], 1.0, 0.1, 1.0, 0.0, 1.0, 10.0)
constant_velocity([0.0, 0.6, 0.9, 1.6], 0.5, 0.5, 0.2, 0.0, 0.0, 5.0)
constant_velocity(track, 1.0, 0.05, 0.4, 0.0, 0.5, 100.0, 1e-9, DIFFUSE)
constant_velocity(track, 0.1, 10.0, 0.4, 1.0, 0.0, 1.0)
constant_velocity(track[:10], 2.0, 0.0, 1.5, 0.0, 1.0, 3.0)
